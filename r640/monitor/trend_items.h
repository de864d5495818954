// The R640's graph monitor without its window: the eleven trend items, the
// ten entries of the curve lists, the chart's style, the register read of one
// sample and the trend settings the project keeps.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "r640/document/project_values.h"
#include "shared/link/station_list.h"
#include "shared/trend/trend_curves.h"
#include "shared/trend/trend_file.h"
#include "shared/trend/trend_geometry.h"
#include "shared/trend/trend_items.h"
#include "shared/trend/trend_recorder.h"

class CTransportHolder;

namespace r640 {

// One sample is eleven registers from 0x2523 on.
inline constexpr uint16_t kTrendFirstRegister = 0x2523;
inline constexpr int kTrendWords = 11;
// A new chart shows 15 seconds per column.
inline constexpr int kTrendSpanMs = 15000;
// Sample times are written "HH:MM:SS.mmm".
inline constexpr TrendTimeText kTrendTimeText = TrendTimeText::Milliseconds;

inline constexpr int kStrTrendValueCaption = 61489;  // "Value" (measures the legend)
inline constexpr int kStrTrendRightCaption = 61490;  // "Degree"
inline constexpr int kStrRangeRefused = 61502;  // "The maximum value must be larger than the minimum value!"

// The eleven items in the chart's order ("No display" first); the texts come
// from the string table, so load it first.
const std::vector<TrendItem>& R640TrendItems();

// The entries of the curve settings dialog's item lists: "No Display" and
// the items that have a curve ("Output Torque" is not offered).
std::vector<std::string> CurveListTexts();
// The chart item of a list entry; entry 0 (and any entry outside the list)
// hides the curve ("No display").
std::string TrendItemOfEntry(int entry);
// The list entry of a chart item; -1 for an item the list does not offer.
int EntryOfTrendItem(const std::string& item);

// The R640 chart: legend columns and name boxes of its own, 15 s a column.
TrendChartStyle R640TrendChartStyle();

// One tick: a paced read of the eleven registers from `station`. Any failure
// (including a reply of another function) ends the tick with the transport's
// text ("CRC parity error!", "TimeOut!", "Communication error!").
TrendReadResult ReadR640TrendBlock(CTransportHolder& transport, int station);
// The read plan of a sampler; `station` is asked at every tick.
TrendReadPlan R640TrendReadPlan(CTransportHolder& transport, std::function<int()> station);

// The curves of the project's trend settings (ranges applied). A curve's
// item is its stored text, or the item of its list entry when the text is
// empty. Settings with no usable range show every curve from 0.00 to 10.00.
TrendCurves CurvesOfSettings(const ProjectValues& project);
// Stores the curves' items, list entries and range texts into the settings.
void StoreCurveSettings(const TrendCurves& curves, ProjectValues& project);

}  // namespace r640

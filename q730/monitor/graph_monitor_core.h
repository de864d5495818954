// The Q730's graph monitor without its window: the twenty trend items, the
// register reads of one sample, and the curve settings the project carries.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "q730/document/project_frame_state.h"
#include "q730/link/drive_state.h"
#include "shared/link/station_list.h"
#include "shared/trend/trend_curves.h"
#include "shared/trend/trend_items.h"
#include "shared/trend/trend_recorder.h"

class CSerial;

namespace q730 {

// The block of one sample, word by word: 0x2523 to 0x2527, 0x0C13 to 0x0C1D,
// 0x0C24 to 0x0C29.
inline constexpr int kTrendBlockWords = 5 + 11 + 6;

// The twenty items in the curve combos' order (item index = position); the
// texts come from the string table, so load it first.
const std::vector<TrendItem>& Q730TrendItems();
// The item texts, for the combos.
std::vector<std::string> Q730TrendItemTexts();

// One tick's reads on `station`: 01-02 (the frequency setting), then 0x2523 x 5,
// 0x0C13 x 11 and 0x0C24 x 6, through a session of its own over `state` (a copy
// of the drive state, so the worker touches neither the frame's state nor
// its windows). Any failure ends the tick with the exchange's message.
TrendReadResult ReadQ730TrendBlock(CSerial& transport, DriveState& state, int station);

// The read plan of a sampler: each tick reads through a copy of `state` taken now.
TrendReadPlan Q730TrendReadPlan(CSerial& transport, const DriveState& state, int station);

// The curves of the project's trend settings (texts and ranges applied); a
// curve without an item text shows the item of its index.
TrendCurves CurvesOfSettings(const ProjectFrameState& frame);
// Stores the curves' items and range texts (and the item indices) into the settings.
void StoreCurveSettings(const TrendCurves& curves, ProjectFrameState& frame);

}  // namespace q730

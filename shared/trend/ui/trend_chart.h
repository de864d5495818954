// The trend chart window: up to four curves over a sliding time window, with
// grid, scale labels, time axis, value boxes, a cursor that reads the values
// recorded at its column, and two arrows that stretch or shrink the window.
// One painter serves the window, a picture's bitmap and a printer. The
// chart repaints when told of a sample, on cursor moves, span clicks and
// resizing; it has no timer of its own.
#pragma once

#include <wx/dc.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <string>

#include "shared/trend/trend_geometry.h"
#include "shared/trend/trend_recorder.h"

// The program's texts for the chart.
struct TrendChartTexts {
    // Size the value boxes (their texts are never shown).
    std::string valueCaption;
    std::string rightCaption;
    // The item text of a curve that is not shown.
    std::string notShown;
};

// What the chart shows besides the recording.
struct TrendChartState {
    wxPoint cursor{-1, -1};
    int hotArrow = -1;
    bool sampling = false;
    // The cursor's marker and value text of each curve; kept while a curve
    // is not shown.
    std::array<TrendPoint, kTrendCurves> marker{};
    std::array<std::string, kTrendCurves> cursorText;
};

// Paints the whole chart on any device context of that size.
void PaintTrendChart(wxDC& dc, wxSize size, const TrendRecorder& recorder, const TrendChartStyle& style,
                     const TrendChartTexts& texts, TrendChartState& state);

// The curve colours, curve 1 to 4.
wxColour TrendCurveColour(int curve);

// The band under a chart with each curve's running maximum and minimum, laid
// out as ComputeTrendExtremesLayout (shared/trend/trend_geometry.h) says.
struct TrendExtremesStyle {
    std::string maxCaption;
    std::string minCaption;
    int boxOffset = 20;
};
void PaintTrendExtremes(wxDC& dc, wxSize size, const TrendRecorder& recorder,
                        const TrendExtremesStyle& style);
// The height of a row of the band's boxes (in its font, set on `dc`).
int TrendExtremesRowHeight(wxDC& dc, const TrendRecorder& recorder);

class CTrendChart : public wxWindow {
public:
    CTrendChart(wxWindow* parent, wxWindowID id, TrendRecorder& recorder, TrendChartStyle style,
                TrendChartTexts texts);

    // A sample came, or the settings changed: repaint.
    void OnSample() { Refresh(false); }
    void SetSampling(bool sampling);
    const TrendChartState& State() const { return m_state; }
    const TrendLayout& Layout() const { return m_layout; }

    // The span arrows changed the span (already in the recorder).
    std::function<void(int spanMs)> spanChanged;
    // A right click (screen position) and a key, for the owner.
    std::function<void(wxPoint)> contextMenu;
    std::function<void(wxKeyEvent&)> keyDown;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void UpdateLayout();

    TrendRecorder& m_recorder;
    TrendChartStyle m_style;
    TrendChartTexts m_texts;
    TrendChartState m_state;
    TrendLayout m_layout;
};

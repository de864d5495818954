/*
 * Paints the trend chart and the band of extremes, and runs the chart's window. PaintTrendChart
 * computes a layout for the size it is given and draws in a fixed order: DrawPlot fills the
 * markers and cursor texts in the state, which DrawCursor then reads. The window keeps a second
 * layout, made from the same inputs by UpdateLayout, to tell what the mouse is over. Its handlers
 * change the state or the recorder's span, or call the owner's callbacks; the picture itself
 * changes only through a repaint. The plot is drawn into a raster in memory first and then shown
 * as one image.
 */
#include "shared/trend/ui/trend_chart.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/rawbmp.h>

#if wxUSE_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <vector>

#include "shared/base/decimal_text.h"
#include "shared/trend/trend_raster.h"
#include "shared/ui/wx_text.h"

namespace {

const wxColour kBackground(0, 0, 51);
const wxColour kFrame(34, 34, 68);
const wxColour kGrid(192, 192, 192);
const wxColour kLight(255, 255, 255);
const wxColour kDark(85, 85, 85);

wxFont ValueFont() {
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
}
// Small enough for the four curves' scale labels, 10 pixels apart.
wxFont LabelFont() {
    return wxFont(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_SWISS));
}
// The item names of a narrow value strip: a proportional font, so that a
// name fits the little room beside its value box.
wxFont NarrowNameFont() {
    return wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS));
}

// The right and bottom of a TrendRect lie one past its last pixel, while wxRect's two corners both
// belong to it: left 10 and right 20 become pixels 10 to 19, a width of 10.
wxRect Rect(const TrendRect& r) {
    return wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1));
}

// Measures in the font now set on the device context, so the caller has to set the right one
// first.
TrendTextSize Measure(wxDC& dc, const std::string& text) {
    const wxSize size = dc.GetTextExtent(Wx(text));
    return {size.x, size.y};
}

// Light lines at the top and left with dark ones opposite make the frame look raised; DrawPlot
// swaps the two for the plot's edges, which look sunken.
void DrawFrame(wxDC& dc, const TrendLayout& l) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFrame));
    dc.DrawRectangle(Rect(l.frame));
    dc.SetPen(wxPen(kLight));
    dc.DrawLine(l.frame.left, l.frame.top, l.frame.right, l.frame.top);
    dc.DrawLine(l.frame.left, l.frame.top, l.frame.left, l.frame.bottom);
    dc.SetPen(wxPen(kDark));
    dc.DrawLine(l.frame.right, l.frame.top, l.frame.right, l.frame.bottom);
    dc.DrawLine(l.frame.left, l.frame.bottom, l.frame.right, l.frame.bottom);
}

TrendColour Raster(const wxColour& c) {
    return {c.Red(), c.Green(), c.Blue()};
}

// The raster copied into a bitmap's pixels, for a device context that does
// not paint through cairo.
wxBitmap ToBitmap(TrendRaster& raster) {
    // One bitmap per thread serves call after call and is made anew only when the raster's size
    // changes.
    thread_local wxBitmap bitmap;
    if (!bitmap.IsOk() || bitmap.GetWidth() != raster.Width() || bitmap.GetHeight() != raster.Height())
        bitmap.Create(raster.Width(), raster.Height(), 24);
    wxNativePixelData data(bitmap);
    if (!data) return bitmap;
    wxNativePixelData::Iterator row(data);
    const uint32_t* from = raster.Pixels().data();
    for (int y = 0; y < raster.Height(); ++y) {
        // `row` stays on the first column while `pixel` walks along the line, so that OffsetY
        // moves straight down to the start of the next one.
        wxNativePixelData::Iterator pixel = row;
        for (int x = 0; x < raster.Width(); ++x, ++pixel, ++from) {
            // A raster pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
            // 0xFF8000 gives 255, 128, 0.
            pixel.Red() = static_cast<unsigned char>(*from >> 16);
            pixel.Green() = static_cast<unsigned char>(*from >> 8);
            pixel.Blue() = static_cast<unsigned char>(*from);
        }
        row.OffsetY(data, 1);
    }
    return bitmap;
}

// Shows the raster with its top left corner at (x, y). A cairo context takes
// the raster's pixels as its source image as they stand: going through a
// bitmap would convert them into a fresh image at every painting, which
// costs more than the whole plot.
void DrawRaster(wxDC& dc, TrendRaster& raster, int x, int y) {
#if wxUSE_CAIRO
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The native context is a cairo_t only under the cairo renderer; with another renderer, or no
    // graphics context, the bitmap path below is taken.
    if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer() && gc->GetNativeContext()) {
        auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
        const int w = raster.Width();
        const int h = raster.Height();
        // The surface borrows the raster's pixels without copying them, so it must be done with
        // before the raster changes or goes. The restore below drops the context's hold on it and
        // the destroy drops this function's. RGB24 uses a 32-bit word per pixel, so a row takes 4
        // * w bytes, as in the raster.
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(raster.Pixels().data()), CAIRO_FORMAT_RGB24, w, h,
            cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w));
        cairo_save(cr);
        cairo_set_source_surface(cr, image, x, y);
        // Nearest takes each pixel as it is; a smoothing filter would blur the one-pixel lines
        // when the context is scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
        return;
    }
#endif
    dc.DrawBitmap(ToBitmap(raster), x, y);
}

// The plot as one image: its edges, the grid, the curves (each from at most
// four points per pixel column) and the cursor line. The cursor reads the
// full list of points.
void DrawPlot(wxDC& dc, const TrendRecorder& recorder, const TrendChartTexts& texts, const TrendLayout& l,
              TrendChartState& state) {
    const TrendRect& p = l.plot;
    // With no room for a plot the markers and cursor texts in the state stay as they were.
    if (p.Width() <= 0 || p.Height() <= 0) return;
    // Buffers kept from one painting to the next.
    thread_local std::vector<uint32_t> storage;
    thread_local TrendColumns columns;
    thread_local std::vector<TrendPoint> reduced;
    // The raster is one pixel wider and higher than the plot because the right and bottom edges
    // are drawn on p.right and p.bottom themselves. It takes over `storage` here and gives it back
    // through TakeStorage at the end; a return in between would lose the buffer for the next
    // painting.
    TrendRaster raster({p.left, p.top, p.right + 1, p.bottom + 1}, {0, 0, 0}, std::move(storage));
    raster.Line({p.left, p.top}, {p.right, p.top}, Raster(kDark));
    raster.Line({p.left, p.top}, {p.left, p.bottom}, Raster(kDark));
    raster.Line({p.right, p.top}, {p.right, p.bottom}, Raster(kLight));
    raster.Line({p.left, p.bottom}, {p.right, p.bottom}, Raster(kLight));
    const TrendGrid grid = ComputeTrendGrid(p);
    // Keeps the grid and the curves off the edges and one pixel clear of them: for a plot from 50
    // to 250 they may touch columns 52 to 248.
    raster.SetClip({p.left + 2, p.top + 2, p.right - 1, p.bottom - 1});
    for (int y : grid.rows) raster.Line({p.left, y}, {p.right, y}, Raster(kGrid));
    for (int x : grid.columns) raster.Line({x, p.top}, {x, p.bottom}, Raster(kGrid));
    const TrendStore& store = recorder.Store();
    TrendColumnsInto(columns, p, store, recorder.WindowSeconds());
    // Every curve has its samples in the same columns: one sample under the cursor.
    const bool cursorIn = state.cursor.x >= p.left && state.cursor.x <= p.right;
    const int atCursor = cursorIn ? TrendSampleAtColumn(columns, state.cursor.x) : -1;
    for (int k = 0; k < kTrendCurves; ++k) {
        const size_t ku = static_cast<size_t>(k);
        if (recorder.Curves()[ku].item == texts.notShown) continue;
        TrendReducedCurveInto(reduced, columns, p, store, k);
        if (atCursor >= 0) {
            const TrendSample& sample = store.Samples()[static_cast<size_t>(atCursor)];
            // The marker's x comes from the sample's column, so TrendCurvePoint is asked for the
            // height alone and the time 0.0 does not matter.
            state.marker[ku] = {columns.x[static_cast<size_t>(atCursor)],
                                TrendCurvePoint(p, 0.0, recorder.WindowSeconds(), sample.point[ku]).y};
            state.cursorText[ku] = TrendCursorText(sample.value[ku]);
        } else if (cursorIn) {
            // No sample at this column: the empty text makes DrawCursor pass over the curve.
            state.cursorText[ku].clear();
        }
        raster.Polyline(reduced, Raster(TrendCurveColour(k)));
    }
    if (p.Contains(state.cursor.x, state.cursor.y)) {
        // Opens the clip again so that the cursor line runs from edge to edge, on top of the
        // curves.
        raster.SetClip(raster.Area());
        raster.Line({state.cursor.x, p.top}, {state.cursor.x, p.bottom}, Raster(kLight));
    }
    DrawRaster(dc, raster, p.left, p.top);
    storage = raster.TakeStorage();
}

void DrawCursor(wxDC& dc, const TrendLayout& l, const TrendChartState& state) {
    const TrendRect& p = l.plot;
    dc.SetFont(LabelFont());
    std::vector<int> tops;
    for (int k = 0; k < kTrendCurves; ++k) {
        const size_t ku = static_cast<size_t>(k);
        if (!Contains(p, state.marker[ku]) || state.cursorText[ku].empty()) continue;
        // `tops` holds the tops of the texts already placed, so the result depends on the curves'
        // order: the first curve's text is placed without regard to the others.
        const TrendRect r = TrendCursorTextRect(p, state.marker[ku], Measure(dc, state.cursorText[ku]), tops);
        tops.push_back(r.top);
        dc.SetTextForeground(TrendCurveColour(k));
        dc.DrawText(Wx(state.cursorText[ku]), r.left, r.top);
    }
}

void DrawLabelsAndAxis(wxDC& dc, const TrendRecorder& recorder, const TrendChartStyle& style,
                       const TrendLayout& l, bool sampling) {
    const TrendRect& p = l.plot;
    dc.SetFont(LabelFont());
    const wxFontMetrics metrics = dc.GetFontMetrics();
    const std::vector<int> steps = TrendScaleStepsShown(p, metrics.ascent);
    for (int k = 0; k < kTrendCurves; ++k) {
        const auto& labels = recorder.Curves()[static_cast<size_t>(k)].labels;
        // The first curve's labels have a yellow of their own, so a change in TrendCurveColour
        // does not reach them.
        dc.SetTextForeground(k == 0 ? wxColour(255, 255, 0) : TrendCurveColour(k));
        for (const int step : steps) {
            const wxString text = Wx(labels[static_cast<size_t>(step)]);
            const wxSize size = dc.GetTextExtent(text);
            // Right-aligned on its baseline, left of the plot.
            dc.DrawText(text, p.left - 2 - size.x, TrendScaleLabelBaseline(p, k, step) - size.y + 2);
        }
    }
    const TrendStore& store = recorder.Store();
    // An empty store has no first sample to read, so the axis then begins at the start of the
    // recording.
    const int64_t left = store.Empty() ? store.StartClockMs() : store.ClockMsOf(store.Samples().front().time);
    const bool beyond = sampling && store.Span() > recorder.WindowSeconds();
    // The newest sample's time goes to the axis only while sampling and once the recording is
    // longer than the window; -1 stands for none.
    const int64_t newest = beyond ? store.ClockMsOf(store.Samples().back().time) : -1;
    const std::array<std::string, 5> axis =
        TrendTimeAxis(style.axisFromStart ? store.StartClockMs() : left, recorder.SpanMs(), newest);
    dc.SetTextForeground(kGrid);
    // The first label's width stands for all five when choosing which ones have room.
    for (const int i : TrendAxisLabelsShown(p.Width(), dc.GetTextExtent(Wx(axis[0])).x)) {
        const wxString text = Wx(axis[static_cast<size_t>(i)]);
        const int width = dc.GetTextExtent(text).x;
        const int x = p.left + (p.Width() * i) / 4;
        // The outer labels stay within the plot and the others are centred on their quarter: with
        // a plot from 50 to 450 and labels 40 wide, label 0 starts at 50, label 2 at 230 and label
        // 4 at 410.
        const int at = i == 0 ? x : (i == 4 ? p.right - width : x - width / 2);
        dc.DrawText(text, at, p.bottom + 2);
    }
}

void DrawArrows(wxDC& dc, const TrendLayout& l, int hot) {
    for (int n = 0; n < 2; ++n) {
        const auto& t = l.arrows[static_cast<size_t>(n)];
        const wxPoint points[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
        // A `hot` of -1 matches neither arrow, so both are grey.
        const wxColour colour = n == hot ? wxColour(0, 255, 0) : kGrid;
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawPolygon(3, points);
    }
}

void DrawNamesAndValues(wxDC& dc, const TrendRecorder& recorder, const TrendLayout& l) {
    dc.SetFont(ValueFont());
    for (int k = 0; k < kTrendCurves; ++k) {
        const size_t ku = static_cast<size_t>(k);
        const TrendRect& box = l.value[ku];
        dc.SetPen(wxPen(kDark));
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(Rect(box));
        dc.SetTextForeground(TrendCurveColour(k));
        // The box shows the latest value wherever the cursor is; the value at the cursor is
        // DrawCursor's part.
        const wxString value = Wx(TrendCursorText(recorder.Latest()[ku]));
        const int h = dc.GetTextExtent(value).y;
        dc.DrawText(value, box.left + 3, box.top + (box.Height() - h) / 2);
        const wxString name = Wx(recorder.Curves()[ku].item);
        if (l.narrow) dc.SetFont(NarrowNameFont());
        const wxSize size = dc.GetTextExtent(name);
        const TrendRect& n = l.itemName[ku];
        wxDCClipper clip(dc, Rect(n));
        // Right-aligned while it fits; a longer name starts at the left and loses its end to the
        // clip. In a room from 60 to 100, a name 30 wide starts at 70 and one 50 wide at 60.
        dc.DrawText(name, std::max(n.left, n.right - size.x), n.top + (n.Height() - size.y) / 2);
        // The next curve's value is measured and drawn in this font, which a narrow layout has
        // just replaced.
        dc.SetFont(ValueFont());
    }
}

}  // namespace

wxColour TrendCurveColour(int curve) {
    static const wxColour colours[] = {wxColour(255, 230, 40), wxColour(0, 255, 0), wxColour(255, 0, 0),
                                       wxColour(0, 255, 255)};
    // A number out of range takes the nearest colour: -1 the first, 7 the fourth.
    return colours[std::clamp(curve, 0, 3)];
}

void PaintTrendChart(wxDC& dc, wxSize size, const TrendRecorder& recorder, const TrendChartStyle& style,
                     const TrendChartTexts& texts, TrendChartState& state) {
    // One-pixel lines on whole pixels: smoothing them costs far more than it shows.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBackground));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(ValueFont());
    // Computed from the given size rather than taken from a window, since a bitmap or printer has
    // none. The captions are measured in the value font set just above.
    const TrendLayout l = ComputeTrendLayout({0, 0, size.x, size.y}, Measure(dc, texts.valueCaption),
                                             Measure(dc, texts.rightCaption).cx, style);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawFrame(dc, l);
    DrawPlot(dc, recorder, texts, l, state);
    DrawCursor(dc, l, state);
    DrawArrows(dc, l, state.hotArrow);
    DrawNamesAndValues(dc, recorder, l);
    DrawLabelsAndAxis(dc, recorder, style, l, state.sampling);
}

int TrendExtremesRowHeight(wxDC& dc, const TrendRecorder& recorder) {
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    // The added letters give a height even when the item name is empty.
    return dc.GetTextExtent(Wx(recorder.Curves()[0].item + "Ag")).y + 3;
}

void PaintTrendExtremes(wxDC& dc, wxSize size, const TrendRecorder& recorder,
                        const TrendExtremesStyle& style) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(34, 34, 37)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // This call also sets the band's font on `dc`, so it has to come before the texts below are
    // measured and drawn.
    const int line = TrendExtremesRowHeight(dc, recorder);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Wide, two rows of panels of two boxes each within the strip; narrow,
    // the band is as high as its rows need.
    const int h = size.x < kTrendNarrowWidth ? line : std::min(line, (size.y - 16) / 4);
    const wxString maxCaption = Wx(style.maxCaption);
    const wxString minCaption = Wx(style.minCaption);
    const int maxW = dc.GetTextExtent(maxCaption).x;
    const int minW = dc.GetTextExtent(minCaption).x;
    const int textH = dc.GetTextExtent("0").y;
    std::array<int, kTrendCurves> itemW{};
    for (size_t k = 0; k < itemW.size(); ++k) itemW[k] = dc.GetTextExtent(Wx(recorder.Curves()[k].item)).x;
    // Both captions get a column as wide as the longer one; each is then set against its right
    // side by its own width.
    const TrendExtremesLayout l =
        ComputeTrendExtremesLayout({size.x, size.y}, h, textH, std::max(maxW, minW), itemW, style.boxOffset);
    for (int k = 0; k < kTrendCurves; ++k) {
        const size_t ku = static_cast<size_t>(k);
        const TrendExtremesPanel& p = l.curves[ku];
        dc.SetPen(wxPen(wxColour(85, 85, 85)));
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(Rect(p.maxBox));
        dc.DrawRectangle(Rect(p.minBox));
        dc.SetTextForeground(TrendCurveColour(k));
        const TrendExtremes& extremes = recorder.Extremes()[ku];
        dc.DrawText(Wx(FormatDouble(extremes.max, 2)), p.maxBox.left + 3, p.maxBox.top + (h - textH) / 2);
        dc.DrawText(Wx(FormatDouble(extremes.min, 2)), p.minBox.left + 3, p.minBox.top + (h - textH) / 2);
        dc.DrawText(maxCaption, p.maxCaption.right - maxW, p.maxCaption.top);
        dc.DrawText(minCaption, p.minCaption.right - minW, p.minCaption.top);
        // Cuts a long item name at the end of its field; the clip ends with this pass of the loop,
        // before the next curve's boxes.
        wxDCClipper clip(dc, Rect(p.item));
        dc.DrawText(Wx(recorder.Curves()[ku].item), p.item.left, p.item.top);
    }
}

// The recorder is held by reference and must outlive the window.
CTrendChart::CTrendChart(wxWindow* parent, wxWindowID id, TrendRecorder& recorder, TrendChartStyle style,
                         TrendChartTexts texts)
    : m_recorder(recorder), m_style(style), m_texts(std::move(texts)) {
    // wxAutoBufferedPaintDC in OnPaint needs this style, which also keeps the background from
    // being erased before each painting. The window itself is made by Create, after the style is
    // set.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS lets keys that a dialog would use for navigation reach OnKey. The full repaint
    // is needed because a new size moves the whole layout, not just the uncovered strip.
    Create(parent, id, wxDefaultPosition, wxSize(600, 360), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &CTrendChart::OnPaint, this);
    Bind(wxEVT_MOTION, &CTrendChart::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CTrendChart::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CTrendChart::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CTrendChart::OnKey, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        UpdateLayout();
        Refresh(false);
        event.Skip();
    });
    // Gives Layout() and the mouse handlers a layout before the first size event.
    UpdateLayout();
}

// Sets only what the time axis shows; starting and stopping the sampling itself is up to the
// caller.
void CTrendChart::SetSampling(bool sampling) {
    m_state.sampling = sampling;
    Refresh(false);
}

void CTrendChart::UpdateLayout() {
    // Font, captions and style must stay the same as in PaintTrendChart, or clicks would miss the
    // arrows where they are drawn.
    wxClientDC dc(this);
    dc.SetFont(ValueFont());
    const wxSize size = GetClientSize();
    m_layout = ComputeTrendLayout({0, 0, size.x, size.y}, Measure(dc, m_texts.valueCaption),
                                  Measure(dc, m_texts.rightCaption).cx, m_style);
}

void CTrendChart::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTrendChart(dc, GetClientSize(), m_recorder, m_style, m_texts, m_state);
}

void CTrendChart::OnMotion(wxMouseEvent& event) {
    const TrendPoint at{event.GetX(), event.GetY()};
    const int hot = TrendArrowAt(m_layout, at);
    bool repaint = hot != m_state.hotArrow;
    m_state.hotArrow = hot;
    // Outside the plot the cursor keeps its last place, so its line and values stay readable.
    // There, only a change of the highlighted arrow asks for a repaint.
    if (Contains(m_layout.plot, at)) {
        m_state.cursor = event.GetPosition();
        repaint = true;
    }
    if (repaint) Refresh(false);
    event.Skip();
}

void CTrendChart::OnLeftDown(wxMouseEvent& event) {
    // Takes the keyboard focus, so that keys pressed after a click come to OnKey.
    SetFocus();
    const int arrow = TrendArrowAt(m_layout, {event.GetX(), event.GetY()});
    if (arrow >= 0) {
        const int before = m_recorder.SpanMs();
        // Arrow 0 adds a second and arrow 1 takes one away: 60000 becomes 61000 or 59000.
        m_recorder.SetSpanMs(before + (arrow == 0 ? 1000 : -1000));
        // The span is read back from the recorder, so the owner hears of it only if it really
        // changed.
        if (m_recorder.SpanMs() != before && spanChanged) spanChanged(m_recorder.SpanMs());
        Refresh(false);
    }
    event.Skip();
}

void CTrendChart::OnRightDown(wxMouseEvent& event) {
    // The event is not skipped, so the click ends here even when no callback is set.
    if (contextMenu) contextMenu(ClientToScreen(event.GetPosition()));
}

void CTrendChart::OnKey(wxKeyEvent& event) {
    if (keyDown) keyDown(event);
    // Skipped after the owner's callback has run, so the callback cannot hold the key back from
    // further handling.
    event.Skip();
}

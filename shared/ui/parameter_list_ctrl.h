// The parameter list: one header row per group with its name and, below it,
// one row per parameter, under a column header that takes no clicks. The rows
// are painted, not made of windows: only the rows in the area to repaint,
// with texts read from the document at that moment (ParamListModel), so the
// list never holds stale copies. A "+"/"-" glyph in column 0 of every header
// row folds its group: a click on it sends the command kFoldCommandBase + the
// group's table index. Changed set values are drawn on green; the one
// selected row is drawn white in a blue frame, and the group names in red.
#pragma once

#include <wx/headerctrl.h>
#include <wx/scrolwin.h>

#include <functional>
#include <vector>

#include "shared/base/param_list_model.h"

// The command of group i's fold glyph is kFoldCommandBase + i (wxEVT_BUTTON,
// sent to the list itself, from where it goes up to its parents).
inline constexpr int kFoldCommandBase = 32917;
inline constexpr int kMaxFoldGroups = 25;

// How a program's list paints.
struct ParamListStyle {
    wxColour changedFill{0, 240, 0};
    wxColour groupNameText{255, 0, 0};
    wxColour framePen{10, 33, 192};
    // The column of the group names, and of the set value that a change paints green.
    int nameColumn = 1;
    int setColumn = 3;
    // Where the selected row's white box and frame start: column 1 leaves the
    // glyph column alone; column 0 takes the whole row.
    int selectionFromColumn = 1;
    // Fold glyphs in column 0 of the header rows, with their texts.
    bool foldGlyphs = true;
    wxString collapsedGlyph = "+";
    wxString expandedGlyph = "-";
};

struct ParamListColumn {
    wxString title;
    int width = 80;
};

class ParamListRowsWindow;

class CParameterListCtrl : public wxWindow {
public:
    CParameterListCtrl(wxWindow* parent, wxWindowID id, const ParamListStyle& style = {});

    // The rows to show; the model must outlive the list (or be replaced first).
    void SetModel(const ParamListModel* model);
    const ParamListModel* Model() const { return m_model; }
    void SetColumns(const std::vector<ParamListColumn>& columns);
    void SetColumnWidth(int column, int width);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetColumnWidth(int column) const;
    // The width a cell needs to show the text whole in the list's font.
    int CellWidthFor(const wxString& text) const;
    // The column that gives way when the list is narrower than its columns:
    // it narrows, down to `minimum`, so that the others stay in sight whole,
    // and widens again up to the width it has now.
    void SetGivingColumn(int column, int minimum);

    // The rows changed (count, folding, texts): the scroll range follows and
    // the visible rows are painted again. The glyphs are part of the rows, so
    // this is also the layout of the group buttons.
    void RefreshRows();
    void LayoutGroupButtons() { RefreshRows(); }
    // Paints one cell again, or the whole row for column -1; nothing out of range.
    void RedrawCell(int row, int column);
    // Paints a column of rows first to last again (column -1: the whole rows).
    void RedrawRows(int first, int last, int column);
    int GetItemCount() const { return m_model ? m_model->RowCount() : 0; }

    // Selects a row (the only selected one) and brings it into view; -1 selects none.
    void SelectItem(int row);
    int GetFirstSelectedItem() const { return m_selected; }
    // The first row in view and how many rows fit.
    int GetTopItem() const;
    int GetCountPerPage() const;
    int RowHeight() const { return m_rowHeight; }
    // A cell's rectangle in the rows window; false when row or column does not
    // exist. Column 0 ends where column 1 begins.
    bool GetSubItemRect(int row, int column, wxRect& rect) const;
    // The row under a point of the rows window, -1 for none; *column gets its column.
    int HitTest(const wxPoint& point, int* column = nullptr) const;
    // The fold glyph of a header row, in the rows window.
    wxRect GlyphRect(int row) const;

    // A double click on a row (row, column); nothing is called for no row.
    void SetDoubleClickHandler(std::function<void(int row, int column)> handler);

    // The window that paints the rows and takes the mouse and the keys.
    wxWindow* RowsWindow() const;
    wxHeaderCtrl* Header() const { return m_header; }
    const ParamListStyle& Style() const { return m_style; }

    void SetFocus() override;
    bool AcceptsFocus() const override { return false; }

private:
    friend class ParamListRowsWindow;

    void ReadSystemColours();
    void RebuildHeader();
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void FitGivingColumn();
    // Names the rows window after the selected row for screen readers.
    void TellSelectedRow();

    ParamListStyle m_style;
    const ParamListModel* m_model = nullptr;
    std::vector<ParamListColumn> m_columns;
    wxHeaderCtrlSimple* m_header = nullptr;
    ParamListRowsWindow* m_rows = nullptr;
    wxFont m_font;
    int m_rowHeight = 20;
    // The list font's character cell and the size of a one-character glyph.
    int m_charWidth = 8;
    int m_charHeight = 16;
    wxSize m_glyphSize;
    int m_selected = -1;
    // The column that gives way, its narrowest and its widest.
    int m_giving = -1;
    int m_givingMinimum = 0;
    int m_givingWidest = 0;
    std::function<void(int, int)> m_onDoubleClick;
    // Button face and shadow, highlight, highlight text, window, window text, grid.
    wxColour m_face, m_shadow, m_highlight, m_highlightText, m_window, m_windowText, m_grid;
};

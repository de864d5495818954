// A frame's status bar whose panes share the bar's width by a rule of the
// frame's own, followed whenever the bar is resized or asked to.
#pragma once

#include <functional>
#include <vector>

class wxFrame;
class wxStatusBar;

// The widths of the panes for a bar `barWidth` pixels wide, one per pane.
using PaneWidthsOf = std::function<std::vector<int>(int barWidth)>;

// Gives the frame a status bar with as many panes as `widthsOf` gives widths.
// A pane whose text is set while it has no room (the bar before its first
// layout, a few pixels wide) keeps the text and shows it once the bar is laid
// out: the toolkit is not asked to repaint a rectangle of negative size,
// which its drawing library rejects as a bug.
wxStatusBar* CreateSharedWidthStatusBar(wxFrame* frame, PaneWidthsOf widthsOf);

// Shares the width of a bar made by CreateSharedWidthStatusBar again, after a
// text changed the room its pane needs. Nothing for any other bar.
void RefitStatusPanes(wxStatusBar* bar);

// What the live drive windows of both programs share on screen: the station
// choice filled from the link's stations, Enter kept from closing the window,
// and a window opened beside another.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

// Fills the choice with the entries and selects `index` (clamped into them).
void FillStationChoice(wxChoice* choice, const std::vector<std::string>& entries, int index);
// Keeps Enter from the dialog's default handling unless `allow` has the focus.
void KeepEnterFromClosing(wxDialog& dialog, wxWindow* allow = nullptr);
// Places `window` with its left edge at `beside`'s right edge and the same top.
void PlaceBeside(wxWindow& window, const wxWindow& beside);

// What the live drive windows of both programs share on screen: the station
// choice filled from the link's stations, Enter kept from closing the window,
// and a window opened beside another.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/ui/modal_opener_dlg.h"

// Fills the choice with the entries and selects `index` (none when it names no entry).
void FillStationChoice(wxChoice* choice, const std::vector<std::string>& entries, int index);
// Fills the choice with the entries and selects the window's station; a
// station the link dropped is no entry: the choice then shows none.
void ShowStationChoice(wxChoice* choice, const std::vector<std::string>& entries,
                       const WindowStation& station);
// Keeps Enter from the dialog's default handling unless `allow` has the focus.
void KeepEnterFromClosing(wxDialog& dialog, wxWindow* allow = nullptr);
// Keeps what `control` holds to what `filter` makes of each typing: a
// refused keystroke changes nothing: the old text comes back with the
// selection the key found.
// `kept` follows the control's text and must outlive the window.
using TextFilter = std::function<std::string(const std::string& kept, const std::string& typed)>;
void BindFilter(wxTextCtrl* control, std::string& kept, TextFilter filter);
// Sets the button's label only when it differs (a new label lays the
// button out again and, on some toolkits, shows it blank for a moment);
// true when it changed. A null button changes nothing.
bool ChangeLabel(wxButton* button, const wxString& label);
// A link that kept no station has ended: there is no drive to address. A
// press of a live window then sends nothing and says `unlinked` (true); an
// empty text leaves the press to go on.
bool ToldUnlinked(const StationList& stations, const std::string& unlinked);
// So is a press of a window whose station the link dropped: it sends
// nothing and says which station was lost (true).
bool ToldNoStation(const StationList& stations, const std::string& unlinked, const WindowStation& station);

// A live window that the other kind of live window opens beside itself:
// the monitor status window beside the monitor control window and back.
// Opened modally from the menu, it leaves the windows it opens beside itself
// (the other live window, the graph monitor) taking the user's input.
// Its work (its pollers, and the windows it opened beside itself) ends when
// its modal run ends, or when its opener ends it, while it is whole.
class CLiveDialog : public CModalOpenerDialog, public CWindowWork {
public:
    // As the opener's, then the work ends: the window goes after.
    int ShowModal() override;
    // The station (by its number); an opener sets it before showing the
    // window again.
    virtual void SetStation(int station) = 0;
    // The button that would open the opener's kind of window from here
    // (disabled while this one sits beside its opener); may be null.
    virtual wxButton* OpenerButton() const = 0;
};

// Shows `child` beside `opener` (whole on the screen) on the station
// `station`: made by `make` with the parent it is given at the first
// call (MakeBeside: a click brings either window to the front), shown again
// after; the child's own opener button is disabled, as its opener is
// already there. Hidden, it gives the focus back to the opener.
void ShowBeside(CLiveDialog*& child, wxDialog& opener, int station,
                const std::function<CLiveDialog*(wxWindow* parent)>& make);
// Ends the work of `child` and destroys it (EndAndDestroy), and forgets it.
void DestroyChild(CLiveDialog*& child);

// The group a window joins: the one given, else one of its own whose
// message shows once the stopped windows have been drawn so.
std::shared_ptr<LiveGroup> GroupOrOwn(std::shared_ptr<LiveGroup> group);

// Shows the program's graph monitor beside `opener`, a window of `group`,
// which the graph monitor joins.
using GraphOpener = std::function<void(wxWindow* opener, std::shared_ptr<LiveGroup> group)>;

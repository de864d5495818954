/*
 * Shared helpers for the live windows: filling station choices, filtering typed text, refusing
 * presses that have no drive to go to, and opening or ending a window beside another. The refusal
 * helpers show their message themselves and return true, so a caller only has to stop. A window's
 * work is ended before the window is destroyed, whether its modal run or its opener ends it.
 */
#include "shared/monitor/ui/live_window.h"

#include <wx/app.h>

#include <algorithm>
#include <utility>

#include "shared/base/ui_services.h"
#include "shared/pages/ui/refused_keys.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

void FillStationChoice(wxChoice* choice, const std::vector<std::string>& entries, int index) {
    if (choice == nullptr) return;
    choice->Clear();
    for (const std::string& text : entries) choice->Append(Wx(text));
    // No entry selected: the window's station is no longer linked.
    choice->SetSelection(index >= 0 && index < static_cast<int>(entries.size()) ? index : wxNOT_FOUND);
}

void ShowStationChoice(wxChoice* choice, const std::vector<std::string>& entries,
                       const WindowStation& station) {
    // A dropped station gives -1, which FillStationChoice turns into no selection, as it does an
    // index of 3 for three entries.
    FillStationChoice(choice, entries, station.Dropped() ? -1 : EntryOfStation(entries, station.Station()));
}

void KeepEnterFromClosing(wxDialog& dialog, wxWindow* allow) {
    dialog.Bind(wxEVT_CHAR_HOOK, [allow](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        // An Enter that isn't skipped ends here, so the dialog's default button never sees it.
        if (!enter || (allow != nullptr && wxWindow::FindFocus() == allow)) event.Skip();
    });
}

void BindFilter(wxTextCtrl* control, std::string& kept, TextFilter filter) {
    if (control == nullptr) return;
    // Shared ownership keeps the key watcher alive in the handler after this function returns.
    auto keys = std::make_shared<CRefusedKeys>();
    keys->Watch(control);
    control->Bind(wxEVT_TEXT, [control, &kept, keys, filter = std::move(filter)](wxCommandEvent&) {
        const std::string typed = Std(control->GetValue());
        const std::string text = filter(kept, typed);
        keys->Show(control, kept, typed, text);
        // Stored last, because the filter and Show both need the text from before this typing.
        kept = text;
    });
}

bool ToldUnlinked(const StationList& stations, const std::string& unlinked) {
    if (!stations.empty() || unlinked.empty()) return false;
    Ui().ShowMessage(unlinked, MessageKind::Warning);
    return true;
}

bool ToldNoStation(const StationList& stations, const std::string& unlinked, const WindowStation& station) {
    // The ended link is checked first, so only one message appears when the station is gone as
    // well.
    if (ToldUnlinked(stations, unlinked)) return true;
    if (!station.Dropped()) return false;
    Ui().ShowMessage(station.DroppedText(), MessageKind::Warning);
    return true;
}

bool ChangeLabel(wxButton* button, const wxString& label) {
    if (button == nullptr || button->GetLabel() == label) return false;
    button->SetLabel(label);
    return true;
}

void ShowBeside(CLiveDialog*& child, wxDialog& opener, int station,
                const std::function<CLiveDialog*(wxWindow* parent)>& make) {
    if (child == nullptr) {
        // A new window gets its station through `make`; SetStation is called only on one that
        // already exists.
        child = MakeBeside(opener, make);
        ReturnFocusOnHide(*child, opener);
    } else {
        child->SetStation(station);
    }
    if (wxButton* button = child->OpenerButton()) button->Disable();
    PlaceBesideMovingOpener(*child, opener);
    child->Show();
    child->Raise();
}

std::shared_ptr<LiveGroup> GroupOrOwn(std::shared_ptr<LiveGroup> group) {
    if (group) return group;
    return std::make_shared<LiveGroup>([](const std::string& failure, LiveGroup::Untold untold) {
        // Untold until the message has been closed.
        wxTheApp->CallAfter(
            [failure, untold = std::move(untold)] { Ui().ShowMessage(failure, MessageKind::Error); });
    });
}

void DestroyChild(CLiveDialog*& child) {
    // The caller's pointer is null before the ending starts, so code that runs meanwhile can't
    // reach the window through it, and a later ShowBeside makes a new one.
    EndAndDestroy(std::exchange(child, nullptr));
}

int CLiveDialog::ShowModal() {
    const int result = CModalOpenerDialog::ShowModal();
    // Runs before the caller gets control back and can destroy the window, while the derived parts
    // that EndWork uses still exist.
    EndWork();
    return result;
}

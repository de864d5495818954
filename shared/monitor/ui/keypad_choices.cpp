/*
 * Ties the display and line choices of a keypad window to item numbers that the caller owns. Each
 * choice writes its selection there first and then calls `changed`, so a redraw sees the new item.
 */
#include "shared/monitor/ui/keypad_choices.h"

#include <wx/xrc/xmlres.h>

KeypadChoices BindKeypadChoices(wxWindow& window, int& displayItem, std::array<int, 4>& lineItems,
                                std::function<void()> changed) {
    KeypadChoices found;
    found.display = XRCCTRL(window, KeypadChoices::kDisplayControl, wxChoice);
    if (found.display) {
        // The handler copies the control pointer, because `found` is gone once this function
        // returns.
        wxChoice* display = found.display;
        display->SetSelection(displayItem);
        display->Bind(wxEVT_CHOICE, [display, &displayItem, changed](wxCommandEvent&) {
            displayItem = display->GetSelection();
            changed();
        });
    }
    for (size_t n = 0; n < found.lines.size(); ++n) {
        found.lines[n] = XRCCTRL(window, KeypadChoices::kLineControls[n], wxStaticText);
        wxChoice* item = XRCCTRL(window, KeypadChoices::kLineItemControls[n], wxChoice);
        found.lineItems[n] = item;
        // A missing choice leaves its item number as it was; its value text has been looked up
        // already.
        if (!item) continue;
        item->SetSelection(lineItems[n]);
        item->Bind(wxEVT_CHOICE, [item, n, &lineItems, changed](wxCommandEvent&) {
            lineItems[n] = item->GetSelection();
            changed();
        });
    }
    return found;
}

// The choices beside a drive keypad picture: the item the display shows and
// the items of the four monitor lines with their value texts, found in the
// window by name and bound to the window's item numbers.
#pragma once

#include <wx/choice.h>
#include <wx/stattext.h>

#include <array>
#include <functional>

struct KeypadChoices {
    static constexpr const char* kDisplayControl = "IDC_DISPLAY_ITEM";
    static constexpr const char* kLineItemControls[] = {"IDC_LINE_ITEM1", "IDC_LINE_ITEM2", "IDC_LINE_ITEM3",
                                                        "IDC_LINE_ITEM4"};
    static constexpr const char* kLineControls[] = {"IDC_LINE1", "IDC_LINE2", "IDC_LINE3", "IDC_LINE4"};

    wxChoice* display = nullptr;
    std::array<wxChoice*, 4> lineItems{};
    std::array<wxStaticText*, 4> lines{};
};

// Finds the choices, selects the items and keeps `displayItem` and
// `lineItems` following the user's choice; `changed` runs after each change.
// The items must outlive the window.
KeypadChoices BindKeypadChoices(wxWindow& window, int& displayItem, std::array<int, 4>& lineItems,
                                std::function<void()> changed);

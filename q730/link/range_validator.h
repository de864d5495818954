// Limits of parameters that depend on the linked drive (firmware version,
// model code, model variant, 01-02) rather than on the page that edits them.
#pragma once

#include <string>

namespace q730 {

class DriveSession;

// The row control that a refusal points the user at; the wx pages implement it.
class RangeCheckControl {
public:
    virtual ~RangeCheckControl() = default;
    // Takes the focus with its whole text selected and scrolled into view.
    virtual void SelectForCorrection() = 0;
};

// Tests `value` (the row's text read as a number) of parameter group-number.
// Accepted under a rule: 1, and both texts receive the value in the rule's
// format. A parameter without a rule, and the cases that a rule accepts
// unchanged: 1 with both texts untouched. Refused: 0; with a control, the
// control is selected and the rule's message shown; without one, the message
// becomes the drive state's last-error text.
int ValidateParamRange(DriveSession& session, int group, int number, RangeCheckControl* control, float value,
                       std::string& text, std::string& textToWrite);

}  // namespace q730

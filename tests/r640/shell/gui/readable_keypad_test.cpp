// The R640's keypad as a screen reader's user works it: the keys and the
// knob, which the window paints itself, are buttons named by the text on
// them, and the reader's press of each does what a click on it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "linked_program.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "support/gui/accessibility_bus.h"

using namespace r640;

namespace {

class KeypadWithScreenReader : public WithAccessibilityBus, public LinkedProgram {};

TEST_F(KeypadWithScreenReader, EachKeyAndTheKnobPressedThroughTheReaderActsAsAClick) {
    ASSERT_TRUE(bus.Running());
    // The drive takes its run command and its frequency from communication.
    sim.SetRegister(0x0002, 2);
    sim.SetRegister(0x0005, 5);
    sim.SetRegister(0x2502, 777);
    StartLinked();
    session.dialogs.Expect(ActAndPress(
        [&](wxDialog& shown) {
            auto& keypad = dynamic_cast<CKeyPadDlg&>(shown);
            ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().dataReady; }));
            const struct {
                const char* name;
                std::function<bool()> done;
            } keys[] = {
                {"UP", [&] { return keypad.DisplayChoice()->GetSelection() != 0; }},
                {"RUN", [&] { return (sim.GetRegister(0x2501) & 1) == 1; }},
                // Not turned: the frequency it points at when the keypad opens.
                {"Frequency knob", [&] { return sim.GetRegister(0x2502) != 777; }},
            };
            AccessiblePresser reader;
            for (const auto& key : keys) {
                SCOPED_TRACE(key.name);
                ASSERT_TRUE(reader.Find(key.name));
                ASSERT_TRUE(reader.Press());
                std::string answer;
                EXPECT_TRUE(session.PumpUntil([&] { return !(answer = reader.Answer()).empty(); }));
                EXPECT_EQ(answer, "pressed");
                EXPECT_TRUE(session.PumpUntil(key.done));
            }
            keypad.EndModal(wxID_CANCEL);
        },
        wxID_CANCEL));
    session.Command(cmd::KeyPad);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

}  // namespace

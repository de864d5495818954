// The cases of single-row writes of the Q730 pages: (page, row, what the
// test types or the drive holds) -> the frame the drive received, or the
// first message and nothing written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pages_test_support.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "support/frame_text.h"

using Arrange = std::function<void(ParaPageCore&, LinkedDrive&)>;

inline Arrange Type(int control, const char* text) {
    return [=](ParaPageCore& page, LinkedDrive&) { page.Values().SetText(control, text); };
}
inline Arrange Choose(int control, int item) {
    return [=](ParaPageCore& page, LinkedDrive&) { page.Values().SetSelection(control, item); };
}
// Selections of several lists: (control, item) pairs.
inline Arrange ChooseAll(std::vector<std::pair<int, int>> choices) {
    return [=](ParaPageCore& page, LinkedDrive&) {
        for (const auto& [control, item] : choices) page.Values().SetSelection(control, item);
    };
}
inline Arrange Register(uint16_t address, uint16_t value) {
    return [=](ParaPageCore&, LinkedDrive& drive) { drive.sim.SetRegister(address, value); };
}
// The drive running.
inline Arrange Running() {
    return Register(0x2520, 1);
}
inline Arrange Both(Arrange first, Arrange second) {
    return [=](ParaPageCore& page, LinkedDrive& drive) {
        first(page, drive);
        second(page, drive);
    };
}
inline Arrange Nothing() {
    return [](ParaPageCore&, LinkedDrive&) {};
}

// The function 0x06 frame of station 1 as the request log shows it.
inline std::string Frame(uint16_t reg, uint16_t value) {
    std::vector<uint8_t> bytes(8);
    BuildWriteRegisterFrame(1, reg, value, bytes.data());
    return FrameText(bytes);
}

// A message by its number and arguments, made when the test runs (the texts load then).
struct Message {
    int id = kStrWritten;
    std::vector<std::string> arguments;
    std::string literal;
    std::string Shown() const {
        if (!literal.empty()) return literal;
        std::string text = LoadString(id);
        for (const std::string& argument : arguments) {
            const size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, argument);
        }
        return text;
    }
};
inline Message Msg(int id, std::vector<std::string> arguments = {}) {
    return {id, std::move(arguments), {}};
}

struct RowCase {
    std::string name;
    DriveSetup setup;
    const PageTable* page;
    int row;
    Arrange arrange;
    std::string frame;  // the frame written; empty: nothing is written
    Message message;    // the first message
};

inline DriveSetup Fw(float firmware, int controlMode = 0, int variant = 0) {
    DriveSetup setup;
    setup.firmware = firmware;
    setup.controlMode = controlMode;
    setup.variant = variant;
    return setup;
}
inline DriveSetup Model(uint16_t code, int controlMode = 0) {
    DriveSetup setup;
    setup.modelCode = code;
    setup.controlMode = controlMode;
    return setup;
}

// The single-row writes of a table of cases: INSTANTIATE_TEST_SUITE_P(name, RowWrites, ...).
class RowWrites : public PagesFixture, public ::testing::WithParamInterface<RowCase> {};

// Drive-dependent parameter limits.
#include "q730/link/range_validator.h"

#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// Checks the limits of single parameters, which shift with firmware, variant, model code and
// p0102, by running every table row through ValidateParamRange twice. Without a control, a refusal
// must land in state.lastError and show nothing; with one, it must appear as a message and select
// the control, leaving lastError empty. Both tests build the expected refusal through Message, so
// a row needs only the range text.
class RecordingControl : public RangeCheckControl {
public:
    void SelectForCorrection() override { ++selected; }
    int selected = 0;
};

// The last two fields have defaults, so a row names them only when its limit depends on them;
// giving p0102 means giving modelCode first.
struct RangeCase {
    int group;
    int number;
    int variant;
    float firmware;
    float value;
    int expected;
    // With nullptr, an accepted value leaves both output texts untouched, and a refused one gets
    // the general out-of-range message.
    const char* text;  // accepted: the formatted text; refused: the range text (nullptr: 61649)
    int modelCode = 1;
    int p0102 = 600;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase; failures then show the inputs instead of raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.group << "_" << c.number << "_variant" << c.variant << "_firmware" << c.firmware << "_value"
         << c.value;
}

class Q730LinkRange : public ::testing::TestWithParam<RangeCase> {
protected:
    Q730LinkRange() {
        LoadLinkStrings();
        UseShippedDataFolder();
        InstallUiServices(&ui);
        document = std::make_unique<CQ730Doc>(state.frame);
        session.SetDocument(document.get());
    }
    ~Q730LinkRange() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    // Follows document in declaration order, so it is gone before the document it points to is
    // freed.
    DriveSession session{transport, state};
};

std::string Message(const RangeCase& c) {
    if (!c.text) return LoadString(kStrOutOfRange);
    char code[8];
    // Two-digit padding matches the wording compared below: group 1, number 2 gives "01-02", which
    // fits the buffer with its terminator.
    std::snprintf(code, sizeof code, "%02d-%02d", c.group, c.number);
    return "The value range of parameter " + std::string(code) + " is " + c.text + " in the Q730 version !";
}

TEST_P(Q730LinkRange, WithoutAControlTheRefusalIsTheLastError) {
    const RangeCase& c = GetParam();
    document->SetModelVariant(c.variant);
    state.firmware = c.firmware;
    state.frame.modelCode = c.modelCode;
    state.p0102 = c.p0102;
    // A marker rather than an empty string, so that a text left alone differs from one that was
    // cleared.
    std::string text = "before";
    std::string toWrite = "before";
    EXPECT_EQ(ValidateParamRange(session, c.group, c.number, nullptr, c.value, text, toWrite), c.expected);
    if (c.expected == 1) {
        EXPECT_EQ(toWrite, c.text ? c.text : "before");
        EXPECT_EQ(text, toWrite);
        EXPECT_TRUE(state.lastError.empty());
    } else {
        EXPECT_EQ(state.lastError, Message(c));
        // A refusal must keep the caller's text; toWrite is not checked in this case.
        EXPECT_EQ(text, "before");
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Q730LinkRange, WithAControlTheRefusalIsShownThere) {
    const RangeCase& c = GetParam();
    document->SetModelVariant(c.variant);
    state.firmware = c.firmware;
    state.frame.modelCode = c.modelCode;
    state.p0102 = c.p0102;
    RecordingControl control;
    std::string text;
    std::string toWrite;
    EXPECT_EQ(ValidateParamRange(session, c.group, c.number, &control, c.value, text, toWrite), c.expected);
    // Selected exactly once on refusal, and not at all when the value is accepted.
    EXPECT_EQ(control.selected, c.expected == 1 ? 0 : 1);
    EXPECT_EQ(ui.messages,
              c.expected == 1 ? std::vector<std::string>{} : std::vector<std::string>{Message(c)});
    EXPECT_TRUE(state.lastError.empty());
}

// The rows bracket each limit. For 01-02 with variant 0 the lower bound falls from 40.0 at
// firmware 1.30 to 20.0 at 1.40 and 10.0 at 1.44, and at 1.493 even 4.8 passes. The range text can
// be narrower than the check: 11-59 accepts 0.00 at 1.50, while refusing 2.6 still reports
// 0.01~2.50. For 01-03 the model code decides, as 510.0 passes with 40 but 300.0 fails with 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, Q730LinkRange,
    ::testing::Values(
        RangeCase{1, 2, 0, 1.44f, 400.0f, 1, "400.0"}, RangeCase{1, 2, 0, 1.44f, 400.1f, 0, "10.0~400.0"},
        RangeCase{1, 2, 0, 1.40f, 20.0f, 1, "20.0"}, RangeCase{1, 2, 0, 1.40f, 19.99f, 0, "20.0~400.0"},
        RangeCase{1, 2, 0, 1.30f, 39.0f, 0, "40.0~400.0"}, RangeCase{1, 2, 0, 1.493f, 4.8f, 1, "4.8"},
        RangeCase{1, 2, 0, 1.49f, 4.8f, 0, "10.0~400.0"}, RangeCase{1, 2, 1, 1.6f, 10.0f, 0, "20.0~400.0"},
        RangeCase{1, 3, 0, 1.44f, 255.0f, 1, "255.0", 18}, RangeCase{1, 3, 0, 1.44f, 300.0f, 0, nullptr, 5},
        RangeCase{1, 3, 0, 1.44f, 510.0f, 1, "510.0", 40}, RangeCase{1, 3, 0, 1.44f, 0.1f, 0, nullptr, 58},
        RangeCase{1, 3, 0, 1.44f, 999.0f, 1, nullptr, 20}, RangeCase{10, 1, 0, 1.421f, 5.0f, 1, "5"},
        RangeCase{10, 1, 0, 1.42f, 5.0f, 0, "1~3"}, RangeCase{10, 17, 0, 1.30f, 250.0f, 0, "0.00~180.00"},
        RangeCase{10, 17, 0, 1.50f, 250.0f, 1, "250.00"},
        RangeCase{10, 19, 0, 1.50f, 250.0f, 1, "250.0", 1, 3001},
        RangeCase{10, 19, 0, 1.50f, 400.5f, 0, "0.00~400.00"},
        RangeCase{10, 17, 0, 1.30f, -1.0f, 0, "0.00~180.00"},
        RangeCase{11, 59, 0, 1.40f, 0.0f, 0, "0.01~2.50"}, RangeCase{11, 59, 0, 1.50f, 0.0f, 1, "0.00"},
        RangeCase{11, 59, 0, 1.50f, 2.6f, 0, "0.01~2.50"}, RangeCase{11, 62, 0, 1.0f, 0.0f, 1, "0"},
        RangeCase{11, 62, 0, 1.5f, 0.0f, 1, "0"}, RangeCase{11, 62, 0, 1.4f, 2.0f, 0, "0~1"},
        RangeCase{11, 62, 0, 1.5f, 2.0f, 1, "2"}, RangeCase{22, 11, 0, 1.42f, 0.5f, 1, "0.5"},
        RangeCase{22, 11, 0, 1.421f, 0.5f, 0, "1.0~20.0"}, RangeCase{5, 1, 0, 1.44f, 9999.0f, 1, nullptr}));

}  // namespace

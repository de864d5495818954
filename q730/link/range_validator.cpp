/*
 * Checks a typed parameter value against limits that shift with the linked drive, and rewrites
 * accepted text in a fixed number of decimals. ValidateParamRange collects the drive's traits into
 * a RangeInputs, RuleFor picks the first matching row of kRules, and Inside tests the value
 * against it. A refusal goes through RefuseOutOfRange, which reports either on screen or in the
 * drive state. Nothing here talks to the drive, so the outcome depends on the drive state and
 * document already holding current values.
 */
#include "q730/link/range_validator.h"

#include <limits>

#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

struct RangeInputs {
    int variant;
    float firmware;
    int modelCode;
    int p0102;
};

// Infinity with an exclusive comparison lets every finite value pass on that side.
constexpr double kNone = std::numeric_limits<double>::infinity();
// Decimals of the accepted text: by the 01-02 copy (one above 3000, else two).
constexpr int kFrequencyDecimals = -1;
// Accepted with both texts untouched.
constexpr int kUnchanged = -2;

// One row of the limit table. The inclusive flags choose between a strict and a non-strict
// comparison, and decimals is either a digit count or one of the two negative markers above.
struct RangeRule {
    int group;
    int number;
    bool (*applies)(const RangeInputs&);
    double low;  // -kNone: no lower bound
    bool lowInclusive;
    double high;  // kNone: no upper bound
    bool highInclusive;
    int decimals;
    const char* rangeText;  // nullptr: the general out-of-range message
};

// Order matters: the first row that applies wins, so narrower conditions stand before wider ones.
// For 1-02 with variant 0 and firmware 1.40, the 1.31 row fails and the 1.43 row gives 20.0 to
// 400.0. Many exclusive bounds sit just outside the printed limit because the value arrives as a
// float: 0.01 widens to about 0.0099999998, which a bound of exactly 0.01 would refuse but
// 0.009999 lets through.
const RangeRule kRules[] = {
    {1, 2, [](const RangeInputs& in) { return in.variant == 0 && in.firmware < 1.31f; }, 39.999999, false,
     400.000001, false, 1, "40.0~400.0"},
    {1, 2, [](const RangeInputs& in) { return in.variant == 0 && in.firmware < 1.43f; }, 19.999999, false,
     400.000001, false, 1, "20.0~400.0"},
    {1, 2, [](const RangeInputs& in) { return in.variant == 0 && in.firmware < 1.493f; }, 9.999999, false,
     400.000001, false, 1, "10.0~400.0"},
    {1, 2, [](const RangeInputs& in) { return in.variant == 0; }, 4.799999, false, 400.000001, false, 1,
     "4.8~400.0"},
    {1, 2, [](const RangeInputs& in) { return in.variant == 1; }, 19.999999, false, 400.000001, false, 1,
     "20.0~400.0"},
    {1, 3, [](const RangeInputs& in) { return in.modelCode >= 1 && in.modelCode <= 18; }, 0.099999, false,
     255.000001, false, 1, nullptr},
    {1, 3, [](const RangeInputs& in) { return in.modelCode >= 33 && in.modelCode <= 58; }, 0.199999, false,
     510.000001, false, 1, nullptr},
    {1, 3, [](const RangeInputs&) { return true; }, -kNone, false, kNone, false, kUnchanged, nullptr},
    {10, 1, [](const RangeInputs& in) { return in.firmware >= 1.421f; }, -kNone, false, kNone, false, 0,
     nullptr},
    {10, 1, [](const RangeInputs&) { return true; }, -kNone, false, 3.0, true, 0, "1~3"},
    // Below 1.421 the lower bound of 10-17 and 10-19 is that of later versions,
    // as their range text says.
    {10, 17, [](const RangeInputs& in) { return in.firmware < 1.421f; }, -0.000001, false, 180.0, true,
     kFrequencyDecimals, "0.00~180.00"},
    {10, 17, [](const RangeInputs&) { return true; }, -0.000001, false, 400.000001, false, kFrequencyDecimals,
     "0.00~400.00"},
    {10, 19, [](const RangeInputs& in) { return in.firmware < 1.421f; }, -0.000001, false, 180.0, true,
     kFrequencyDecimals, "0.00~180.00"},
    {10, 19, [](const RangeInputs&) { return true; }, -0.000001, false, 400.000001, false, kFrequencyDecimals,
     "0.00~400.00"},
    {11, 59, [](const RangeInputs& in) { return in.firmware < 1.421f; }, 0.009999, false, 2.500001, false, 2,
     "0.01~2.50"},
    // From 1.421 the drive takes 0.00 as well.
    {11, 59, [](const RangeInputs&) { return true; }, -0.000001, false, 2.500001, false, 2, "0.01~2.50"},
    {11, 62, [](const RangeInputs& in) { return in.firmware < 1.421f; }, -kNone, false, 1.0, true, 0, "0~1"},
    {11, 62, [](const RangeInputs&) { return true; }, -kNone, false, 2.0, true, 0, "0~2"},
    {22, 11, [](const RangeInputs& in) { return !(in.firmware > 1.42f); }, -kNone, false, kNone, false, 1,
     nullptr},
    {22, 11, [](const RangeInputs&) { return true; }, 1.0, true, 20.0, true, 1, "1.0~20.0"},
};

const RangeRule* RuleFor(int group, int number, const RangeInputs& inputs) {
    for (const RangeRule& rule : kRules) {
        if (rule.group == group && rule.number == number && rule.applies(inputs)) return &rule;
    }
    return nullptr;
}

// A NaN fails both comparisons, so a row that reaches this test refuses it even when it has no
// bounds.
bool Inside(const RangeRule& rule, double value) {
    const bool aboveLow = rule.lowInclusive ? value >= rule.low : value > rule.low;
    const bool belowHigh = rule.highInclusive ? value <= rule.high : value < rule.high;
    return aboveLow && belowHigh;
}

// The code is built as group times 100 plus number, so 10-17 is passed on as 1017. Always returns
// 0, which the caller hands straight back as its own result.
int RefuseOutOfRange(DriveSession& session, const RangeRule& rule, RangeCheckControl* control) {
    const std::string message =
        rule.rangeText ? FillText(LoadString(kStrRangeOfVersion),
                                  {FormatParamCode(rule.group * 100 + rule.number), rule.rangeText})
                       : LoadString(kStrOutOfRange);
    if (control) {
        control->SelectForCorrection();
        Ui().ShowMessage(message, MessageKind::Plain);
    } else {
        session.State().lastError = message;
    }
    return 0;
}

}  // namespace

int ValidateParamRange(DriveSession& session, int group, int number, RangeCheckControl* control, float value,
                       std::string& text, std::string& textToWrite) {
    const DriveState& state = session.State();
    const RangeInputs inputs{DriveSession::VariantOf(session.Document()), state.firmware,
                             state.frame.modelCode, state.p0102};
    const RangeRule* rule = RuleFor(group, number, inputs);
    // This exit comes before the range test, so 1-03 on a model code outside both listed spans
    // takes any value.
    if (!rule || rule->decimals == kUnchanged) return 1;
    const double wide = static_cast<double>(value);
    if (!Inside(*rule, wide)) return RefuseOutOfRange(session, *rule, control);
    // With 01-02 at 3000 a frequency keeps two decimals; at 3001 it keeps one.
    const int decimals = rule->decimals == kFrequencyDecimals ? (state.p0102 > 3000 ? 1 : 2) : rule->decimals;
    // Both texts change only after the test has passed, so a refusal leaves what the user typed.
    textToWrite = FormatDouble(wide, decimals);
    text = textToWrite;
    return 1;
}

}  // namespace q730

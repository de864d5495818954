/*
 * Judges a group's gathered values before a transmit and shows a warning for the first one that
 * rules it out. RunGates takes the drive's variant, firmware and control mode once, skips the
 * gates whose condition does not hold for them, and tests the rest against the gathered text.
 * HasWritePlanForMode is a separate check of the group's transfer against the session's control
 * mode.
 */
#include "q730/pages/transmit_gates.h"

#include <optional>

#include "q730/link/drive_session.h"
#include "q730/link/transfer_engine.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace q730 {

int64_t Scaled(const std::string& text, int decimals) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    return number ? ScaleAndTruncate(*number, decimals).value_or(0) : 0;
}

namespace {

bool Refuse(int message, int code, const std::string& argument) {
    Ui().ShowMessage(FillText(LoadString(message), {FormatParamCode(code), argument}), MessageKind::Warning);
    return false;
}

// The first code field (code + a to code + b) that names a parameter the drive does not offer.
bool PassAvailability(GroupCall& call, const TransmitGate& gate) {
    // Both ends are included: a = 0 and b = 2 check the fields code, code + 1 and code + 2, while
    // b below a checks nothing.
    for (int n = gate.a; n <= gate.b; ++n) {
        const std::string& text = call.TextOf(gate.code + n);
        if (!call.drive.IsParamAvailable(ParseParamCode(text)))
            return Refuse(gate.message, gate.code + n, text);
    }
    return true;
}

// True refuses the transmit, so Within rejects the values from a to b, while TenthsOutside rejects
// those beyond its bounds and lets the bounds themselves pass.
bool Fails(const TransmitGate& gate, const std::string& text) {
    const int value = AtoiLike(text);
    switch (gate.test) {
        case GateTest::Equals:
            return value == gate.a;
        case GateTest::Above:
            return value > gate.a;
        case GateTest::Below:
            return value < gate.a;
        case GateTest::Within:
            return value >= gate.a && value <= gate.b;
        case GateTest::TenthsBelow:
            return Scaled(text, 1) < gate.a;
        case GateTest::TenthsOutside:
            return Scaled(text, 1) < gate.a || Scaled(text, 1) > gate.b;
        case GateTest::TenthsAbove:
            return Scaled(text, 1) > gate.a;
        case GateTest::HundredthsAbove:
            return Scaled(text, 2) > gate.a;
        case GateTest::HundredthsBelow:
            return Scaled(text, 2) < gate.a;
        // RunGates decides these two itself, so a gate that got past its checks there must not be
        // refused here.
        case GateTest::SameText:
        case GateTest::Unavailable:
            return false;
    }
    return false;
}

}  // namespace

bool RunGates(GroupCall& call, std::span<const TransmitGate> gates) {
    const PageFacts facts = call.Facts();
    TransferContext context;
    context.variant = facts.variant;
    context.firmware = facts.firmware;
    context.controlMode = Q730DriveOf(call.drive).Session().State().controlMode;
    for (const TransmitGate& gate : gates) {
        if (gate.when && !gate.when(context)) continue;
        const std::string& text = call.TextOf(gate.code);
        if (gate.test == GateTest::Unavailable && !PassAvailability(call, gate)) return false;
        if (gate.test == GateTest::SameText && text == call.TextOf(gate.otherCode))
            return Refuse(gate.message, gate.code, FormatParamCode(gate.otherCode));
        // The message quotes the gate's own range text when it has one, otherwise the value that
        // failed.
        if (Fails(gate, text)) return Refuse(gate.message, gate.code, gate.rangeText ? gate.rangeText : text);
    }
    return true;
}

bool HasWritePlanForMode(GroupCall& call, const GroupTransfer& transfer) {
    const int mode = Q730DriveOf(call.drive).Session().State().controlMode;
    if (WritePlanFor(transfer, mode)) return true;
    // Group 5 is shown as 05, group 12 as 12.
    const std::string group = (transfer.group < 10 ? "0" : "") + std::to_string(transfer.group);
    Ui().ShowMessage(FillText(LoadString(kStrGroupNotInMode), {group, std::to_string(mode)}),
                     MessageKind::Warning);
    return false;
}

}  // namespace q730

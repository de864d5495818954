// Transfer tables of groups 14 and 15 (PLC values, read only), 16 (keypad
// and clock), 17 (motor auto-tuning) and 18 (slip compensation).
#include <string>
#include <vector>

#include "q730/link/drive_session.h"
#include "portwire/framing.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"

namespace q730 {

using namespace forms;

namespace {


// ---- Groups 14 and 15 ----

constexpr ReadStep kRead14[] = {
    {Always, 0x0E00, 24, 0, Dec},
    {Always, 0x0E18, 24, 24, Dec},
};

constexpr ReadStep kRead15[] = {
    {Always, 0x0F00, 32, 0, Dec},
    {Always, 0x0F20, 1, 32, Dec},
};

// ---- Group 16 ----

// 16-06 exists on drives below 1.35 (variant 0) or 0.06 (variant 1) only.
constexpr Gate k1606Gate = Either<V0Below<1350>, V1Below<60>>;

constexpr ReadStep kRead16[] = {
    {Always, 0x1000, 6, 0, Dec},
    {k1606Gate, 0x1006, 1, 6, Dec},
    {Always,
     0x1007,
     13,
     7,
     Dec,
     {{11, 11, DateForm}, {12, 12, TimeForm}, {14, 15, TimeForm}, {18, 19, TimeForm}}},
    {Always,
     0x1014,
     18,
     20,
     Dec,
     {{22, 23, TimeForm}, {26, 27, TimeForm}, {31, 31, TimeForm}, {37, 37, Digits}}},
};

// The callers turn the date, time and digit texts into their numbers first.
constexpr WriteStep kWrite16[] = {
    {Always, 0x1000, 6, 0, Int},
    {k1606Gate, 0x1006, 1, 6, Int},
    {Always, 0x1007, 13, 7, Int},
    {Always, 0x1014, 18, 20, Int},
};
constexpr WritePlan kWritePlan16{.steps = kWrite16};

// ---- Group 17 ----

constexpr Gate k1712Gate = Either<V0Above<1130>, IsV1>;

constexpr ReadStep kRead17[] = {
    {Always, 0x1100, 7, 0, Dec, {{1, 1, X001}, {2, 4, X01}}},
    // 17-09's register is read but its text is made from group 02 (finish).
    {Always, 0x1108, 4, 7, Dec},
    {k1712Gate, 0x110C, 2, 11, X01, {{12, 12, X001}}},
    {V0AtLeast<1404>, 0x110E, 1, 13, Dec},
};

const std::string& TextAt(const ReadTexts& texts, int position) {
    static const std::string kNoText;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->first == position) return it->second;
    }
    return kNoText;
}

// The decimal value of a read value of group 02 (0 when it is none).
double Group02ReadNumber(const DriveSession& session, size_t position) {
    const std::vector<ParamGroup>* groups = session.ReadGroups();
    if (!groups || groups->size() <= 2 || (*groups)[2].entries.size() <= position) return 0.0;
    return LeadingNumber((*groups)[2].entries[position].readValue);
}

// 17-09 shows 02-01 x 02-09 x 0.01 of the read values that the read of group 02
// has just stored. When 17-02 reads 0.1 the tuning values are not valid, and
// 17-01 to 17-06 and 17-08 show the motor's group 02 values instead.
bool FinishGroup17(DriveSession& session, int station, const TransferContext&, ReadTexts& texts) {
    texts.emplace_back(8,
                       FormatDouble(Group02ReadNumber(session, 1) * Group02ReadNumber(session, 7) * 0.01, 2));
    if (TextAt(texts, 2) != "0.1") return true;
    std::vector<std::string> motor;
    if (!ReadGroup02Texts(session, station, motor)) return false;
    // t0 to t6 go to 17-02, 17-05, 17-03, 17-01, 17-04, 17-06 and 17-08.
    const int positions[] = {2, 5, 3, 1, 4, 6, 7};
    for (size_t t = 0; t < motor.size(); ++t) texts.emplace_back(positions[t], motor[t]);
    return true;
}

constexpr WriteStep k17Motor = {Always, 0x1100, 7, 0, Int, {{1, 1, X100Plus}, {2, 4, X10}}};
constexpr WriteStep k1714 = {V0AtLeast<1404>, 0x110E, 1, 13, Int};

constexpr WriteStep kWrite17Ctrl0[] = {
    k17Motor,
    {Always, 0x1108, 1, 7, Int},
    k1714,
};

constexpr WriteStep kWrite17Ctrl2[] = {
    k17Motor,
    {Always, 0x1108, 2, 7, Int, {{8, 8, X100Plus}}},
    {k1712Gate, 0x110C, 2, 11, X10Plus0001, {{12, 12, X100Plus}}},
    k1714,
};

constexpr WritePlan kWritePlan17Ctrl0{.steps = kWrite17Ctrl0};
constexpr WritePlan kWritePlan17Ctrl2{.steps = kWrite17Ctrl2};

// ---- Group 18 ----

// 18-01 is a signed number of hundredths (-1.00 to 1.00).
constexpr ReadStep kRead18[] = {
    {Always, 0x1200, 7, 0, Dec, {{0, 0, X001}, {1, 1, SignedX001}, {3, 3, X01}, {6, 6, X001}}},
};

constexpr WriteStep kWrite18Ctrl0[] = {
    {Always, 0x1200, 5, 0, Int, {{0, 0, X100Plus}, {1, 1, SignedX100Plus}, {3, 3, X10}}},
};

constexpr WriteStep kWrite18Ctrl2[] = {
    {Always, 0x1200, 2, 0, X100Plus, {{1, 1, SignedX100Plus}}},
    {Always, 0x1205, 2, 5, Int, {{6, 6, X100Plus}}},
};

constexpr WritePlan kWritePlan18Ctrl0{.steps = kWrite18Ctrl0};
constexpr WritePlan kWritePlan18Ctrl2{.steps = kWrite18Ctrl2};

struct Group02Request {
    uint16_t firstRegister;
    uint16_t count;
    ReadForm forms[5];
};

// 02-01; 02-03 to 02-07; 02-19.
constexpr Group02Request kGroup02Requests[] = {
    {0x0201, 1, {X01}},
    {0x0203, 5, {Dec, X01, X001, X01, Dec}},
    {0x0213, 1, {Dec}},
};

}  // namespace

bool ReadGroup02Texts(DriveSession& session, int station, std::vector<std::string>& texts) {
    const TransferContext context = ContextFor(session, session.ReadVariant());
    for (const Group02Request& request : kGroup02Requests) {
        uint16_t values[5] = {};
        uint8_t reply[5 + 2 * 5];
        const int kind = session.ExchangeRead(station, request.firstRegister, {values, request.count}, reply);
        if (!session.CheckReply(kind, reply[1], kFnReadRegisters)) return false;
        for (size_t i = 0; i < request.count; ++i) texts.push_back(request.forms[i].text(values[i], context));
    }
    return true;
}

const GroupTransfer& Group14Transfer() {
    static constexpr GroupTransfer transfer{.group = 14, .read = {false, kRead14}};
    return transfer;
}

const GroupTransfer& Group15Transfer() {
    static constexpr GroupTransfer transfer{.group = 15, .read = {false, kRead15}};
    return transfer;
}

const GroupTransfer& Group16Transfer() {
    static constexpr GroupTransfer transfer{.group = 16, .read = {false, kRead16}, .always = &kWritePlan16};
    return transfer;
}

const GroupTransfer& Group17Transfer() {
    static constexpr GroupTransfer transfer{.group = 17,
                                            .read = {.steps = kRead17, .finish = FinishGroup17},
                                            .mode0 = &kWritePlan17Ctrl0,
                                            .mode2 = &kWritePlan17Ctrl2};
    return transfer;
}

const GroupTransfer& Group18Transfer() {
    static constexpr GroupTransfer transfer{
        .group = 18, .read = {false, kRead18}, .mode0 = &kWritePlan18Ctrl0, .mode2 = &kWritePlan18Ctrl2};
    return transfer;
}

}  // namespace q730

// The Q730's Read from Drive and Write all on a clean line whose replies begin
// as their requests, and on lines whose echo comes and goes: the project's
// values, the drive's registers afterwards and the messages shown judge them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/link/read_all.h"
#include "q730/link/write_all.h"
#include "shared/link/write_fate.h"
#include "shared/base/string_table.h"
#include "support/echoing_line.h"

namespace {

struct ReadShape {
    uint16_t first;
    uint16_t count;
};

// The reads of a request list ("R 0C24 6") whose replies can begin byte for
// byte as their requests.
std::vector<ReadShape> ReadsThatCanBeginAsTheirRequest(const std::vector<std::string>& requests) {
    std::vector<ReadShape> shapes;
    for (const std::string& request : requests) {
        unsigned first = 0;
        unsigned count = 0;
        if (std::sscanf(request.c_str(), "R %x %u", &first, &count) != 2) continue;
        if (!ValuesEchoingTheirRead(1, static_cast<uint16_t>(first), static_cast<uint16_t>(count)).empty())
            shapes.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(count)});
    }
    return shapes;
}

std::vector<std::string> TextsRead(LinkedDrive& link) {
    std::vector<std::string> texts;
    for (const ParamGroup& group : link.document->Groups()) {
        for (const ParamEntry& entry : group.entries) texts.push_back(entry.code + "=" + entry.readValue);
    }
    return texts;
}

// A drive whose 01-00 and 00-01 differ from the project's, so that a write
// all that reaches it changes them.
constexpr uint16_t kBeforeWrite = 0x1234;

// A write of one register whose echo stopped waits out the time-out before a
// read tells it: a drive on this machine answers well within this one.
constexpr uint32_t kEchoStoppedTimeoutMs = 1000;

void MarkBeforeWrite(LinkedDrive& link) {
    link.sim.SetRegister(0x0100, kBeforeWrite);
    link.sim.SetRegister(0x0001, kBeforeWrite);
}

// Write all goes through and says so, and the drive holds 01-00 and 00-01
// as written (MarkBeforeWrite marked them).
void ExpectWriteAllWhole(LinkedDrive& link) {
    link.ui.messages.clear();
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    ASSERT_FALSE(link.ui.messages.empty());
    EXPECT_EQ(link.ui.messages.front(), LoadString(kStrWritten));
    EXPECT_NE(link.sim.GetRegister(0x0100), kBeforeWrite);
    EXPECT_NE(link.sim.GetRegister(0x0001), kBeforeWrite);
}

// Whether the drive comes to hold a value other than `before` in `reg`. A
// write of one register told from its echo (the line was clean the exchange
// before) is done as the drive receives it: the value is in the drive a
// moment after the command has ended.
bool ComesToChange(drivesim::DriveSim& sim, uint16_t reg, uint16_t before) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyPatienceMs);
    while (sim.GetRegister(reg) == before) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class Q730EchoLine : public ::testing::TestWithParam<bool> {};

// Reads whose register's high byte is twice their count, the drive holding
// values that make each reply begin byte for byte as its request: Read from
// Drive takes the values a station whose replies do not so begin gives, and
// Write all after it writes 01-00 and 00-01.
TEST_P(Q730EchoLine, RepliesThatBeginAsTheirRequestsAreRead) {
    LinkedDrive link({.firmware = 1.51f, .pty = GetParam(), .stations = {1, 2}});
    ASSERT_TRUE(ReadFromDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    const std::vector<ReadShape> shapes = ReadsThatCanBeginAsTheirRequest(link.Requests());
    ASSERT_EQ(shapes.size(), 3u) << "08-00 x 4, 10-23 x 5, 12-36 x 6";
    for (const ReadShape& shape : shapes)
        link.sim.SetRegisters(shape.first, ValuesEchoingTheirRead(1, shape.first, shape.count));
    // Station 2's requests carry other CRCs: its replies begin otherwise.
    ASSERT_TRUE(ReadFromDrive(link.session, link.transfer, {.station = 2})) << link.state.lastError;
    const std::vector<std::string> station2 = TextsRead(link);
    link.ui.messages.clear();

    ASSERT_TRUE(ReadFromDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadCompleted)});
    EXPECT_EQ(TextsRead(link), station2);
    EXPECT_EQ(link.transport.UnrequestedInput(), 0u);

    MarkBeforeWrite(link);
    ExpectWriteAllWhole(link);
}

// A line that hears every n-th request back: Write all writes everything and
// says so.
TEST_P(Q730EchoLine, WriteAllOnALineThatEchoesNowAndThen) {
    for (int every : {2, 3, 5, 33}) {
        SCOPED_TRACE(every);
        LinkedDrive link({.firmware = 1.51f, .pty = GetParam()});
        link.transport.SetReplyTimeout(kEchoStoppedTimeoutMs);
        MarkBeforeWrite(link);
        link.sim.EchoRequestsWhen(EchoEvery(every));
        ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
        ASSERT_FALSE(link.ui.messages.empty());
        EXPECT_EQ(link.ui.messages.front(), LoadString(kStrWritten));
        EXPECT_TRUE(ComesToChange(link.sim, 0x0100, kBeforeWrite));
        EXPECT_TRUE(ComesToChange(link.sim, 0x0001, kBeforeWrite));
    }
}

// The line's echo first appears at 13-06, which the drive refuses: the
// refusal comes behind the write heard back, which the link took for its
// reply. Write all names 13-06 as not gone through, never "The write is
// complete.", and writes nothing after it.
TEST_P(Q730EchoLine, ALockRefusedBehindTheFirstEchoIsNamed) {
    LinkedDrive link({.firmware = 1.51f, .pty = GetParam()});
    link.transport.SetReplyTimeout(kEchoStoppedTimeoutMs);
    MarkBeforeWrite(link);
    link.sim.SetRegister(0x0D06, 7);
    link.sim.SetReadOnly(0x0D06);
    const auto isLock = [](const std::vector<uint8_t>& request) { return RequestText(request) == "S 0D06"; };
    link.sim.EchoRequestsWhen(EchoChangingAt(isLock, true));
    // The refusal comes well behind the write heard back, as the link has
    // taken that for the reply and gone on.
    link.sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 100, .when = isLock});
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    ASSERT_EQ(link.ui.messages.size(), 1u) << link.ui.messages.back();
    EXPECT_EQ(
        link.ui.messages[0].rfind("Station 1: writing parameter 13-06 did not go through. Address Error ", 0),
        0u)
        << link.ui.messages[0];
    EXPECT_EQ(link.sim.GetRegister(0x0D06), 7);
    EXPECT_EQ(link.sim.GetRegister(0x0001), kBeforeWrite) << "nothing is written after the refused lock";
    EXPECT_EQ(link.transport.UnrequestedInput(), 0u) << "the refusal is no input nobody asked for";
}

// What a stopped Write all's message names as written before it stopped.
std::string WrittenBefore(const std::string& message) {
    const std::string head = "Written before it stopped: ";
    const size_t at = message.find(head);
    if (at == std::string::npos) return {};
    return message.substr(at + head.size(), message.find(". ", at) - at - head.size());
}

struct LateRefusal {
    const char* name;
    uint16_t reg;
    const char* request;
    const char* code;
    const char* firstWritten;  // the first code the message names as written, or "" for none
};

void PrintTo(const LateRefusal& c, std::ostream* out) {
    *out << c.name;
}

class Q730LateRefusal : public ::testing::TestWithParam<LateRefusal> {};

// A write of one register refused behind its echo stops the Write all that
// sent it as soon as the exchanges after it find the refusal: its message
// names the parameter the drive refused, what went in before (never the
// refused one) and that the rest was not written; the drive keeps its value
// and 00-01 is not written. Nothing of it is left to the next Write all, on
// a clean line, which writes everything.
TEST_P(Q730LateRefusal, StopsItsWriteAllAndNoOther) {
    const LateRefusal& c = GetParam();
    LinkedDrive link({.firmware = 1.51f});
    MarkBeforeWrite(link);
    link.sim.SetRegister(0x0D06, 7);
    RefuseBehindItsEcho(link, c.reg, c.request);
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    ASSERT_EQ(link.ui.messages.size(), 1u);
    const std::string& message = link.ui.messages[0];
    EXPECT_EQ(message.rfind(std::string("Station 1: writing parameter ") + c.code +
                                " did not go through. Address Error \n",
                            0),
              0u)
        << message;
    const std::string written = WrittenBefore(message);
    EXPECT_EQ(written.rfind(c.firstWritten, 0), 0u) << message;
    EXPECT_EQ(written.find(c.code), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with(LoadString(kStrRestNotWritten))) << message;
    EXPECT_EQ(link.sim.GetRegister(c.reg), c.reg == 0x0D06 ? 7 : kBeforeWrite);
    EXPECT_EQ(link.sim.GetRegister(0x0001), kBeforeWrite) << "nothing is written after the refusal";
    const std::vector<std::string> requests = link.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), c.request), 1) << "not written again";

    link.sim.EchoRequests(false);
    link.sim.ClearFaults();
    link.sim.SetReadOnly(c.reg, false);
    ExpectWriteAllWhole(link);
}

INSTANTIATE_TEST_SUITE_P(Cases, Q730LateRefusal,
                         ::testing::Values(LateRefusal{"TheCurve", 0x0100, "S 0100", "01-00", "00-00"},
                                           LateRefusal{"TheLock", 0x0D06, "S 0D06", "13-06", "01-00"}),
                         CaseName());

// A write of one register outside Write all (a page's row, the PLC's
// password) refused behind its echo, the refusal coming once that write's
// command has ended: the Write all after it, on a clean line, writes
// everything and says so.
TEST(Q730RefusalOfAnotherCommand, DecidesNothingOfWriteAll) {
    LinkedDrive link({.firmware = 1.51f});
    MarkBeforeWrite(link);
    RefuseBehindItsEcho(link, 0x2000, "S 2000");
    link.session.WriteRegisterChecked(1, 0x2000, 5);
    ASSERT_TRUE(link.sim.WaitForWrites(2, kReplyPatienceMs)) << "the refusal went out";
    link.sim.EchoRequests(false);
    ExpectWriteAllWhole(link);
}

INSTANTIATE_TEST_SUITE_P(Links, Q730EchoLine, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

struct EchoChange {
    const char* name;
    const char* at;                     // the request at which the line starts or stops echoing
    bool echoFromThere;                 // starts there, else stops there
    const char* refused;                // a request the drive refuses with exception 2, or ""
    std::vector<std::string> messages;  // empty: the write is complete
};

void PrintTo(const EchoChange& c, std::ostream* out) {
    *out << c.name;
}

class Q730EchoChange : public ::testing::TestWithParam<EchoChange> {};

// Echo that starts or stops in the middle of Write all: a write of one
// register is done when the drive took it and refused when it refused it.
TEST_P(Q730EchoChange, WriteAllIsJudgedByTheDrive) {
    const EchoChange& c = GetParam();
    const DriveSetup setup{.firmware = 1.51f};
    std::vector<std::string> whole;
    {
        LinkedDrive reference(setup);
        ASSERT_TRUE(WriteToDrive(reference.session, reference.transfer, {.station = 1}));
        whole = reference.Requests();
    }
    LinkedDrive link(setup);
    link.transport.SetReplyTimeout(kEchoStoppedTimeoutMs);
    MarkBeforeWrite(link);
    const std::string at = c.at;
    const std::string refused = c.refused;
    link.sim.EchoRequestsWhen(EchoChangingAt(
        [at](const std::vector<uint8_t>& request) { return RequestText(request) == at; }, c.echoFromThere));
    if (!refused.empty()) {
        const auto index = std::find(whole.begin(), whole.end(), refused) - whole.begin();
        ASSERT_LT(static_cast<size_t>(index), whole.size());
        link.sim.InjectFault(
            {.kind = drivesim::FaultKind::Exception, .exceptionCode = 2, .skip = static_cast<int>(index)});
    }
    const bool written = WriteToDrive(link.session, link.transfer, {.station = 1});
    EXPECT_EQ(written, c.messages.empty()) << link.state.lastError;
    if (c.messages.empty()) {
        ASSERT_FALSE(link.ui.messages.empty());
        EXPECT_EQ(link.ui.messages.front(), LoadString(kStrWritten));
        EXPECT_TRUE(ComesToChange(link.sim, 0x0100, kBeforeWrite));
        EXPECT_TRUE(ComesToChange(link.sim, 0x0001, kBeforeWrite));
    } else {
        EXPECT_EQ(link.ui.messages, c.messages);
        EXPECT_EQ(link.sim.GetRegister(0x0100) == kBeforeWrite, refused == "S 0100");
        EXPECT_EQ(link.sim.GetRegister(0x0001), kBeforeWrite);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Q730EchoChange,
    ::testing::Values(
        // The closing read before 01-00 shows the echo; the drive's refusal
        // comes behind 01-00's echo, which is byte for byte its reply.
        EchoChange{"BeginsBeforeTheCurve", "R 2520 2", true, "", {}},
        EchoChange{"BeginsBeforeACurveTheDriveRefuses",
                   "R 2520 2",
                   true,
                   "S 0100",
                   {"Station 1: writing parameter 01-00 did not go through. Address Error "}},
        EchoChange{"BeginsBefore0001", "R 0002 2", true, "", {}},
        EchoChange{
            "BeginsBeforeA0001TheDriveRefuses",
            "R 0002 2",
            true,
            "S 0001",
            {"The parameter are writed successfu except for00-01.\t\nStation 1: writing parameter 00-01 did "
             "not go through. Address Error "}},
        // The echo stops at a write of one register: its reply, taken first
        // for its echo, is told by a read once the time-out has passed.
        EchoChange{"StopsAtTheCurve", "S 0100", false, "", {}},
        EchoChange{"StopsAt0001", "S 0001", false, "", {}},
        EchoChange{"StopsAtACurveTheDriveRefuses",
                   "S 0100",
                   false,
                   "S 0100",
                   {"Station 1: writing parameter 01-00 did not go through. Address Error "}},
        EchoChange{"StopsAtAGroupWrite", "W 0A00 8", false, "", {}}),
    CaseName());

// A refusal of a write of one register that comes behind that write heard
// back, where the line has echoed since the link opened but was clean at the
// exchange before: station 19's drive refuses 01-00 or 00-01.
struct RefusedBehindItsEcho {
    const char* name;
    uint16_t reg;
    const char* request;                // the write, as RequestText names it
    std::vector<std::string> messages;  // what Write all says
};

void PrintTo(const RefusedBehindItsEcho& c, std::ostream* out) {
    *out << c.name;
}

class Q730RefusedBehindItsEcho : public ::testing::TestWithParam<RefusedBehindItsEcho> {};

// The line hears back Write all's first request, then none, then the very
// write the drive refuses: Write all says it did not go through, the drive
// keeps its value, and the refusal is no input nobody asked for.
TEST_P(Q730RefusedBehindItsEcho, IsNeverToldDone) {
    const RefusedBehindItsEcho& c = GetParam();
    LinkedDrive link({.firmware = 1.51f, .stations = {1, 19}});
    link.transport.SetReplyTimeout(kEchoStoppedTimeoutMs);
    MarkBeforeWrite(link);
    link.sim.SetReadOnly(c.reg);
    link.sim.EchoRequestsWhen(
        [at = std::string(c.request), first = true](const std::vector<uint8_t>& request) mutable {
            const bool heard = first || RequestText(request) == at;
            first = false;
            return heard;
        });
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 19}));
    EXPECT_EQ(link.ui.messages, c.messages);
    EXPECT_EQ(link.sim.GetRegister(c.reg, 19), kBeforeWrite);
    EXPECT_EQ(link.transport.UnrequestedInput(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Q730RefusedBehindItsEcho,
    ::testing::Values(RefusedBehindItsEcho{"TheCurve",
                                           0x0100,
                                           "S 0100",
                                           {"Station 19: writing parameter 01-00 did not go through. Address "
                                            "Error "}},
                      RefusedBehindItsEcho{"The0001",
                                           0x0001,
                                           "S 0001",
                                           {"The parameter are writed successfu except for00-01.\t\n"
                                            "Station 19: writing parameter 00-01 did not go "
                                            "through. Address Error "}}),
    CaseName());

// A drive that answers every request 100 ms late, on a line that never
// echoed until Write all's last write, 00-01, which the drive refuses: the
// frame heard back came far sooner than the drive ever answers, so the write
// is read back at once, and the refusal that comes ahead of that read's
// reply is told.
TEST(Q730RefusedBehindItsEcho, OnASlowLineThatNeverEchoedBefore) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetReplyDelay(std::chrono::milliseconds(100));
    MarkBeforeWrite(link);
    link.sim.SetReadOnly(0x0001);
    link.sim.EchoRequestsWhen(
        [](const std::vector<uint8_t>& request) { return RequestText(request) == "S 0001"; });
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    EXPECT_EQ(link.ui.messages,
              (std::vector<std::string>{"The parameter are writed successfu except for00-01.\t\n"
                                        "Station 1: writing parameter 00-01 did not go "
                                        "through. Address Error "}));
    EXPECT_EQ(link.sim.GetRegister(0x0001), kBeforeWrite);
    EXPECT_NE(link.sim.GetRegister(0x0100), kBeforeWrite);
    EXPECT_EQ(link.transport.UnrequestedInput(), 0u);
}

}  // namespace

// Faults as a master sees them on the wire, over both lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using drivesim::Fault;
using drivesim::FaultKind;
using wire::Bytes;
using wire::Transport;
using namespace std::chrono_literals;

constexpr uint16_t kFaultedAddress = 0x0105;
// All four bytes differ, so swapped bytes or registers would show in a comparison. The values fill
// 0x0105 and 0x0106.
const std::vector<uint16_t> kValues{0x1234, 0xABCD};

// A drive on one line with known values at kFaultedAddress and a raw client on it.
class FaultFixture {
protected:
    // Call this first in a test: m_client is null until then, and Read uses it unchecked. The
    // registers are filled before the line opens, so no request can see the old values.
    void Open(Transport transport) {
        m_drive.SetRegisters(kFaultedAddress, kValues);
        m_client = wire::StartAndConnect(m_drive, transport);
    }
    // The unspoiled reply, built without asking the drive. It has 9 bytes: station, function, byte
    // count 4, four data bytes and two CRC bytes.
    Bytes NormalRead() const { return wire::ReadReply(1, kValues); }
    Bytes Read() { return m_client->Exchange(wire::ReadRequest(1, kFaultedAddress, 2)); }

    // Declared before m_client so that it is destroyed after it: the client lets go of the line
    // while the drive still exists.
    DriveSim m_drive;
    std::unique_ptr<wire::RawClient> m_client;
};

// --- Faults that change the reply's bytes --------------------------------------------------

struct BytesCase {
    std::string name;
    Fault fault;
    // Gets the reply as it should have been and the one that arrived, and makes the assertions
    // itself.
    std::function<void(const Bytes& normal, const Bytes& got)> check;
};

// Takes `head` by value and extends the copy, so the caller's frame stays as it was.
Bytes Cat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The frame without its CRC, starting at byte `from`. The frame needs at least `from` + 2 bytes,
// or the iterators cross; this is why the checks below assert the size first.
Bytes Body(const Bytes& frame, size_t from = 0) {
    return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.end() - 2);
}

Bytes CrcOf(const Bytes& frame) {
    return Bytes(frame.end() - 2, frame.end());
}

const std::vector<BytesCase> kBytesCases = {
    {"BadCrc",
     {.kind = FaultKind::BadCrc},
     [](const Bytes& normal, const Bytes& got) {
         // A failed ASSERT leaves just this lambda, which is enough to keep Body and CrcOf from
         // running on a frame that is too short.
         ASSERT_EQ(got.size(), normal.size());
         EXPECT_EQ(Body(got), Body(normal));
         EXPECT_NE(CrcOf(got), CrcOf(normal));
         EXPECT_FALSE(wire::CrcIsValid(got));
     }},
    {"WrongStationIsNextOne",
     {.kind = FaultKind::WrongStation},
     [](const Bytes& normal, const Bytes& got) {
         ASSERT_EQ(got.size(), normal.size());
         // With no station given, the fault answers as the station after the real one: 1 becomes
         // 2. The CRC fits the changed frame, so a master can notice the fault by the station byte
         // alone.
         EXPECT_EQ(got[0], 2);
         EXPECT_EQ(Body(got, 1), Body(normal, 1));
         EXPECT_TRUE(wire::CrcIsValid(got));
     }},
    {"WrongStationGiven",
     {.kind = FaultKind::WrongStation, .otherStation = 9},
     [](const Bytes& normal, const Bytes& got) {
         ASSERT_EQ(got.size(), normal.size());
         EXPECT_EQ(got[0], 9);
         EXPECT_TRUE(wire::CrcIsValid(got));
     }},
    {"ShortReplyByOne",
     {.kind = FaultKind::ShortReply},
     [](const Bytes& normal, const Bytes& got) { EXPECT_EQ(got, Bytes(normal.begin(), normal.end() - 1)); }},
    {"ShortReplyByFive",
     {.kind = FaultKind::ShortReply, .dropBytes = 5},
     [](const Bytes& normal, const Bytes& got) { EXPECT_EQ(got, Bytes(normal.begin(), normal.end() - 5)); }},
    {"WrongByteCount",
     {.kind = FaultKind::WrongByteCount},
     [](const Bytes& normal, const Bytes& got) {
         ASSERT_EQ(got.size(), normal.size());
         // The count drops from 4 to 3 while all four data bytes still follow. As the CRC is
         // valid, a check of the CRC alone would accept this frame.
         EXPECT_EQ(got[2], normal[2] - 1);
         EXPECT_EQ(Body(got, 3), Body(normal, 3));
         EXPECT_TRUE(wire::CrcIsValid(got));
     }},
    {"TrickleKeepsBytes",
     {.kind = FaultKind::Trickle, .delayMs = 2},
     [](const Bytes& normal, const Bytes& got) { EXPECT_EQ(got, normal); }},
    {"DelayKeepsBytes",
     {.kind = FaultKind::Delay, .delayMs = 20},
     [](const Bytes& normal, const Bytes& got) { EXPECT_EQ(got, normal); }},
    {"TrailingBytesWithTheReply",
     {.kind = FaultKind::TrailingBytes, .trailingBytes = {0x00, 0xFF}},
     [](const Bytes& normal, const Bytes& got) {
         // The extra bytes come after the CRC, so the reply in front of them is complete and
         // valid.
         EXPECT_EQ(got, Cat(normal, {0x00, 0xFF}));
     }},
    {"TrailingBytesAfterTheReply",
     {.kind = FaultKind::TrailingBytes, .delayMs = 3, .trailingBytes = {0xFF}},
     [](const Bytes& normal, const Bytes& got) { EXPECT_EQ(got, Cat(normal, {0xFF})); }},
};

void PrintTo(const BytesCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Runs each case of kBytesCases on both lines: ten cases make twenty tests. A new case needs a
// name of its own made of letters, digits and underscores, because it becomes part of the test
// name.
class FaultBytes : public FaultFixture, public ::testing::TestWithParam<std::tuple<Transport, BytesCase>> {};

TEST_P(FaultBytes, ReplyIsSpoiledAsTheFaultSays) {
    const auto& [transport, testCase] = GetParam();
    Open(transport);
    m_drive.InjectFault(testCase.fault);
    // NormalRead does no I/O, so this line makes a single exchange, the one the fault spoils.
    testCase.check(NormalRead(), Read());
    EXPECT_EQ(Read(), NormalRead()) << "a fault with times = 1 affects one reply only";
}

INSTANTIATE_TEST_SUITE_P(DriveSim, FaultBytes,
                         ::testing::Combine(::testing::Values(Transport::Pty, Transport::Tcp),
                                            ::testing::ValuesIn(kBytesCases)),
                         [](const auto& instance) {
                             return wire::Name(std::get<0>(instance.param)) + "_" +
                                    std::get<1>(instance.param).name;
                         });

// --- Exception replies -------------------------------------------------------------------

struct ExceptionCase {
    uint8_t code;
    // Byte 1 is the function code, which the test and the test name both take from here.
    Bytes request;
};

// The requests alternate between reads, single writes and writes of several registers, so that the
// refusal is seen for functions with and without an effect on the registers.
const std::vector<ExceptionCase> kExceptionCases = {
    {0x01, wire::ReadRequest(1, kFaultedAddress, 2)},           {0x02, wire::WriteRequest(1, kFaultedAddress, 7)},
    {0x03, wire::WriteManyRequest(1, kFaultedAddress, {7, 8})}, {0x04, wire::ReadRequest(1, kFaultedAddress, 1)},
    {0x51, wire::ReadRequest(1, kFaultedAddress, 2)},           {0x52, wire::WriteRequest(1, kFaultedAddress, 7)},
    {0x53, wire::WriteManyRequest(1, kFaultedAddress, {7, 8})}, {0x54, wire::ReadRequest(1, kFaultedAddress, 1)},
};

// The casts make the stream print numbers; a uint8_t would come out as a character.
void PrintTo(const ExceptionCase& testCase, std::ostream* out) {
    *out << "code " << int(testCase.code) << ", function " << int(testCase.request[1]);
}

class FaultException : public FaultFixture,
                       public ::testing::TestWithParam<std::tuple<Transport, ExceptionCase>> {};

TEST_P(FaultException, AnswersFunctionWithHighBitAndCode) {
    const auto& [transport, testCase] = GetParam();
    Open(transport);
    m_drive.InjectFault({.kind = FaultKind::Exception, .exceptionCode = testCase.code});
    const uint8_t function = testCase.request[1];
    // A read, function 0x03, is refused with 0x83, and a single write, 0x06, with 0x86. The whole
    // reply is five bytes: station, function, code and CRC.
    EXPECT_EQ(m_client->Exchange(testCase.request),
              wire::WithCrc({1, static_cast<uint8_t>(function | 0x80), testCase.code}));
    // Read past the line, straight from the drive. For the write cases the register would hold 7
    // if the drive had carried out the request before refusing it.
    EXPECT_EQ(m_drive.GetRegister(kFaultedAddress), kValues[0]) << "a refused write must not land";
}

INSTANTIATE_TEST_SUITE_P(DriveSim, FaultException,
                         ::testing::Combine(::testing::Values(Transport::Pty, Transport::Tcp),
                                            ::testing::ValuesIn(kExceptionCases)),
                         [](const auto& instance) {
                             const ExceptionCase& c = std::get<1>(instance.param);
                             char name[32];
                             // The name starts with an underscore because it is appended to the
                             // transport's. The longest result, such as _Code51_Fn03, has 12
                             // characters and fits the buffer.
                             std::snprintf(name, sizeof name, "_Code%02X_Fn%02X", c.code, c.request[1]);
                             return wire::Name(std::get<0>(instance.param)) + name;
                         });

// --- Faults about time and the connection ------------------------------------------------

class FaultTiming : public FaultFixture, public ::testing::TestWithParam<Transport> {};

TEST_P(FaultTiming, SilenceSendsNothingAndDoesNotApplyTheWrite) {
    Open(GetParam());
    m_drive.InjectFault({.kind = FaultKind::Silence});
    EXPECT_TRUE(m_client->Exchange(wire::WriteRequest(1, kFaultedAddress, 7), 150).empty());
    // A silent drive must behave as if the request had never reached it. If the write were applied
    // and only its reply dropped, this would read 7.
    EXPECT_EQ(m_drive.GetRegister(kFaultedAddress), kValues[0]);
    EXPECT_EQ(Read(), NormalRead());
}

// Times are the drive's own, taken as it wrote: a busy machine may let the
// client read late, and read together what was written apart.
TEST_P(FaultTiming, DelayHoldsTheWholeReplyBack) {
    Open(GetParam());
    m_drive.InjectFault({.kind = FaultKind::Delay, .delayMs = 120});
    EXPECT_EQ(Read(), NormalRead());
    const std::vector<drivesim::LineWrite> writes = m_drive.WriteLog();
    // Must be an ASSERT, since the next line takes the first entry of the log.
    ASSERT_EQ(writes.size(), 1u) << "the whole reply at once";
    // There is a lower bound only: a busy machine may make the reply later, but nothing may make
    // it earlier than the fault's delay.
    EXPECT_GE(writes[0].at - m_drive.RequestLog().at(0).received, 120ms);
}

TEST_P(FaultTiming, TrickleSpreadsTheReplyOverTime) {
    Open(GetParam());
    m_drive.InjectFault({.kind = FaultKind::Trickle, .delayMs = 15});
    ASSERT_EQ(Read(), NormalRead());
    // The log must hold one write for each of the 9 reply bytes, with 15 ms between them.
    wire::ExpectWritesApart(m_drive.WriteLog(), NormalRead().size(), 1, 15ms);
}

TEST_P(FaultTiming, WrongByteCountLeavesAWriteEchoAlone) {
    Open(GetParam());
    m_drive.InjectFault({.kind = FaultKind::WrongByteCount});
    // The answer to a single write repeats the request and has no byte count. Its third byte is
    // the high half of the address, so lowering it as in a read reply would turn 0x0105 into
    // 0x0005.
    const Bytes request = wire::WriteRequest(1, kFaultedAddress, 7);
    EXPECT_EQ(m_client->Exchange(request), request);
}

// A relay's faults: the copy of the affected reply goes out as the next
// request arrives, just ahead of that request's reply; a held reply not before.
TEST_P(FaultTiming, RelayFaultsSendTheReplyAgainAsTheNextRequestArrives) {
    Open(GetParam());
    // The second request reads the two registers behind the faulted ones, 0x0107 and 0x0108, so
    // its reply can be told from the late copy of the first.
    const Bytes other =
        wire::ReadReply(1, {m_drive.GetRegister(kFaultedAddress + 2), m_drive.GetRegister(kFaultedAddress + 3)});
    m_drive.InjectFault({.kind = FaultKind::RepeatReply});
    EXPECT_EQ(Read(), NormalRead());
    // The order matters: the old reply comes first, so a master that takes the first valid frame
    // gets the values of its previous request.
    Bytes both = NormalRead();
    both.insert(both.end(), other.begin(), other.end());
    EXPECT_EQ(m_client->Exchange(wire::ReadRequest(1, kFaultedAddress + 2, 2)), both);

    // Here the first request gets nothing at all, yet the next one brings the same bytes as with
    // RepeatReply.
    m_drive.InjectFault({.kind = FaultKind::HoldUntilNext});
    EXPECT_TRUE(m_client->Exchange(wire::ReadRequest(1, kFaultedAddress, 2), 150).empty());
    EXPECT_EQ(m_client->Exchange(wire::ReadRequest(1, kFaultedAddress + 2, 2)), both);
    EXPECT_EQ(Read(), NormalRead()) << "one copy only";
}

// A line that hears itself: each request comes back ahead of whatever the
// drive answers, an exception, or nothing, and broadcasts too.
TEST_P(FaultTiming, AnEchoingLineSendsEachRequestBackAheadOfItsAnswer) {
    Open(GetParam());
    m_drive.EchoRequests(true);
    const Bytes read = wire::ReadRequest(1, kFaultedAddress, 2);
    EXPECT_EQ(m_client->Exchange(read), Cat(read, NormalRead()));
    const Bytes write = wire::WriteRequest(1, kFaultedAddress, 7);
    // The fault changes the drive's answer and not the echo, which still carries the request
    // unharmed.
    m_drive.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 6});
    EXPECT_EQ(m_client->Exchange(write), Cat(write, wire::WithCrc({1, 0x86, 6})));
    m_drive.InjectFault({.kind = FaultKind::Silence});
    EXPECT_EQ(m_client->Exchange(write), write);
    EXPECT_EQ(m_drive.GetRegister(kFaultedAddress), kValues[0]);
    // Two identical frames: the line's echo, then the drive's own answer, which for a single write
    // equals the request. This write is the first one to land, as the exception and the silence
    // before it left the register alone.
    EXPECT_EQ(m_client->Exchange(write), Cat(write, write));
    EXPECT_EQ(m_drive.GetRegister(kFaultedAddress), 7);
    // Station 0 is the broadcast address: the drive carries out the write without answering, so
    // the echo is all that comes back. The read at the end finds the 8.
    const Bytes broadcast = wire::WriteRequest(0, kFaultedAddress, 8);
    EXPECT_EQ(m_client->Exchange(broadcast), broadcast);
    m_drive.EchoRequests(false);
    EXPECT_EQ(m_client->Exchange(read), wire::ReadReply(1, {8, kValues[1]}));
}

// Another talker: its bytes come at its pace, random ones the same every
// run, for as many times as it talks; none once it was stopped.
TEST_P(FaultTiming, ChatterComesAtItsPaceUntilItStops) {
    Open(GetParam());
    // One exchange first: a TCP client gets the chatter once the drive has
    // taken its connection, which the connect itself does not wait for.
    ASSERT_EQ(Read(), NormalRead());
    // One fixed and two random bytes make 3 bytes a time, 9 over the three times, with the fixed
    // byte at offsets 0, 3 and 6.
    const drivesim::Chatter chatter{.bytes = {0x01}, .randomBytes = 2, .every = 20ms, .times = 3};
    const auto talk = [&] {
        // Clearing the log first keeps the reply to the earlier read, or the previous round, from
        // counting as one of the three writes awaited.
        m_drive.ClearLog();
        m_drive.StartChatter(chatter);
        EXPECT_TRUE(m_drive.WaitForWrites(3, 10000));
        wire::ExpectWritesApart(m_drive.WriteLog(), 3, 3, 20ms);
        return m_client->Collect().bytes;
    };
    const Bytes said = talk();
    ASSERT_EQ(said.size(), 9u);
    EXPECT_EQ(said[0], 0x01);
    EXPECT_EQ(said[3], 0x01);
    EXPECT_EQ(said[6], 0x01);
    // Starting the same chatter again must begin its random sequence afresh, so that a failure
    // seen with it can be repeated.
    EXPECT_EQ(talk(), said) << "the same random bytes";

    m_drive.StartChatter({.bytes = {0x01}, .every = 5ms});
    m_drive.StopChatter();
    // Takes in what was said before the stop took effect. Without it those bytes would look like
    // chatter after the stop, or end up in front of the last reply.
    m_client->Collect();
    const size_t spoken = m_drive.WriteLog().size();
    EXPECT_TRUE(m_client->Receive(150, 30).bytes.empty()) << "the talker stopped";
    // The log is compared as well, because the client's silence alone would not show a write that
    // had not reached it yet.
    EXPECT_EQ(m_drive.WriteLog().size(), spoken);
    EXPECT_EQ(Read(), NormalRead());
}

INSTANTIATE_TEST_SUITE_P(DriveSim, FaultTiming, ::testing::Values(Transport::Pty, Transport::Tcp),
                         [](const auto& instance) { return wire::Name(instance.param); });

TEST(DriveSimFault, DropConnectionClosesTcpAndTheNextClientIsServed) {
    DriveSim drive;
    const uint16_t port = drive.StartTcp();
    auto client = wire::RawClient::ConnectTcp(port);
    drive.InjectFault({.kind = FaultKind::DropConnection});
    // Send and Receive are used separately because the test needs the end-of-file mark, which
    // Exchange does not return.
    client->Send(wire::WriteRequest(1, kFaultedAddress, 7));
    const wire::Received got = client->Receive();
    EXPECT_TRUE(got.endOfFile);
    EXPECT_TRUE(got.bytes.empty());
    EXPECT_EQ(drive.GetRegister(kFaultedAddress), 0) << "the write never reached the drive";

    // The listener has to outlive the dropped connection. The fault was used up by the first
    // request, so the new client gets a normal answer on the same port.
    auto next = wire::RawClient::ConnectTcp(port);
    EXPECT_EQ(next->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)), wire::ReadReply(1, {1}));
}

TEST(DriveSimFault, DropConnectionOnAPtyIsSilence) {
    DriveSim drive;
    auto client = wire::RawClient::OpenPty(drive.StartPty());
    drive.InjectFault({.kind = FaultKind::DropConnection});
    // On a pseudo terminal the request is lost but the line stays, so the same client goes on
    // without opening it again.
    EXPECT_TRUE(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1), 150).empty());
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)), wire::ReadReply(1, {1}));
}

// --- Which replies a fault affects --------------------------------------------------------

// Each request's outcome as one letter: N normal, X exception, C bad CRC, S silence.
char Classify(const Bytes& reply) {
    // The order of the tests counts: an empty reply has no byte 1 to look at, and the exception
    // bit means something only once the CRC has shown the frame to be whole.
    if (reply.empty()) {
        return 'S';
    }
    if (!wire::CrcIsValid(reply)) {
        return 'C';
    }
    return (reply[1] & 0x80) ? 'X' : 'N';
}

struct SequenceCase {
    std::string name;
    std::vector<Fault> faults;
    // Also sets the length of the test: one request is sent per letter.
    std::string outcomes;
};

const Fault kException{.kind = FaultKind::Exception, .exceptionCode = 4};

// In the last case the silence takes request 1. The CRC fault then skips request 2 and spoils 3
// and 4, the exception takes 5, and 6 is normal. A fault's skip thus starts counting when its turn
// comes, not when it is injected; otherwise request 2 would already be spoiled.
const std::vector<SequenceCase> kSequenceCases = {
    {"TimesOneByDefault", {kException}, "XN"},
    {"SkipThenTimes", {{.kind = FaultKind::Exception, .exceptionCode = 4, .skip = 1, .times = 2}}, "NXXN"},
    {"TimesForever", {{.kind = FaultKind::Exception, .exceptionCode = 4, .times = -1}}, "XXXX"},
    {"TimesZeroNeverApplies", {{.kind = FaultKind::Exception, .exceptionCode = 4, .times = 0}}, "NN"},
    {"FaultsTakeTurnsInOrder",
     {{.kind = FaultKind::Silence}, {.kind = FaultKind::BadCrc, .skip = 1, .times = 2}, kException},
     "SNCCXN"},
};

void PrintTo(const SequenceCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FaultSequence : public FaultFixture, public ::testing::TestWithParam<SequenceCase> {};

TEST_P(FaultSequence, AffectsTheRightReplies) {
    Open(Transport::Tcp);
    // All faults are queued before the first request, so their order in the list is the order in
    // which they act.
    for (const Fault& fault : GetParam().faults) {
        m_drive.InjectFault(fault);
    }
    std::string outcomes;
    for (size_t i = 0; i < GetParam().outcomes.size(); ++i) {
        outcomes += Classify(m_client->Exchange(wire::ReadRequest(1, kFaultedAddress, 2), 250));
    }
    EXPECT_EQ(outcomes, GetParam().outcomes);
}

INSTANTIATE_TEST_SUITE_P(DriveSim, FaultSequence, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& instance) { return instance.param.name; });

// A fault that picks its requests (here reads of two registers) skips and
// affects only those; the others are answered normally meanwhile.
TEST(DriveSimFault, AFaultWithWhenCountsOnlyTheRequestsItPicks) {
    DriveSim drive;
    auto client = wire::StartAndConnect(drive, Transport::Tcp);
    Fault fault = kException;
    fault.skip = 1;
    // A read request has 8 bytes: station, function, two of address, two of count and the CRC.
    // Byte 5 is the low half of the count. The size is checked first so that the index is valid
    // for any request.
    fault.when = [](const Bytes& request) { return request.size() == 8 && request[5] == 2; };
    drive.InjectFault(fault);
    std::string outcomes;
    // Requests 2, 4 and 6 are the ones picked. The skip lets 2 pass, 4 gets the exception, and 6
    // is normal because the fault applies once. If every request counted, the exception would
    // already hit request 2.
    for (uint16_t count : {1, 2, 1, 2, 1, 2}) {
        outcomes += Classify(client->Exchange(wire::ReadRequest(1, kFaultedAddress, count), 250));
    }
    EXPECT_EQ(outcomes, "NNNXNN");
}

TEST(DriveSimFault, ClearFaultsDropsPendingOnes) {
    DriveSim drive;
    auto client = wire::StartAndConnect(drive, Transport::Tcp);
    drive.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 4, .times = -1});
    // This fault waits behind the endless exception and never gets its turn. Clearing must drop it
    // too, or the first read afterwards would be classified S.
    drive.InjectFault({.kind = FaultKind::Silence});
    EXPECT_EQ(Classify(client->Exchange(wire::ReadRequest(1, kFaultedAddress, 1))), 'X');
    drive.ClearFaults();
    EXPECT_EQ(Classify(client->Exchange(wire::ReadRequest(1, kFaultedAddress, 1))), 'N');
    EXPECT_EQ(Classify(client->Exchange(wire::ReadRequest(1, kFaultedAddress, 1))), 'N');
}

// Requests the drive does not answer anyway leave a pending fault for the next one.
TEST(DriveSimFault, OnlyAnsweredRequestsUseUpAFault) {
    drivesim::Options options;
    options.stations = {1, 2};
    DriveSim drive(options);
    auto client = wire::StartAndConnect(drive, Transport::Tcp);
    drive.InjectFault(kException);
    Bytes garbled = wire::ReadRequest(1, kFaultedAddress, 1);
    // Flipping bits of the last byte changes the CRC whatever its value, while the rest of the
    // request stays well formed.
    garbled.back() ^= 0x55;
    EXPECT_TRUE(client->Exchange(garbled, 100).empty()) << "a request with a bad CRC is ignored";
    EXPECT_TRUE(client->Exchange(wire::ReadRequest(5, kFaultedAddress, 1), 100).empty());
    // A broadcast is carried out but not answered, so it must not use up the fault either.
    EXPECT_TRUE(client->Exchange(wire::WriteRequest(0, kFaultedAddress, 7), 100).empty());
    // The fault was injected without naming a station, and it meets station 2 because that is the
    // first request with an answer to spoil.
    EXPECT_EQ(Classify(client->Exchange(wire::ReadRequest(2, kFaultedAddress, 1))), 'X');
}

}  // namespace

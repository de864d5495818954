#include "portwire/framing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "line_cases.h"

namespace {

TEST(ModbusCrc, KnownFramesAndEmptyInput) {
    const uint8_t read0102[] = {0x01, 0x03, 0x01, 0x02, 0x00, 0x01};
    EXPECT_EQ(ModbusCrc16(6, read0102), 0x3624);  // sent as 24 36
    EXPECT_EQ(ModbusCrc16(0, nullptr), 0xFFFF);
    const uint8_t ffff[] = {0xFF, 0xFF};
    EXPECT_TRUE(FrameCrcMatches(ffff, 2));  // CRC of nothing is FFFF, sent FF FF
    EXPECT_FALSE(FrameCrcMatches(ffff, 1));
    EXPECT_FALSE(FrameCrcMatches(ffff, 0));
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ModbusCrc16(9, check), 0x4B37);  // the CRC's published check value
}

// The CRC as the protocol defines it, a bit at a time: every value a byte can
// take, alone and behind another, gives what the definition gives.
TEST(ModbusCrc, EveryByteValueAsTheBitwiseDefinition) {
    const auto bitwise = [](const std::vector<uint8_t>& bytes) {
        uint16_t crc = 0xFFFF;
        for (const uint8_t byte : bytes) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    };
    for (unsigned value = 0; value < 256; ++value) {
        for (const std::vector<uint8_t>& bytes :
             {std::vector<uint8_t>{static_cast<uint8_t>(value)},
              std::vector<uint8_t>{0x11, static_cast<uint8_t>(value), 0x5A}}) {
            EXPECT_EQ(ModbusCrc16(static_cast<uint32_t>(bytes.size()), bytes.data()), bitwise(bytes))
                << "byte " << value;
        }
    }
}

struct ProgressCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint8_t> received;
    size_t expected;
    ReplyProgress::Kind kind;
    size_t length;
    ExchangeReason reason;
    bool lineQuiet = false;
    bool echoDue = false;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ReplyProgressTest, Decides) {
    const auto& c = GetParam();
    const auto p = CheckReplyProgress(c.request.data(), c.request.size(), c.received.data(),
                                      c.received.size(), c.expected, c.lineQuiet, c.echoDue);
    EXPECT_EQ(p.kind, c.kind);
    if (p.kind != ReplyProgress::NeedMore) {
        EXPECT_EQ(p.length, c.length);
    }
    if (p.kind == ReplyProgress::Invalid || p.kind == ReplyProgress::Foreign) {
        EXPECT_EQ(p.reason, c.reason);
    }
}

const std::vector<uint8_t> kRead2 = WithCrc({0x01, 0x03, 0x01, 0x00, 0x00, 0x02});
const std::vector<uint8_t> kRead1At3 = WithCrc({0x03, 0x03, 0x01, 0x00, 0x00, 0x01});
const std::vector<uint8_t> kWrite = WithCrc({0x01, 0x06, 0x01, 0x00, 0x00, 0x0F});
const std::vector<uint8_t> kReadAt0C24 = ReadRequest(1, 0x0C24, 6);
const std::vector<uint8_t> kAsRequest = ReplyBeginningAsRequest(kReadAt0C24, 6);
// Its first seven bytes read as a reply of good CRC holding 0x0100.
const std::vector<uint8_t> kRead1At0201Of19 = ReadRequest(19, 0x0201, 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyProgressTest,
    testing::Values(
        ProgressCase{"Nothing", kRead2, {}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"HalfRead", kRead2, {0x01, 0x03, 0x04, 0x00}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"WholeRead", kRead2, WithCrc({1, 3, 4, 0, 1, 0, 2}), 9, ReplyProgress::Complete, 9, {}},
        ProgressCase{"WholeReadWithTrailingBytes",
                     kRead2,
                     {1, 3, 4, 0, 1, 0, 2, 0, 0, 9, 9},
                     9,
                     ReplyProgress::Complete,
                     9,
                     {}},
        ProgressCase{
            "ExceptionIsCompleteAtFive", kRead2, WithCrc({1, 0x83, 2}), 9, ReplyProgress::Complete, 5, {}},
        ProgressCase{"ExceptionNeedsFive", kRead2, {1, 0x83, 2, 0}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"OtherSizeWaitsForItsFrame", kRead2, {1, 3, 2, 0}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"OtherSizeWithGoodCrcIsSkipped", kRead2, WithCrc({1, 3, 2, 0, 7}), 9,
                     ReplyProgress::Foreign, 7, ExchangeReason::WrongByteCount},
        // A frame of another size whose CRC fails is no frame: noise.
        ProgressCase{"OtherSizeWithBadCrcIsNoise",
                     kRead2,
                     {1, 3, 2, 0, 7, 0, 0},
                     9,
                     ReplyProgress::Foreign,
                     7,
                     ExchangeReason::ForeignReply},
        ProgressCase{"OddByteCountOfOursIsNoise", kRead2, Cat({1, 3, 1}, WithCrc({1, 3, 4, 0, 1, 0, 2})), 9,
                     ReplyProgress::Foreign, 3, ExchangeReason::ForeignReply},
        ProgressCase{"WriteEchoOfAnotherRegisterIsSkipped", kWrite, WithCrc({1, 6, 1, 1, 0, 0xF}), 8,
                     ReplyProgress::Foreign, 8, ExchangeReason::EchoMismatch},
        ProgressCase{"DamagedWriteEchoIsLeftToTheCrcCheck",
                     kWrite,
                     {1, 6, 1, 0, 0, 0xF, 0, 0},
                     8,
                     ReplyProgress::Complete,
                     8,
                     {}},
        ProgressCase{"DamagedEchoOfAnotherRegisterIsNoise",
                     kWrite,
                     {1, 6, 1, 1, 0, 0xF, 0, 0},
                     8,
                     ReplyProgress::Foreign,
                     8,
                     ExchangeReason::ForeignReply},
        ProgressCase{"OtherStationReadFrameIsSkippedWhole", kRead2, WithCrc({2, 3, 2, 0, 0}), 9,
                     ReplyProgress::Foreign, 7, ExchangeReason::ForeignReply},
        // A frame whose CRC fails is not one: its bytes are looked at again
        // for the start of a frame, here in vain to the end (a 0 begins none).
        ProgressCase{"DamagedFrameOfOtherStationIsNotSkippedWhole",
                     kRead2,
                     {2, 3, 2, 0, 0, 0, 0},
                     9,
                     ReplyProgress::Foreign,
                     7,
                     ExchangeReason::ForeignReply},
        ProgressCase{
            "OtherStationNeedsItsWholeFrame", kRead2, {2, 3, 2, 0}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"OtherFunctionWriteEcho", kRead2, kWrite, 9, ReplyProgress::Foreign, 8,
                     ExchangeReason::ForeignReply},
        ProgressCase{"OtherStationException", kWrite, WithCrc({2, 0x86, 2}), 8, ReplyProgress::Foreign, 5,
                     ExchangeReason::ForeignReply},
        ProgressCase{"UnknownFunctionBeginsNoFrame",
                     kWrite,
                     {1, 0x2B, 7},
                     8,
                     ReplyProgress::Foreign,
                     2,
                     ExchangeReason::ForeignReply},
        ProgressCase{"OddByteCountBeginsNoFrame",
                     kRead2,
                     {2, 3, 3, 2, 3, 4},
                     9,
                     ReplyProgress::Foreign,
                     1,
                     ExchangeReason::ForeignReply},
        ProgressCase{"NoSlaveAnswersAsStationZero",
                     kRead2,
                     {0, 2, 3, 4, 0},
                     9,
                     ReplyProgress::Foreign,
                     1,
                     ExchangeReason::ForeignReply},
        // Stray bytes ahead of the reply: only they are dropped.
        ProgressCase{"StrayByteBeforeRead", kRead2, Cat({0}, WithCrc({1, 3, 4, 0, 1, 0, 2})), 9,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        ProgressCase{"StrayBytesBeforeRead", kRead2, Cat({0xFF, 0, 0x7E}, WithCrc({1, 3, 4, 0, 1, 0, 2})), 9,
                     ReplyProgress::Foreign, 3, ExchangeReason::ForeignReply},
        ProgressCase{"PartialForeignFrameBeforeRead", kRead2,
                     Cat({2, 3, 4, 0x11}, WithCrc({1, 3, 4, 0, 1, 0, 2})), 9, ReplyProgress::Foreign, 4,
                     ExchangeReason::ForeignReply},
        ProgressCase{"StrayStationByteBeforeRead", kRead2, Cat({1}, WithCrc({1, 3, 4, 0, 1, 0, 2})), 9,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        ProgressCase{"StrayStationByteBeforeException", kRead2, Cat({1}, WithCrc({1, 0x83, 2})), 9,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        ProgressCase{"StrayByteBeforeException", kRead2, Cat({0}, WithCrc({1, 0x83, 2})), 9,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        ProgressCase{"StrayByteBeforeWriteEcho", kWrite, Cat({0}, kWrite), 8, ReplyProgress::Foreign, 1,
                     ExchangeReason::ForeignReply},
        ProgressCase{"StrayByteBeforeHalfAReply",
                     kRead2,
                     {0, 1, 3, 4, 0, 1},
                     9,
                     ReplyProgress::Foreign,
                     1,
                     ExchangeReason::ForeignReply},
        ProgressCase{"HalfAReplyIsWaitedFor", kRead2, {1, 3, 4, 0, 1}, 9, ReplyProgress::NeedMore, 0, {}},
        // Station 3's read reply behind a stray 3 looks like its reply with a
        // byte count of 3 and a bad CRC.
        ProgressCase{"StrayByteLikeStationAndFunction", kRead1At3, Cat({3}, WithCrc({3, 3, 2, 0, 5})), 7,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        ProgressCase{"WriteEchoComplete", kWrite, kWrite, 8, ReplyProgress::Complete, 8, {}},
        // Eight bytes that are the request and the start of a reply that
        // begins as it: the reply's whole length decides.
        ProgressCase{"ReplyBeginningAsItsRequestWaitsForItsLength",
                     kReadAt0C24,
                     std::vector<uint8_t>(kAsRequest.begin(), kAsRequest.begin() + 8),
                     17,
                     ReplyProgress::NeedMore,
                     0,
                     {}},
        ProgressCase{"ReplyBeginningAsItsRequestIsTheReply",
                     kReadAt0C24,
                     kAsRequest,
                     17,
                     ReplyProgress::Complete,
                     17,
                     {}},
        ProgressCase{"RequestHeardBackAheadOfAReplyBeginningAsIt", kReadAt0C24, Cat(kReadAt0C24, kAsRequest),
                     17, ReplyProgress::Foreign, 8, ExchangeReason::Ok},
        // A request whose first bytes hold a reply of good CRC: while the
        // bytes come as the request, its whole length decides.
        ProgressCase{"RequestHoldingAReplyWaitsForItsLength",
                     kRead1At0201Of19,
                     std::vector<uint8_t>(kRead1At0201Of19.begin(), kRead1At0201Of19.begin() + 7),
                     7,
                     ReplyProgress::NeedMore,
                     0,
                     {}},
        ProgressCase{"RequestHoldingAReplyHeardBackWhole", kRead1At0201Of19, kRead1At0201Of19, 7,
                     ReplyProgress::Foreign, 8, ExchangeReason::Ok},
        // Those first bytes and a quiet line behind them: the reply on a
        // line that does not echo; where the request's echo is due, its
        // echo stalled or cut short, and the drive's reply is waited for.
        ProgressCase{"RequestHoldingAReplyThenQuietIsTheReply",
                     kRead1At0201Of19,
                     std::vector<uint8_t>(kRead1At0201Of19.begin(), kRead1At0201Of19.begin() + 7),
                     7,
                     ReplyProgress::Complete,
                     7,
                     {},
                     true},
        ProgressCase{"RequestHoldingAReplyThenQuietWhereItsEchoIsDueWaits",
                     kRead1At0201Of19,
                     std::vector<uint8_t>(kRead1At0201Of19.begin(), kRead1At0201Of19.begin() + 7),
                     7,
                     ReplyProgress::NeedMore,
                     0,
                     {},
                     true,
                     true}),
    [](const testing::TestParamInfo<ProgressCase>& i) { return i.param.name; });

// What a link that drops what CheckReplyProgress calls Foreign takes from
// bytes arriving in chunks: the frame taken as complete, or none.
struct Taken {
    ReplyProgress::Kind kind = ReplyProgress::NeedMore;  // Complete, Invalid or NeedMore
    std::vector<uint8_t> frame;                          // the frame taken, when Complete

    bool operator==(const Taken&) const = default;
};

void PrintTo(const Taken& t, std::ostream* out) {
    *out << "kind " << t.kind << ", frame of " << t.frame.size() << " bytes:";
    for (const uint8_t b : t.frame) *out << ' ' << std::hex << int(b) << std::dec;
}

// After the last chunk the line falls quiet. `echoDue`: the line echoed when
// last seen, and the request's echo is due until it has been dropped.
Taken TakeFromChunks(const std::vector<uint8_t>& request, const std::vector<std::vector<uint8_t>>& chunks,
                     size_t expected, bool echoDue = false) {
    std::vector<uint8_t> received;
    for (size_t i = 0; i <= chunks.size(); ++i) {
        const bool quiet = i == chunks.size();
        if (!quiet) received.insert(received.end(), chunks[i].begin(), chunks[i].end());
        for (;;) {
            const auto p = CheckReplyProgress(request.data(), request.size(), received.data(),
                                              received.size(), expected, quiet, echoDue);
            if (p.kind == ReplyProgress::Foreign) {
                echoDue = echoDue && !p.echo;
                received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(p.length));
                continue;
            }
            if (p.kind == ReplyProgress::Complete)
                return {p.kind, std::vector<uint8_t>(received.begin(), received.begin() + p.length)};
            if (p.kind == ReplyProgress::Invalid) return {p.kind, {}};
            break;
        }
    }
    return {};
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> request;
    size_t expected;
    std::vector<uint8_t> line;  // the bytes as they come
    Taken taken;
    bool echoDue = false;  // the line echoed when last seen
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

class TakenFromTheLine : public testing::TestWithParam<StreamCase> {};

// However the bytes are cut into two chunks, and byte by byte, the same
// frame is taken: a frame's bytes are never read as another frame while it
// arrives.
TEST_P(TakenFromTheLine, WhateverTheChunks) {
    const auto& c = GetParam();
    for (size_t cut = 0; cut <= c.line.size(); ++cut) {
        const std::vector<uint8_t> first(c.line.begin(), c.line.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::vector<uint8_t> second(c.line.begin() + static_cast<std::ptrdiff_t>(cut), c.line.end());
        EXPECT_EQ(TakeFromChunks(c.request, {first, second}, c.expected, c.echoDue), c.taken)
            << "cut after " << cut;
    }
    std::vector<std::vector<uint8_t>> bytes;
    for (const uint8_t b : c.line) bytes.push_back({b});
    EXPECT_EQ(TakeFromChunks(c.request, bytes, c.expected, c.echoDue), c.taken) << "byte by byte";
}

Taken Complete(std::vector<uint8_t> frame) {
    return {ReplyProgress::Complete, std::move(frame)};
}

// The cases that the exchanges also send over the wire, and more.
std::vector<StreamCase> StreamCases() {
    std::vector<StreamCase> cases;
    for (const ReadLineCase& c : ReadLineCases())
        cases.push_back({c.name, RequestOf(c), ExpectedOf(c), c.line, Complete(c.reply)});
    const std::vector<uint8_t> lateReply = WithCrc({1, 3, 2, 0, 7});
    const std::vector<uint8_t> damagedReply = {1, 3, 4, 0, 1, 0, 2, 0, 0};
    // A write of several registers and a read whose replies' headers are
    // their requests' first bytes, heard back damaged in those bytes.
    const std::vector<uint8_t> write10 = WithCrc({1, 0x10, 0x01, 0x10, 0x00, 0x01, 0x02, 0x12, 0x34});
    const std::vector<uint8_t> written10 = WithCrc({1, 0x10, 0x01, 0x10, 0x00, 0x01});
    std::vector<uint8_t> write10Damaged = write10;
    write10Damaged[7] ^= 0x40;
    std::vector<uint8_t> read19Damaged = kRead1At0201Of19;
    read19Damaged[4] ^= 0x40;
    const std::vector<uint8_t> reply19 = WithCrc({19, 3, 2, 0x43, 0x21});
    const std::vector<StreamCase> more = {
        {"Reply", kRead2, 9, kReply2, Complete(kReply2)},
        {"ReplyAndMore", kRead2, 9, Cat(kReply2, kOtherReply2), Complete(kReply2)},
        {"StrayByteBeforeAWriteEcho", kWrite, 8, Cat({0}, kWrite), Complete(kWrite)},
        {"StrayByteLikeStationAndFunction", kRead1At3, 7, Cat({3}, WithCrc({3, 3, 2, 0, 5})),
         Complete(WithCrc({3, 3, 2, 0, 5}))},
        {"OtherStationsFrameThenTheReply", kRead2, 9, Cat(WithCrc({2, 3, 4, 1, 2, 3, 4}), kReply2),
         Complete(kReply2)},
        // A late reply to an earlier request, even behind a stray byte, is
        // never the answer.
        {"LateReplyBehindAStrayByte", kRead2, 9, Cat(Cat({0}, lateReply), kReply2), Complete(kReply2)},
        {"LateReplyAlone", kRead2, 9, lateReply, {}},
        // A damaged reply is left to the CRC check, with or without a stray
        // byte ahead of it; one whose byte count is one too small (its CRC
        // made over what was sent) is a CRC error.
        {"DamagedReplyBehindAStrayByte", kRead2, 9, Cat({0}, damagedReply), Complete(damagedReply)},
        // The request heard back, its first bytes those of a reply, then
        // the drive's exception: once the line is quiet before the reply's
        // length has come, the request was its echo.
        {"RequestLikeAReplyHeardBackThenAnException", kReadAt0C24, 17,
         Cat(kReadAt0C24, WithCrc({1, 0x83, 2})), Complete(WithCrc({1, 0x83, 2}))},
        {"ReplyWithAWrongByteCount",
         kRead2,
         9,
         WithCrc({1, 3, 3, 0x11, 0x00, 0x11, 0x01}),
         {ReplyProgress::Invalid, {}}},
        // Where the request's echo is due, a frame of the reply's shape that
        // begins as the request and fails its CRC is the echo damaged: the
        // drive's reply behind it is taken, not a CRC error.
        {"EchoOfAWriteOfSeveralDamagedThenItsReply", write10, 8, Cat(write10Damaged, written10),
         Complete(written10), true},
        {"EchoOfAReadDamagedThenItsReply", kRead1At0201Of19, 7, Cat(read19Damaged, reply19),
         Complete(reply19), true},
        // The echo cut short where the reply's length of it holds a good
        // CRC: the reply behind it, echo due or not.
        {"EchoDueCutShortThenTheReply", kRead1At0201Of19, 7,
         Cat(std::vector<uint8_t>(kRead1At0201Of19.begin(), kRead1At0201Of19.begin() + 7), reply19),
         Complete(reply19), true},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, TakenFromTheLine, testing::ValuesIn(StreamCases()),
                         [](const testing::TestParamInfo<StreamCase>& i) { return i.param.name; });

TEST(ReplyEcho, WriteRepliesMustEchoRegisterAndValue) {
    std::vector<uint8_t> echo = kWrite;
    EXPECT_TRUE(ReplyEchoesRequest(kWrite.data(), echo.data()));
    echo[5] = 0x10;
    EXPECT_FALSE(ReplyEchoesRequest(kWrite.data(), echo.data()));
    const std::vector<uint8_t> multi = {1, 0x10, 0x01, 0x00, 0x00, 0x02, 4, 0, 1, 0, 2};
    EXPECT_TRUE(ReplyEchoesRequest(multi.data(), WithCrc({1, 0x10, 1, 0, 0, 2}).data()));
    EXPECT_FALSE(ReplyEchoesRequest(multi.data(), WithCrc({1, 0x10, 1, 0, 0, 3}).data()));
}

}  // namespace

#include "portwire/framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(frame.size()), frame.data());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(ModbusCrc, KnownFramesAndEmptyInput) {
    const uint8_t read0102[] = {0x01, 0x03, 0x01, 0x02, 0x00, 0x01};
    EXPECT_EQ(ModbusCrc16(6, read0102), 0x3624);  // sent as 24 36
    EXPECT_EQ(ModbusCrc16(0, nullptr), 0xFFFF);
    const uint8_t ffff[] = {0xFF, 0xFF};
    EXPECT_TRUE(FrameCrcMatches(ffff, 2));  // CRC of nothing is FFFF, sent FF FF
    EXPECT_FALSE(FrameCrcMatches(ffff, 1));
    EXPECT_FALSE(FrameCrcMatches(ffff, 0));
}

struct ProgressCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint8_t> received;
    size_t expected;
    ReplyProgress::Kind kind;
    size_t length;
    ExchangeReason reason;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ReplyProgressTest, Decides) {
    const auto& c = GetParam();
    const auto p = CheckReplyProgress(c.request.data(), c.request.size(), c.received.data(),
                                      c.received.size(), c.expected);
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
        ProgressCase{"OtherSizeWithBadCrcIsCrcError",
                     kRead2,
                     {1, 3, 2, 0, 7, 0, 0},
                     9,
                     ReplyProgress::Invalid,
                     7,
                     ExchangeReason::CrcError},
        ProgressCase{"WriteEchoOfAnotherRegisterIsSkipped", kWrite, WithCrc({1, 6, 1, 1, 0, 0xF}), 8,
                     ReplyProgress::Foreign, 8, ExchangeReason::EchoMismatch},
        ProgressCase{"DamagedWriteEchoIsLeftToTheCrcCheck",
                     kWrite,
                     {1, 6, 1, 1, 0, 0xF, 0, 0},
                     8,
                     ReplyProgress::Complete,
                     8,
                     {}},
        ProgressCase{"OtherStationReadFrameIsSkippedWhole", kRead2, WithCrc({2, 3, 2, 0, 0}), 9,
                     ReplyProgress::Foreign, 7, ExchangeReason::ForeignReply},
        ProgressCase{"DamagedFrameOfOtherStationIsNotSkippedWhole",
                     kRead2,
                     {2, 3, 2, 0, 0, 0, 0},
                     9,
                     ReplyProgress::NeedMore,
                     0,
                     {}},
        ProgressCase{
            "OtherStationNeedsItsWholeFrame", kRead2, {2, 3, 2, 0}, 9, ReplyProgress::NeedMore, 0, {}},
        ProgressCase{"OtherFunctionWriteEcho", kRead2, kWrite, 9, ReplyProgress::Foreign, 8,
                     ExchangeReason::ForeignReply},
        ProgressCase{"OtherStationException", kWrite, WithCrc({2, 0x86, 2}), 8, ReplyProgress::Foreign, 5,
                     ExchangeReason::ForeignReply},
        ProgressCase{
            "UnknownFunctionWaitsForTheReply", kWrite, {1, 0x2B, 7}, 8, ReplyProgress::NeedMore, 0, {}},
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
        ProgressCase{
            "StrayByteBeforeHalfAReply", kRead2, {0, 1, 3, 4, 0, 1}, 9, ReplyProgress::NeedMore, 0, {}},
        // Station 3's read reply behind a stray 3 looks like its reply with a
        // byte count of 3 and a bad CRC.
        ProgressCase{"StrayByteLikeStationAndFunction", kRead1At3, Cat({3}, WithCrc({3, 3, 2, 0, 5})), 7,
                     ReplyProgress::Foreign, 1, ExchangeReason::ForeignReply},
        // A frame the reply's checks refuse is no better behind a stray byte.
        ProgressCase{"LateReadBehindStrayByteIsNotTaken",
                     kRead2,
                     Cat({0}, WithCrc({1, 3, 2, 0, 7})),
                     9,
                     ReplyProgress::NeedMore,
                     0,
                     {}},
        ProgressCase{"DamagedReadBehindStrayByteIsNotTaken",
                     kRead2,
                     {0, 1, 3, 4, 0, 1, 0, 2, 0, 0},
                     9,
                     ReplyProgress::NeedMore,
                     0,
                     {}},
        ProgressCase{"WriteEchoComplete", kWrite, kWrite, 8, ReplyProgress::Complete, 8, {}}),
    [](const testing::TestParamInfo<ProgressCase>& i) { return i.param.name; });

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

// The trend core: items, the store and its window, extremes, curve ranges,
// the recorder, span and range rules and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/trend/trend_bitmap.h"
#include "shared/trend/trend_curves.h"
#include "shared/trend/trend_items.h"
#include "shared/trend/trend_recorder.h"
#include "shared/trend/trend_span.h"
#include "shared/trend/trend_store.h"

namespace {

// The number after the kind is the index of the word in the block, the last one the count of
// decimals. Amps, pf and temp read the same word 1 and differ only in decimals: a raw 5 reads as
// 0.5, 0.05 and 5.
const std::vector<TrendItem> kItems = {
    {"off", TrendItemKind::Zero},
    {"freq", TrendItemKind::Word, 0, TrendScaleRule::Frequency},
    {"amps", TrendItemKind::Word, 1, TrendScaleRule::Fixed, 1},
    {"pf", TrendItemKind::Word, 1, TrendScaleRule::Fixed, 2},
    {"temp", TrendItemKind::Word, 1, TrendScaleRule::Fixed, 0},
    {"status", TrendItemKind::None},
};

TEST(TrendItems, ReadingsByItemAndFrequencySetting) {
    struct Case {
        std::string item;
        std::vector<uint16_t> words;
        int f;
        double value;
        std::string text;
        bool counts;
    } cases[] = {
        {"freq", {5000}, 3000, 50.0, "50.00", true},
        {"freq", {5000}, 3001, 500.0, "500.0", true},
        {"amps", {0, 65535}, 0, 6553.5, "6553.5", true},
        {"pf", {0, 5}, 0, 0.05, "0.05", true},
        {"temp", {0, 41}, 0, 41.0, "41", true},
        {"off", {7, 7}, 0, 0.0, "0.0", true},
        {"status", {7, 7}, 0, 0.0, "", false},
        {"unknown", {7, 7}, 0, 0.0, "", false},
        {"", {7, 7}, 0, 0.0, "", false},
        {"amps", {7}, 0, 0.0, "", false},  // a block too short for the word
    };
    for (const Case& c : cases) {
        // What the search returns for an unknown or empty name goes straight into the reading,
        // which must accept it and give a reading that does not count.
        const TrendReading r = ReadTrendItem(FindTrendItem(kItems, c.item), TrendBlock{c.words, c.f});
        EXPECT_DOUBLE_EQ(c.value, r.value) << c.item;
        EXPECT_EQ(c.text, r.text) << c.item;
        EXPECT_EQ(c.counts, r.counts) << c.item;
    }
}

TrendSample At(double time) {
    TrendSample s;
    s.time = time;
    return s;
}

TEST(TrendStore, KeepsOneWindowAndTheNewestSample) {
    TrendStore store;
    // Samples run from 0.0 to 10.0. With a window of 4.0 those from 6.0 on stay, both ends
    // included, which makes 41.
    for (int i = 0; i <= 100; ++i) store.Append(At(i * 0.1), 4.0);
    EXPECT_EQ(41u, store.Samples().size());
    EXPECT_DOUBLE_EQ(6.0, store.Samples().front().time);
    // A shorter window drops what lies before it with the next sample.
    store.Append(At(10.1), 1.0);
    // From 9.1 to 10.1 at steps of 0.1, both ends included.
    EXPECT_EQ(11u, store.Samples().size());
    // A sample far later leaves only itself.
    store.Append(At(100.0), 1.0);
    EXPECT_EQ(1u, store.Samples().size());
}

// A day of samples on a fake clock, across midnight: the store stays one
// window long and the texts' clock wraps.
TEST(TrendRecorder, ADayOnAFakeClockStaysWithinTheWindow) {
    // The span is in milliseconds and the store keeps four of them: 4 x 120000 ms is the 480 s
    // checked below.
    TrendRecorder recorder(kItems, 120000);
    recorder.Curves()[0].item = "amps";
    // -1 means that no curve's range was refused; otherwise the result is the index of the refused
    // curve.
    ASSERT_EQ(-1, ApplyCurveRanges(recorder.Curves()));
    recorder.StartRecording(23 * 3600 * 1000);
    size_t largest = 0;
    // 864000 samples 0.1 s apart make 86400 s, one day.
    for (int i = 0; i < 864000; ++i) {
        recorder.AddSample(TrendBlock{{0, static_cast<uint16_t>(i % 1000)}, 0}, i * 0.1);
        // The largest size is followed throughout, as a look at the end alone would miss a store
        // that had grown and shrunk again.
        largest = std::max(largest, recorder.Store().Samples().size());
    }
    // 480 s at 0.1 s is 4800 steps, so 4801 samples with both ends; one fewer is allowed because
    // the times are rounded fractions.
    EXPECT_GE(largest, 4800u);
    EXPECT_LE(largest, 4801u);
    // The memory budget: 256 bytes a sample of four curves (texts of up to 15
    // characters live inside the sample).
    EXPECT_LE(sizeof(TrendSample), 256u);
    const TrendStore& store = recorder.Store();
    EXPECT_NEAR(480.0, store.Span(), 1e-6);
    // The last sample is at 86399.9 s, 100 ms short of a full day, so the clock comes round to 100
    // ms before the 23:00 start.
    EXPECT_EQ(23 * 3600 * 1000 - 100, store.ClockMsOf(store.Samples().back().time));
}

TEST(TrendRecorder, ExtremesKeepRawValuesAndTheMaximumAcrossRecordings) {
    TrendRecorder recorder(kItems);
    recorder.Curves()[0].item = "pf";
    recorder.Curves()[1].item = "status";
    recorder.StartRecording(0);
    for (uint16_t word : {29, 35, 28}) recorder.AddSample(TrendBlock{{0, word}, 0}, 0.0);
    EXPECT_DOUBLE_EQ(0.28, recorder.Extremes()[0].min);
    EXPECT_DOUBLE_EQ(0.35, recorder.Extremes()[0].max);
    // The status item's readings do not count, so its maximum stays at zero.
    EXPECT_DOUBLE_EQ(0.0, recorder.Extremes()[1].max);
    recorder.StartRecording(0);
    recorder.AddSample(TrendBlock{{0, 30}, 0}, 0.0);
    // A new recording starts the minimum afresh, so 0.28 is forgotten, but keeps the maximum of
    // 0.35 although only 0.30 was read.
    EXPECT_DOUBLE_EQ(0.30, recorder.Extremes()[0].min);
    EXPECT_DOUBLE_EQ(0.35, recorder.Extremes()[0].max);
    EXPECT_EQ("0.30", recorder.Store().Samples().back().text[0]);
}

TEST(TrendCurves, RangesGiveScaleOffsetAndLabels) {
    TrendCurves curves;
    curves[1].minText = "10";
    curves[1].maxText = "50";
    ASSERT_EQ(-1, ApplyCurveRanges(curves));
    // The range is spread over 1000 points: 1000 / (50 - 10) = 25, and 30 lies at (30 - 10) x 25 =
    // 500. The end labels keep the typed text; the three between are computed with two decimals.
    EXPECT_DOUBLE_EQ(25.0, curves[1].scale);
    EXPECT_DOUBLE_EQ(10.0, curves[1].offset);
    EXPECT_EQ((std::array<std::string, 5>{"10", "20.00", "30.00", "40.00", "50"}), curves[1].labels);
    EXPECT_DOUBLE_EQ(500.0, curves[1].PointOf(30.0));

    TrendCurves flat = curves;
    // A range whose ends are equal has no scale and is refused. Curve 0 gets a valid new range as
    // well, to show that nothing is applied when a later curve is refused.
    flat[2].minText = flat[2].maxText = "5";
    flat[0].maxText = "20";
    EXPECT_EQ(2, ApplyCurveRanges(flat));
    EXPECT_EQ(0.0, flat[0].scale - curves[0].scale) << "a refused range changed another curve";
}

TEST(TrendSpan, AxisTimeAndSpan) {
    // The axis shows four spans: 4 x 120000 ms is 480 s, or 8 minutes.
    EXPECT_EQ(8u, AxisTimeOfSpan(120000).minutes);
    EXPECT_EQ(0u, AxisTimeOfSpan(120000).seconds);
    EXPECT_EQ(1u, AxisTimeOfSpan(15000).minutes);
    struct Case {
        unsigned minutes, seconds;
        // The inverse, a quarter of the axis time: 1 s gives 250 ms. 60 minutes is the longest
        // accepted. 71583 minutes is 4294980000 ms, which would wrap in 32 bits to 12704 and pass
        // for a short time, so the sum must not overflow.
        std::optional<int> span;
    } cases[] = {{8, 0, 120000},
                 {1, 0, 15000},
                 {0, 1, 250},
                 {60, 0, 900000},
                 {60, 1, std::nullopt},
                 {0, 0, std::nullopt},
                 {71583, 0, std::nullopt},
                 {4294967295u, 59, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.span, SpanOfAxisTime({c.minutes, c.seconds}))
            << c.minutes << " min " << c.seconds << " s";
    }
    TrendRecorder recorder(kItems, 5000000);
    // Unlike a typed axis time, which is refused, a span out of range is brought to the nearest
    // limit, in the constructor and the setter alike.
    EXPECT_EQ(kMaxTrendSpanMs, recorder.SpanMs());
    recorder.SetSpanMs(0);
    EXPECT_EQ(kMinTrendSpanMs, recorder.SpanMs());
}

TEST(TrendSpan, RangeEditTyping) {
    struct Case {
        std::string kept, typed, result;
    } cases[] = {{"1.23", "1.234", "1.23"},
                 {"6553", "65536", "6553"},
                 {"5", "-5", "5"},
                 {"5", "5a", "5"},
                 {"", "50", "50"},
                 {"1.2", "1.20", "1.20"},
                 {"", "", ""},
                 {"65535", "65535.", "65535."}};
    // The typed text is taken whole or the kept one stays. Refused are a third decimal, a value
    // above 65535, a sign and a letter; an empty text and a trailing point pass, since typing may
    // go on from them.
    for (const Case& c : cases) EXPECT_EQ(c.result, FilterRangeText(c.kept, c.typed)) << c.typed;
}

TEST(TrendBitmap, HeaderSizeAndBottomUpRows) {
    // 2 x 2: top row red, green; bottom row blue, white.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<uint8_t> bytes = Bmp32Bytes(2, 2, rgb);
    // A header of 54 bytes, then four bytes for each of the four pixels.
    ASSERT_EQ(54u + 4 * 2 * 2, bytes.size());
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ('M', bytes[1]);
    // The lowest byte of the file size, 54 + 16 = 70; then the offset of the pixels and the bits
    // per pixel.
    EXPECT_EQ(70, bytes[2]);
    EXPECT_EQ(54, bytes[10]);
    EXPECT_EQ(32, bytes[28]);
    // The first row in the file is the picture's bottom row, blue first (B, G, R, 0).
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0, 255, 255, 255, 0}),
              std::vector<uint8_t>(bytes.begin() + 54, bytes.begin() + 62));
    // Five bytes are fewer than the 12 that a 2 x 2 picture needs, so no bytes come back rather
    // than a partial picture.
    EXPECT_TRUE(Bmp32Bytes(2, 2, std::span(rgb).first(5)).empty());
}

}  // namespace

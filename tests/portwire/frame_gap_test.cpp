// The silence RTU framing asks for between frames, from the line settings.
#include <gtest/gtest.h>

#include "portwire/serial_link.h"

namespace {

struct GapCase {
    const char* name;
    uint32_t baud;
    uint8_t dataBits;
    uint8_t parity;  // 0 none, 1 odd, 2 even
    float stopBits;
    int bits;       // start + data + parity + stop
    int64_t gapNs;  // 3.5 characters rounded up to the nanosecond; 1.75 ms above 19200
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of GapCase;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const GapCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameGapTest : public testing::TestWithParam<GapCase> {};

TEST_P(FrameGapTest, FollowsBaudAndCharacterFormat) {
    const GapCase& c = GetParam();
    const int bits = BitsPerCharacter(c.dataBits, c.parity, c.stopBits);
    EXPECT_EQ(bits, c.bits);
    // Takes the computed count, not c.bits, so both functions are checked chained together; at
    // 19200 baud and below a wrong count fails here too.
    EXPECT_EQ(RtuFrameGapNs(c.baud, bits), c.gapNs);
}

// B9600_8E1: 1 + 8 + 1 + 1 = 11 bits, and 38.5 bits at 9600 baud last 4,010,416.67 ns, rounded up
// to 4'010'417. B19200_8O2 comes out exact, so rounding must add nothing. Names become test names:
// unique, only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FrameGapTest,
                         testing::Values(GapCase{"B1200_7E1", 1200, 7, 2, 1.0f, 10, 29'166'667},
                                         GapCase{"B9600_8N1", 9600, 8, 0, 1.0f, 10, 3'645'834},
                                         GapCase{"B9600_8E1", 9600, 8, 2, 1.0f, 11, 4'010'417},
                                         GapCase{"B19200_8N1", 19200, 8, 0, 1.0f, 10, 1'822'917},
                                         GapCase{"B19200_8O2", 19200, 8, 1, 2.0f, 12, 2'187'500},
                                         GapCase{"B19200_7N2", 19200, 7, 0, 2.0f, 10, 1'822'917},
                                         GapCase{"B38400_8N1", 38400, 8, 0, 1.0f, 10, 1'750'000},
                                         GapCase{"B115200_8E2", 115200, 8, 2, 2.0f, 12, 1'750'000}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// A new project holds the shipped factory values; it must go into every drive
// the program supports, whatever its firmware, variant and control mode.
#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/write_all.h"

using namespace q730;

namespace {

// Each case links a fresh LinkedDrive built from one DriveSetup and runs the whole Write all on
// it, judging the returned result alone, not registers or messages.
class Q730LinkFactoryProjectWrite : public ::testing::TestWithParam<DriveSetup> {};

TEST_P(Q730LinkFactoryProjectWrite, GoesIntoTheDrive) {
    // The project's 00-00 is not matched to the setup's control mode here, so the write must
    // succeed without that step.
    LinkedDrive link(GetParam());
    EXPECT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
}

INSTANTIATE_TEST_SUITE_P(Drives, Q730LinkFactoryProjectWrite,
                         ::testing::Values(DriveSetup{.variant = 0, .firmware = 1.20f},
                                           DriveSetup{.variant = 0, .firmware = 1.30f},
                                           DriveSetup{.variant = 0, .firmware = 1.31f},
                                           DriveSetup{.variant = 0, .firmware = 1.40f},
                                           DriveSetup{.variant = 0, .firmware = 1.42f},
                                           DriveSetup{.variant = 0, .firmware = 1.43f, .controlMode = 2},
                                           DriveSetup{.variant = 0, .firmware = 1.51f, .controlMode = 5},
                                           DriveSetup{.variant = 1, .firmware = 0.80f},
                                           DriveSetup{.variant = 1, .firmware = 0.822f, .controlMode = 2},
                                           DriveSetup{.variant = 1, .firmware = 0.90f, .controlMode = 5}));

}  // namespace

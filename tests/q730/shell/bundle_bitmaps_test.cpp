// The bundle's bitmaps are drawn by a script; the files in the repository must
// be what the script draws now, so that a picture is changed in one place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(BundleBitmaps, AreWhatTheScriptDraws) {
    const std::string command = std::string("python3 \"") + FERROWEN_SOURCE_DIR +
                                "/q730/shell/tools/draw_bitmaps.py\" --check \"" + FERROWEN_SOURCE_DIR +
                                "/resources/q730/Uiskin/bitmaps\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run q730/shell/tools/draw_bitmaps.py";
}

}  // namespace

// The launcher's side of the hand-over file: the text of each mode as the
// configurators' reader takes it, and a write that a planted file or link
// cannot redirect.
#include "shared/base/handover_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shared/base/handover_file.h"
#include "support/test_folder.h"

namespace {

// The rate is not set here, so 19200 is the default of HandoverLinkValues. The digits 7, 2 and 2
// are joined into the single line "722", and mainsIndex goes last, where the reader takes it as
// secondModelWord. Text outside ASCII passes through unchanged.
TEST(HandoverWriter, EachModeWritesExactlyItsLines) {
    EXPECT_EQ(FormatPlainHandover(), "0\n");
    std::string project;
    ASSERT_TRUE(FormatProjectHandover("/home/инженер/мой проект.rf7", project));
    EXPECT_EQ(project, "1\n/home/инженер/мой проект.rf7\n");
    HandoverLinkValues link;
    link.portName = "/dev/pts/7";
    link.dataBits = 7;
    link.parity = 2;
    link.stopBits = 2;
    link.station = 12;
    link.mainsIndex = 1;
    std::string text;
    ASSERT_TRUE(FormatLinkHandover(link, text));
    EXPECT_EQ(text, "2\n/dev/pts/7\n19200\n722\n12\n1\n");
}

// Formatter and parser are checked against each other, so a change to the line order in one fails
// here unless the other follows. Station 32 is the highest the reader takes.
TEST(HandoverWriter, TheConfiguratorsReaderTakesWhatIsWritten) {
    HandoverLinkValues link;
    link.portName = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
    link.baud = 38400;
    link.station = 32;
    std::string text;
    ASSERT_TRUE(FormatLinkHandover(link, text));
    std::string problem;
    const HandoverRecord record = ParseHandover(text, &problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(record.mode, HandoverMode::OpenLink);
    EXPECT_EQ(record.link.portText, link.portName);
    EXPECT_EQ(record.link.baud, 38400u);
    EXPECT_EQ(record.link.station, 32);

    ASSERT_TRUE(FormatProjectHandover("/tmp/a b/проект.qpc", text));
    EXPECT_EQ(ParseHandover(text).projectPath, "/tmp/a b/проект.qpc");
}

// A path ending in "\n2" would add a line of its own to the file, and a carriage return is refused
// too. A refused call must leave the output text as it was, which the last check proves for all
// the calls together.
TEST(HandoverWriter, RefusesWhatWouldBreakTheLines) {
    std::string text = "unchanged";
    for (const char* path : {"/tmp/a\nb.rf7", "/tmp/a\rb.rf7", "/tmp/x.qpc\n2"}) {
        EXPECT_FALSE(FormatProjectHandover(path, text)) << path;
    }
    HandoverLinkValues link;
    for (const char* port : {"", "COM1", "/dev/../etc/passwd", "/dev/pts/1\n0"}) {
        link.portName = port;
        EXPECT_FALSE(FormatLinkHandover(link, text)) << port;
    }
    EXPECT_EQ(text, "unchanged");
}

// Writing through the link would change elsewhere.txt, so the link itself must be replaced. lstat
// does not follow links and would show one that stayed. The two entries counted at the end are
// curfile.ini and elsewhere.txt.
TEST(HandoverWriter, WritesAPrivateFileAndReplacesAPlantedLink) {
    TestFolder folder;
    const std::string target = folder.Write("elsewhere.txt", "keep me");
    const std::string path = folder.File("curfile.ini");
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    std::string reason;
    ASSERT_TRUE(WriteHandoverFile(path, "0\n", &reason)) << reason;
    EXPECT_EQ(folder.Read("curfile.ini"), "0\n");
    EXPECT_EQ(folder.Read("elsewhere.txt"), "keep me");
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the file itself is left: no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// Even an empty path gives a reason that names curfile.ini, so the message says which file is
// meant. For a folder that does not exist, the reason holds both the full path and the system's
// error text.
TEST(HandoverWriter, AFailedWriteSaysWhereAndWhy) {
    std::string reason;
    EXPECT_FALSE(WriteHandoverFile("", "0\n", &reason));
    EXPECT_NE(reason.find("curfile.ini"), std::string::npos);
    EXPECT_FALSE(WriteHandoverFile("/nonexistent-folder/curfile.ini", "0\n", &reason));
    EXPECT_NE(reason.find("/nonexistent-folder/curfile.ini"), std::string::npos);
    EXPECT_NE(reason.find("No such file"), std::string::npos);
}

}  // namespace

// The port list reads sysfs; a tree made by the test stands in for it.
#include "portwire/port_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own tree with the two directories the list reads. AddTty fills in ports, and
// List runs the real code on that tree.
class PortListTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs apart. A tree left behind under the
        // same name is removed before the new one is made.
        m_root = fs::temp_directory_path() / ("ports-" + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "sys" / "class" / "tty");
        fs::create_directories(m_root / "dev" / "serial" / "by-id");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // A null type writes no type file at all, which is different from a type of "0". The empty
    // file under dev gives a by-id link something to point to.
    void AddTty(const std::string& name, bool withDevice, const char* type = nullptr) {
        const fs::path dir = m_root / "sys" / "class" / "tty" / name;
        fs::create_directories(dir);
        if (withDevice) fs::create_directories(dir / "device");
        if (type) std::ofstream(dir / "type") << type << "\n";
        std::ofstream(m_root / "dev" / name) << "";
    }

    std::vector<SerialPortEntry> List() {
        return ListSerialPorts((m_root / "sys" / "class" / "tty").string(),
                               (m_root / "dev" / "serial" / "by-id").string());
    }

    fs::path m_root;
};

TEST_F(PortListTest, ListsOnlyPortsWithHardwareBehindThem) {
    AddTty("tty0", false);       // a virtual console: no device
    AddTty("ttyS0", true, "4");  // a UART that answers
    AddTty("ttyS1", true, "0");  // an empty UART slot
    AddTty("ttyUSB0", true);
    AddTty("ttyACM0", true);
    // Three of the five remain: tty0 goes for lack of a device, ttyS1 for its type 0. The USB and
    // ACM ports have no type file and must still be listed.
    const auto ports = List();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].kernelName, "ttyACM0");
    EXPECT_EQ(ports[1].kernelName, "ttyS0");
    EXPECT_EQ(ports[2].kernelName, "ttyUSB0");
    // The path is under the real /dev, not the test's tree: without a by-id link it is made from
    // the kernel name.
    EXPECT_EQ(ports[1].path, "/dev/ttyS0");
}

TEST_F(PortListTest, PrefersTheStableByIdName) {
    AddTty("ttyUSB0", true);
    const fs::path byId = m_root / "dev" / "serial" / "by-id" / "usb-FTDI_RS485_A1-if00-port0";
    fs::create_symlink(m_root / "dev" / "ttyUSB0", byId);
    const auto ports = List();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].path, byId.string());
}

// Kind first, then the number as a number, whichever name is shown.
TEST_F(PortListTest, SortsByKindAndNumber) {
    for (const char* name : {"ttyUSB10", "ttyS10", "ttyUSB2", "ttyS3", "ttyACM1", "ttyS1", "ttyUSB0"})
        AddTty(name, true);
    const fs::path byId = m_root / "dev" / "serial" / "by-id" / "usb-Prolific_PL2303-if00-port0";
    fs::create_symlink(m_root / "dev" / "ttyUSB10", byId);
    std::vector<std::string> names;
    for (const auto& port : List()) names.push_back(port.kernelName);
    // Sorting as plain text would put ttyS10 before ttyS3 and ttyUSB10 before ttyUSB2.
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM1", "ttyS1", "ttyS3", "ttyS10", "ttyUSB0", "ttyUSB2",
                                               "ttyUSB10"}));
    EXPECT_EQ(List().back().path, byId.string());
}

TEST(PortNameOrder, ComparesKindThenNumber) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair in order: a before b, never b before a.
    for (const Case& c : {Case{"ttyS3", "ttyS10"}, Case{"ttyS10", "ttyUSB0"}, Case{"ttyUSB2", "ttyUSB10"},
                          Case{"ttyS9", "ttyS010"}, Case{"ttyS01", "ttyS1"}, Case{"rfcomm", "rfcomm0"},
                          Case{"ttyS99999999999999999999", "ttyS100000000000000000000"}}) {
        EXPECT_TRUE(PortNameLess(c.a, c.b)) << c.a << " before " << c.b;
        EXPECT_FALSE(PortNameLess(c.b, c.a)) << c.b << " not before " << c.a;
    }
    // A name is not less than itself, as std::sort requires of a comparison.
    EXPECT_FALSE(PortNameLess("ttyS1", "ttyS1"));
}

TEST_F(PortListTest, MissingSysfsGivesAnEmptyList) {
    EXPECT_TRUE(ListSerialPorts((m_root / "nothing").string(), (m_root / "nothing").string()).empty());
    // This call takes no directories and reads the machine it runs on, so only the last entry,
    // which does not depend on the hardware, can be checked.
    const auto names = ListPortNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "TCPIP");
}

}  // namespace

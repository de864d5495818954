// Group reads of the R640 transfer against the simulated drive: the frames
// each family sends, the text forms, the firmware gates and the failures.
#include <gtest/gtest.h>

#include "r640/link/read_all.h"
#include "r640_drive.h"

namespace {

// Codes 10000 and 10001 lie on either side of the family boundary. The first family asks for 0x14
// = 20 registers from 0001, the second for 0x15 = 21 from 0000, so entry 0 stands for a different
// register in each.
TEST(R640Read, Group00AddressesTheFamilysFirstParameter) {
    struct Case {
        int modelCode;
        const char* frame;
        uint16_t firstRegister;  // the register stored into entry 0
    };
    const Case cases[] = {{10000, "01 03 00 01 00 14 14 05", 0x0001},
                          {10001, "01 03 00 00 00 15 84 05", 0x0000}};
    for (const Case& c : cases) {
        for (bool pty : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.modelCode << (pty ? " pty" : " tcp"));
            R640Drive drive({.modelCode = c.modelCode, .pty = pty});
            drive.sim.SetRegister(c.firstRegister, 7);
            ASSERT_TRUE(drive.transfer.ReadGroup00(1)) << drive.fields.m_strLastError;
            // Comparing the whole log also proves that the group costs exactly one request, on
            // either kind of port.
            EXPECT_EQ(drive.Frames(), std::vector<std::string>{c.frame});
            EXPECT_EQ(drive.ReadValues(0).at(0), "7");
        }
    }
}

TEST(R640Read, RegistersBecomeTheirParametersTexts) {
    struct Case {
        int group;
        uint16_t reg;
        uint16_t word;
        size_t position;
        const char* text;
    };
    // The position is the register's low byte except in group 00, where this family starts at 0001
    // and register 0008 is therefore entry 7. For 03-09 the low four bits become digits and the
    // rest goes in front: 100 is 6 x 16 + 4, hence 6 and 0100. A drive code without a known
    // capacity, such as 999, gives an empty text.
    const Case cases[] = {
        {0, 0x0008, 65535, 7, "655.35"},  // two decimals, unsigned
        {0, 0x0008, 0, 7, "0.00"},       {0, 0x0014, 123, 19, "12.3"},
        {3, 0x0309, 31, 8, "11111"},  // bit digits
        {3, 0x0309, 16, 8, "10000"},     {3, 0x0309, 100, 8, "60100"},
        {12, 0x0C00, 4095, 0, "07777"},  // octal digits
        {12, 0x0C00, 0, 0, "00000"},     {12, 0x0C05, 1234, 5, "-----"},
        {13, 0x0D00, 1205, 0, "2P5"},  // the model's capacity
        {13, 0x0D00, 999, 0, ""},        {13, 0x0D01, 1031, 1, "1.031"},
        {13, 0x0D07, 5, 7, "00005"},     {13, 0x0D08, 42, 8, "0042"},
    };
    // One drive serves all the cases; each sets its own register and reads the group again, so
    // values left by earlier cases do not matter.
    R640Drive drive({.modelCode = 1205});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        drive.sim.SetRegister(c.reg, c.word);
        ASSERT_TRUE(drive.transfer.ReadGroup(c.group, 1)) << drive.fields.m_strLastError;
        EXPECT_EQ(drive.ReadValues(c.group).at(c.position), c.text);
    }
}

TEST(R640Read, SecondFamilyHasItsOwnForms) {
    // The model code carries the series in its upper half: 0x0110 x 65536 + 1205 = 17826997. The
    // value 5 in 08-05 is then shown as five bit digits, 00101.
    R640Drive drive({.modelCode = 17826997});
    drive.sim.SetRegister(0x0805, 5);
    ASSERT_TRUE(drive.transfer.ReadGroup08(1)) << drive.fields.m_strLastError;
    EXPECT_EQ(drive.ReadValues(8).at(5), "00101");
}

// Requests a firmware or family does not have leave the set value as the read value.
TEST(R640Read, GatesChooseRequestsOrSetValues) {
    struct Case {
        int modelCode;
        float firmware;
        int group;
        std::vector<std::string> requests;  // "first register count"
        size_t copied;                      // an entry that copies its set value, or 99
    };
    // The firmware values sit close to the gates: 1.1 asks for 0204 where 1.09 does not, and 1.03
    // adds 0212 where 1.02 does not. The entries are packed while the registers have gaps: 4 + 1 +
    // 5 + 5 entries come before 0212, so its position is 15.
    const Case cases[] = {
        {1205, 1.1f, 2, {"0200 4", "0204 1"}, 99},
        {1205, 1.09f, 2, {"0200 4"}, 4},
        {17826997, 1.02f, 2, {"0200 4", "0204 1", "0205 5", "020D 5"}, 15},
        {17826997, 1.03f, 2, {"0200 4", "0204 1", "0205 5", "020D 5", "0212 2"}, 99},
        {1205, 0.3f, 7, {"0700 9"}, 9},
        {1205, 1.39f, 8, {"0800 10"}, 10},
        {1205, 1.4f, 11, {"0B00 12"}, 99},
        {17826997, 1.5f, 11, {"0B00 12", "0B0D 8"}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelCode << " " << c.firmware << " group " << c.group);
        R640Drive drive({.modelCode = c.modelCode, .firmware = c.firmware});
        // The marker lets a copied set value be told from a value that came from the drive.
        for (ParamEntry& entry : drive.table[static_cast<size_t>(c.group)].m_entries) entry.m_strSet = "set";
        ASSERT_TRUE(drive.transfer.ReadGroup(c.group, 1)) << drive.fields.m_strLastError;
        std::vector<std::string> got;
        for (const std::string& frame : drive.Frames()) {
            // In the hex text each byte takes three characters, so the address bytes start at 6
            // and 9 and the low count byte at 15. The high count byte is left out, as the expected
            // counts are far below 256. A frame starting 01 03 0B 00 00 0C becomes "0B00 12".
            const std::string reg = frame.substr(6, 2) + frame.substr(9, 2);
            got.push_back(reg + " " + std::to_string(std::stoi(frame.substr(15, 2), nullptr, 16)));
        }
        EXPECT_EQ(got, c.requests);
        if (c.copied != 99) {
            EXPECT_EQ(drive.ReadValues(c.group).at(c.copied), "set");
        }
    }
}

// A failed request leaves the group as it was and one message.
TEST(R640Read, FailureStoresNothingOfTheGroup) {
    struct Case {
        drivesim::Fault fault;
        int group;
        const char* message;
    };
    // A skip of 1 lets the first request be answered and fails the second, which shows that values
    // already received are held back too. Exception 0x52 has its own text in group 05 but is a
    // plain communication error at the second request of group 07.
    const Case cases[] = {
        {{.kind = drivesim::FaultKind::Silence, .skip = 1}, 5, "TimeOut!"},
        {{.kind = drivesim::FaultKind::BadCrc}, 5, "CRC parity error!"},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52}, 5, "Address Error "},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x51}, 5, "Function Code Error "},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x02}, 5, "Writing Mode Error "},
        {{.kind = drivesim::FaultKind::DropConnection, .skip = 1},
         5,
         "The connection to the drive was closed."},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52, .skip = 1},
         7,
         "Communication error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        R640Drive drive({.modelCode = 1205, .firmware = 1.5f});
        // With 3 in the register and "old" in the table, storing the first reply too early would
        // show in entry 0.
        drive.sim.SetRegister(0x0500, 3);
        for (ParamEntry& entry : drive.table[static_cast<size_t>(c.group)].m_entries) entry.m_strRead = "old";
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(c.fault);
        EXPECT_FALSE(drive.transfer.ReadGroup(c.group, 1));
        EXPECT_EQ(drive.fields.m_strLastError, c.message);
        for (const std::string& text : drive.ReadValues(c.group)) EXPECT_EQ(text, "old");
    }
}

// A table of the other family is refused with a message, nothing sent.
TEST(R640Read, TableOfTheOtherFamilyIsRefused) {
    R640Drive drive({.modelCode = 17826997});
    // The session holds a pointer to this table, so assigning to it changes what the transfer sees
    // without setting the read target again.
    drive.table = EmptyTable(1);
    EXPECT_FALSE(drive.transfer.ReadGroup00(1));
    // The message must name the group, and the empty log shows that the sizes are checked before
    // anything is sent.
    EXPECT_NE(drive.fields.m_strLastError.find("group 00"), std::string::npos) << drive.fields.m_strLastError;
    EXPECT_TRUE(drive.Frames().empty());
}

}  // namespace

namespace {

TEST(R640ReadAll, TableTakesAllGroupsOrNone) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        R640Drive drive({.modelCode = 17826997, .firmware = 1.5f});
        drive.sim.SetRegister(0x0D08, 42);
        if (fails) {
            drive.ExpectTimeouts();
            // Twelve requests are answered before the silence, so the failure comes with part of
            // the groups already read.
            drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 12});
        }
        // The caller's table is separate from the session's own, and on failure it must still hold
        // its empty texts, even for group 00.
        std::vector<ParamGroup> table = EmptyTable(2);
        EXPECT_EQ(ReadAllGroups(drive.transfer, drive.session, table, 1), !fails);
        EXPECT_EQ(table[0].m_entries[0].m_strRead, fails ? "" : "0");
        EXPECT_EQ(table[13].m_entries[8].m_strRead, fails ? "" : "0042");
        // After success and failure alike the session must point at the drive's table again; the
        // local one is gone at the end of this pass.
        EXPECT_EQ(drive.session.ReadGroups(), &drive.table);
    }
}

}  // namespace

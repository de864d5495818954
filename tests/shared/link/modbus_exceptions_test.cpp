/*
 * Checks the texts that Modbus exception codes get from a string table loaded out of the source
 * tree, and the message that a station's exception sends to the installed UI services.
 */
#include "shared/link/modbus_exceptions.h"

#include <gtest/gtest.h>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace {

TEST(ModbusExceptions, ShippedTableHasTheExceptionTexts) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/strings.txt"));
    EXPECT_EQ(ModbusExceptionText(1), "Function Code Error ");
    EXPECT_EQ(ModbusExceptionText(2), "Address Error ");
    EXPECT_EQ(ModbusExceptionText(3), "Data Amount Error");
    EXPECT_EQ(ModbusExceptionText(0x104), "DATA Over Range");
    // Codes without a text of their own, here 0 and 0x51, share this one.
    EXPECT_EQ(ModbusExceptionText(0), "Writing Mode Error ");
    EXPECT_EQ(ModbusExceptionText(0x51), "Writing Mode Error ");
}

TEST(ModbusExceptions, StationExceptionIsShownThroughTheUi) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/strings.txt"));
    HeadlessUiServices ui;
    InstallUiServices(&ui);
    ShowStationException(2, 7);
    // The object is local to the test, so it is uninstalled before the assertion below can leave
    // the function early.
    InstallUiServices(nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Station Num 7 \nAddress Error ");
}

}  // namespace

// The Ethernet device list file of a connection dialog (the Q730's
// wx4comfile.ini): the last port choice, the last chosen module, and the
// names the user gave to modules. Text lines:
//   1. the port name (a device path or "TCPIP");
//   2. only when line 1 is "TCPIP": the MAC text of the chosen module;
//   3. only when there are named or found modules: their count, in decimal;
//   4. per module two lines: its MAC text; its name, or a single blank.
// Kept where the port-settings file is kept (the user's settings folder; a
// file in the program folder serves as the defaults).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shared/link/transport_holder.h"

struct DeviceListFile {
    std::string portName;
    std::string savedDevice;
    // MAC text and name of each module, in file order; a name may be empty.
    std::vector<std::pair<std::string, std::string>> modules;
};

std::string FormatDeviceList(const DeviceListFile& file);
// Reads the lines as the format says. A text of 3 bytes or less gives only
// the port line; a count larger than the pairs that follow reads the pairs
// there are; a single blank name is no name.
DeviceListFile ParseDeviceList(const std::string& text);

// Into the user's settings folder, as SaveSettingsText.
bool SaveDeviceList(const DeviceListFile& file, const std::string& fileName, std::string* problem = nullptr);
// False, with `file` unchanged, when the file opens nowhere.
bool LoadDeviceList(DeviceListFile& file, const std::string& fileName);

// Each found module takes the name the file gives its MAC text (the first
// module with that MAC only).
void NameModules(std::vector<EthernetDevice>& found, const DeviceListFile& file);
// The module lines to save: every found module with its name, then every
// module the file named that the search did not find now (its name is kept
// for a later search that finds it again).
std::vector<std::pair<std::string, std::string>> ModulesToSave(const std::vector<EthernetDevice>& found,
                                                               const DeviceListFile& previous);

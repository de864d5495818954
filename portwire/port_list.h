// The serial ports of this machine, for the port lists of the connection dialogs.
#pragma once

#include <string>
#include <vector>

struct SerialPortEntry {
    std::string path;        // what is opened and stored: the stable by-id path where one exists
    std::string kernelName;  // ttyUSB0, ttyS0 ...
};

// Natural order of kernel names: by kind, then by number (ttyS1, ttyS3, ttyS10;
// ttyUSB2 before ttyUSB10).
bool PortNameLess(const std::string& a, const std::string& b);

// Serial ports that have a device behind them, in natural order of their
// kernel names (the stable by-id path is shown, the kernel name sorts). The two
// roots are settings so that tests can hand in a tree of their own.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& sysClassTty = "/sys/class/tty",
                                             const std::string& serialById = "/dev/serial/by-id");

// The port names a user can choose from: the serial ports, then "TCPIP".
std::vector<std::string> ListPortNames();

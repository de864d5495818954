// drive-sim: the simulated drive as a program, for trying the configurators by
// hand. Starts with the factory values of a new drive and serves one line (a
// pseudo terminal or TCP on 127.0.0.1) until SIGINT or SIGTERM.
#include <signal.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "drivesim/drive_sim.h"
#include "drivesim/ethernet_modules.h"
#include "drivesim/factory_image.h"

namespace {

constexpr const char* kUsage =
    "Usage: drive-sim (--pty | --tcp PORT) [options]\n"
    "A simulated variable-frequency drive: a Modbus RTU slave for testing.\n"
    "\n"
    "  --pty              serve on a new pseudo terminal; prints the device path\n"
    "  --tcp PORT         serve RTU frames over TCP on 127.0.0.1 (0: a free port);\n"
    "                     prints the port\n"
    "  --station N        answer as station N (1..247); repeat for several (default 1)\n"
    "  --series NAME      q730 or r640 (default q730)\n"
    "  --model CODE       model code register 0x0D00 (default 1)\n"
    "  --firmware WORD    firmware register 0x0D01 (default 1440)\n"
    "  --series-code WORD series code register 0x252F (default 0x0400)\n"
    "  --r640-family N    an R640 of model family 1 or 2: its series, series code,\n"
    "                     model code and firmware (options after it still apply)\n"
    "  --password N       start with parameter password N (1..65535) in force\n"
    "  --plc-password N   start with the PLC program locked by password N (q730)\n"
    "  --search PORT      with --tcp: answer the Ethernet module search on\n"
    "                     127.0.0.1 at PORT (0: a free port) as a module in front\n"
    "                     of the drive; prints the setting with which the\n"
    "                     configurators search there:\n"
    "                     FERROWEN_MODULE_SEARCH=127.0.0.1:PORT\n"
    "  --data FOLDER      the data files of the factory values (default: the\n"
    "                     series' data folder of the source tree)\n"
    "  --sparse-map       hold only the registers a real drive has (the\n"
    "                     parameters of the data files, identity, status,\n"
    "                     control, password and PLC registers) and refuse a\n"
    "                     read or write of any other address with exception 2\n"
    "  --help             show this text\n"
    "\n"
    "Every parameter starts with its factory value for the series and model, as\n"
    "the configurators' data files give it.\n"
    "\n"
    "Numbers may be decimal or 0x-prefixed hexadecimal.\n";

// What the arguments asked for. ParseCommandLine fills it and checks the combinations, so main and
// SetFactoryState can rely on exactly one of pty and tcpPort being set unless help is.
struct CommandLine {
    drivesim::Options options;
    bool pty = false;
    // Optional rather than 0 for "not given", since 0 is a valid request for a free port; the same
    // goes for searchPort.
    std::optional<uint16_t> tcpPort;
    std::optional<uint16_t> searchPort;
    // 0 stands for "not given", which works because ParsePassword refuses 0.
    uint16_t plcPassword = 0;
    std::string dataFolder;
    bool help = false;
};

// The MAC address the simulated module answers the search with.
constexpr std::array<uint8_t, 6> kModuleMac{0x00, 0x20, 0x4a, 0x14, 0x01, 0x18};

// Converts the whole text or throws; the option name only serves the message. Callers cast the
// result to a narrower type, so max must fit that type.
unsigned long ParseNumber(std::string_view option, const std::string& text, unsigned long max) {
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: 1440 and 0x5A0 give the same value.
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // Empty text needs its own test, as strtoul then stops at the terminator just as after a good
    // number. A minus sign is refused because strtoul would accept it and wrap the value round. A
    // number too large for the type comes back as ULONG_MAX, which is above the limits used here.
    if (text.empty() || *end != '\0' || text[0] == '-' || value > max) {
        throw std::runtime_error(std::string(option) + ": not a number in 0.." + std::to_string(max) + ": " +
                                 text);
    }
    return value;
}

uint16_t ParsePassword(std::string_view option, const std::string& text) {
    const unsigned long password = ParseNumber(option, text, 0xFFFF);
    if (password == 0) throw std::runtime_error(std::string(option) + ": 0 means no password");
    return static_cast<uint16_t>(password);
}

// The match is exact and case-sensitive, so "Q730" is refused.
drivesim::DriveSeries ParseSeries(const std::string& text) {
    if (text == "q730") {
        return drivesim::DriveSeries::Q730;
    }
    if (text == "r640") {
        return drivesim::DriveSeries::R640;
    }
    throw std::runtime_error("--series: q730 or r640, not " + text);
}

// Applies one option that takes a value.
void ApplyValueOption(CommandLine& line, std::string_view option, const std::string& value) {
    drivesim::Options& options = line.options;
    if (option == "--tcp") {
        line.tcpPort = static_cast<uint16_t>(ParseNumber(option, value, 0xFFFF));
    } else if (option == "--station") {
        // The limit of 247 also keeps the cast to uint8_t below from losing bits.
        const unsigned long station = ParseNumber(option, value, 247);
        if (station == 0) {
            throw std::runtime_error("--station: 0 is the broadcast address, which never answers");
        }
        // Appends, so repeated options add up: "--station 3 --station 7" answers as both.
        options.stations.push_back(static_cast<uint8_t>(station));
    } else if (option == "--series") {
        options.series = ParseSeries(value);
    } else if (option == "--model") {
        options.modelCode = static_cast<uint16_t>(ParseNumber(option, value, 0xFFFF));
    } else if (option == "--firmware") {
        options.firmwareWord = static_cast<uint16_t>(ParseNumber(option, value, 0xFFFF));
    } else if (option == "--r640-family") {
        // The range check lets 0 through, hence the separate test on the next line.
        const unsigned long family = ParseNumber(option, value, 2);
        if (family == 0) throw std::runtime_error("--r640-family: 1 or 2");
        // Only these four fields are taken from the profile, so stations, passwords and the map
        // setting given earlier survive. The order of options matters: "--model 5 --r640-family 1"
        // ends with the family's model code, the reverse order with 5.
        const drivesim::Options profile = drivesim::R640Options(static_cast<int>(family));
        options.series = profile.series;
        options.seriesCode = profile.seriesCode;
        options.modelCode = profile.modelCode;
        options.firmwareWord = profile.firmwareWord;
    } else if (option == "--series-code") {
        options.seriesCode = static_cast<uint16_t>(ParseNumber(option, value, 0xFFFF));
    } else if (option == "--password") {
        // The flag goes with the password value; set both together.
        options.passwords = true;
        options.parameterPassword = ParsePassword(option, value);
    } else if (option == "--plc-password") {
        line.plcPassword = ParsePassword(option, value);
    } else if (option == "--search") {
        line.searchPort = static_cast<uint16_t>(ParseNumber(option, value, 0xFFFF));
    } else if (option == "--data") {
        line.dataFolder = value;
    } else {
        throw std::runtime_error("unknown option " + std::string(option) + " (see --help)");
    }
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    // Empties the list first, so that "--station 5" means station 5 alone and an empty list after
    // the loop shows that none was given.
    line.options.stations.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
        } else if (option == "--pty") {
            line.pty = true;
        } else if (option == "--sparse-map") {
            line.options.sparseMap = true;
        } else if (i + 1 < argc) {
            // Takes the next argument as the value whatever it looks like: in "--tcp --pty" the
            // text "--pty" reaches ParseNumber, which throws. An unknown option with an argument
            // after it is reported by ApplyValueOption, one at the very end by the branch below.
            ApplyValueOption(line, option, argv[++i]);
        } else {
            throw std::runtime_error(std::string(option) + ": missing value or unknown option (see --help)");
        }
    }
    if (line.options.stations.empty()) {
        line.options.stations.push_back(1);
    }
    // Equal means both given or neither given, and either is refused.
    if (!line.help && line.pty == line.tcpPort.has_value()) {
        throw std::runtime_error("give exactly one of --pty and --tcp PORT (see --help)");
    }
    if (line.searchPort && !line.tcpPort) {
        throw std::runtime_error("--search: a module search leads to a TCP link; give --tcp PORT too");
    }
    // This check and the folder choice below wait until all arguments are read, because a later
    // --series or --r640-family can still change the series.
    if (line.plcPassword != 0 && line.options.series != drivesim::DriveSeries::Q730) {
        throw std::runtime_error("--plc-password: only a q730 drive has a PLC program");
    }
    if (line.dataFolder.empty()) {
        line.dataFolder =
            line.options.series == drivesim::DriveSeries::Q730 ? DRIVE_SIM_Q730_DATA : DRIVE_SIM_R640_DATA;
    }
    return line;
}

// Every register of the drive with its factory value, then the PLC lock.
void SetFactoryState(drivesim::DriveSim& drive, const CommandLine& line) {
    for (const auto& [address, value] : drivesim::FactoryRegisters(line.options, line.dataFolder)) {
        drive.SetRegister(address, value);
    }
    if (line.plcPassword != 0) {
        drive.SetPlcPassword(line.plcPassword);
    }
}

// Blocks SIGINT and SIGTERM in every thread and waits for one of them here.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask. A thread started earlier could still take the signal, whose
    // default action ends the process without reaching drive.Stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    // Catching here also unwinds the stack, so the drive and modules are destroyed when a later
    // step fails.
    try {
        const CommandLine line = ParseCommandLine(argc, argv);
        if (line.help) {
            std::cout << kUsage;
            return EXIT_SUCCESS;
        }
        const sigset_t signals = BlockStopSignals();  // before any thread starts
        drivesim::DriveSim drive(line.options);
        // Filled before the line opens, so a client cannot read a register that has no factory
        // value yet.
        SetFactoryState(drive, line);
        // Declared outside the branch so the module search keeps running during sigwait; being
        // declared after the drive, it is destroyed before it.
        std::optional<drivesim::EthernetModules> modules;
        if (line.pty) {
            // std::endl flushes, so a script reading through a pipe gets the path while the
            // program goes on running.
            std::cout << drive.StartPty() << std::endl;
        } else {
            const uint16_t port = drive.StartTcp(*line.tcpPort);
            std::cout << port << std::endl;
            if (line.searchPort) {
                modules.emplace(*line.searchPort);
                // Passes on the port StartTcp returned, not the one requested, which may have been
                // 0.
                modules->Add(kModuleMac, port);
                std::cout << "FERROWEN_MODULE_SEARCH=127.0.0.1:" << modules->Port() << std::endl;
            }
        }
        int received = 0;
        // Sleeps until either signal arrives; which one it was makes no difference.
        sigwait(&signals, &received);
        drive.Stop();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "drive-sim: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

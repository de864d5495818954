// The registers of a new drive: every parameter with the factory value that the
// configurators' data files give a new project of the drive's model, so that
// the simulated drive starts as a drive from the factory would.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"

namespace q730 {
class CQ730Doc;
}  // namespace q730

namespace drivesim {

// Address and value of one register.
using RegisterValue = std::pair<uint16_t, uint16_t>;

// The register value of a Q730 parameter's factory text: by the form that the
// transfer tables read the parameter with where it is no scaled number (digit
// form, hexadecimal, parameter reference, status and bit strings, fault and
// drive codes, dates, times), else the text's decimal number scaled by the
// decimals it is written with (negative values in two's complement). False
// for a text of no such form.
bool Q730FactoryRegisterValue(int group, int position, const std::string& text, uint16_t& value);

// Every parameter of a Q730 project's table at its register (GG x 256 + NN)
// with its factory value; 12-00 also in its register pair 0x2510 (high word)
// and 0x2511. The codes of texts with no register form go to `unconverted`.
std::vector<RegisterValue> Q730ParameterRegisters(const q730::CQ730Doc& document,
                                                  std::vector<std::string>* unconverted = nullptr);

// The factory values of a drive of the options' series and model (an R640 of
// the second family by its series code, at 50 Hz), as a new project of the
// configurator reads them from its data files in `dataFolder` (PARAM.DAT,
// PARAMS.DAT, IntialParam.DAT). The identity registers that the options give
// (model code, firmware, lock state) are left out. A model that the
// initial-value file lacks keeps the definition file's values (the reason is
// told on stderr). Throws std::runtime_error, naming the folder, when the
// definition file cannot be read.
std::vector<RegisterValue> FactoryRegisters(const Options& options, const std::string& dataFolder);

}  // namespace drivesim

// The CSV import on any bytes: lines, fields, the check of every line
// against the project's parameters and of every value it takes.
#include <cstdint>
#include <string>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"
#include "q730/exchange/param_exchange.h"
#include "q730/link/drive_state.h"
#include "shared/base/csv_file.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzing();
    static ProjectFrameState frame;
    static const CQ730Doc doc(frame);
    static const DriveState state;
    CCsvFile file;
    file.OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    file.ReadLines(lines);
    std::vector<ParamGroup> groups = doc.Groups();
    (void)ApplyCsvLines(groups, lines, ValueCheckOf(doc, state));
    return 0;
}

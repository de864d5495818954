// The CSV import on any bytes: lines, fields and the check of every line
// against the project's parameters.
#include <cstdint>
#include <string>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"
#include "q730/exchange/param_exchange.h"
#include "shared/base/csv_file.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzing();
    static ProjectFrameState frame;
    static const CQ730Doc doc(frame);
    CCsvFile file;
    file.OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    file.ReadLines(lines);
    std::vector<ParamGroup> groups = doc.Groups();
    (void)ApplyCsvLines(groups, lines);
    return 0;
}

// The launcher's hand-over file is read from a folder on disk: any text must
// give a checked record, and a link record must name a port the program may open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/base/handover_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    const HandoverRecord record =
        ParseHandover(std::string(reinterpret_cast<const char*>(data), size), &problem);
    if (record.mode == HandoverMode::OpenLink && !IsAcceptablePortName(record.link.portText)) std::abort();
    if (record.mode == HandoverMode::None && record.link.station != 0 && problem.empty()) std::abort();
    return 0;
}

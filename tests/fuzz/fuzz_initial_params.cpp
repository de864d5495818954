// The initial-value reader on any text; the first byte chooses the model code.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    SetUpFuzzing();
    ProjectFrameState frame;
    frame.modelCode = data[0] % 64;
    CQ730Doc doc(frame);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    doc.LoadInitialParamsFrom(in);
    return 0;
}

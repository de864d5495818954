// The parameter definition reader on any text.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzing();
    static ProjectFrameState frame;
    static CQ730Doc doc(frame);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (doc.LoadParamTableFrom(in)) {
        // Every entry position of the table can be asked for.
        for (int group = 0; group < 25; ++group) {
            (void)doc.ParamIndex(group, 100);
        }
    }
    return 0;
}

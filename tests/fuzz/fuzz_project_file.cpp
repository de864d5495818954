// The project file reader on any bytes: it must refuse or read, never crash,
// and a refused file must leave the document as it was.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzing();
    ProjectFrameState frame;
    CQ730Doc doc(frame);
    std::vector<uint8_t> before;
    doc.EncodeProject(before);
    if (!doc.LoadProjectFrom(std::span(data, size))) {
        std::vector<uint8_t> after;
        doc.EncodeProject(after);
        if (after != before) {
            std::abort();  // a refused file changed the document
        }
        return 0;
    }
    // What was read can be written again.
    std::vector<uint8_t> written;
    doc.EncodeProject(written);
    return 0;
}

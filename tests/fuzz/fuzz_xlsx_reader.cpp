// The workbook reader on any bytes, and the import's check of what it read
// against the project's parameters.
#include <cstdint>
#include <span>

#include "fuzz_setup.h"
#include "q730/document/q730_doc.h"
#include "q730/exchange/param_exchange.h"
#include "q730/link/drive_state.h"
#include "shared/workbook/workbook.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzing();
    static ProjectFrameState frame;
    static const CQ730Doc doc(frame);
    static const DriveState state;
    Workbook workbook;
    std::string detail;
    if (ReadWorkbookBytes(std::span<const uint8_t>(data, size), workbook, &detail) == WorkbookError::None) {
        std::vector<ParamGroup> groups = doc.Groups();
        (void)ApplyWorkbook(groups, workbook, ValueCheckOf(doc, state));
    }
    return 0;
}

// The trend file readers on any bytes: the CSV reader directly, and the
// workbook reader followed by the "GraphData" sheet's reader. A recording that
// is read must hold what the limits allow and keep its times in order.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "shared/trend/trend_file.h"
#include "shared/workbook/workbook.h"

namespace {

void Check(const TrendRecording& recording) {
    const auto& samples = recording.store.Samples();
    if (samples.size() > kMaxTrendFileSamples) std::abort();
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].time < samples[i - 1].time) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TrendRecording recording;
    TrendFileError error;
    if (ReadTrendCsv(std::string(reinterpret_cast<const char*>(data), size), recording, error))
        Check(recording);
    Workbook workbook;
    if (ReadWorkbookBytes(std::span(data, size), workbook, nullptr) == WorkbookError::None) {
        TrendRecording fromSheet;
        if (ReadTrendWorkbook(workbook, fromSheet, error)) Check(fromSheet);
    }
    return 0;
}

// The R640's port-settings file (rcomfile.ini) on any text: no crash, every
// index within the R640's lists, and settings that were read write back to
// text that reads the same. The model list file (M7-6300.SPE) on the same
// text: no crash, a description for every model it lists, and the entry the
// dialog opens on within the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "r640/shell/drive_commands.h"
#include "r640/shell/model_select.h"
#include "shared/base/string_table.h"

using namespace r640;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PortSettings settings = R640DefaultPortSettings();
    ParseR640PortSettings(text, settings);
    if (settings.baudIndex < 0 || settings.baudIndex > 3) std::abort();
    if (settings.dataBitsIndex < 0 || settings.dataBitsIndex > 1) std::abort();
    if (settings.parityIndex < 0 || settings.parityIndex > 2) std::abort();
    if (settings.stopBitsIndex < 0 || settings.stopBitsIndex > 1) std::abort();
    PortSettings again = R640DefaultPortSettings();
    ParseR640PortSettings(FormatPortSettings(settings), again);
    if (FormatPortSettings(again) != FormatPortSettings(settings)) std::abort();
    static const bool loaded =
        LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-print.txt");
    (void)loaded;
    const ModelList models = ParseModelList(text);
    if (models.m_models.size() != models.m_descriptions.size()) std::abort();
    const int chosen = FindModelIndex(models.m_models, text.substr(0, 8));
    if (!models.m_models.empty() && (chosen < 0 || chosen >= static_cast<int>(models.m_models.size())))
        std::abort();
    return 0;
}

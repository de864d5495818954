// The R640 project core's readers on any bytes: the first byte chooses the
// project file, the definition text or the initial-value text, and the model.
#include <cstdint>
#include <span>
#include <string_view>

#include "r640/document/definition_file.h"
#include "r640/document/initial_values.h"
#include "r640/document/r640_doc.h"

using namespace r640;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    static ProjectValues project = [] {
        ProjectValues values;
        values.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        return values;
    }();
    switch (data[0] % 3) {
        case 0: {
            CR640Doc document(project);
            document.LoadProject(rest, "fuzz.rf7");
            break;
        }
        case 1:
            ParseParamDefinitions(text);
            break;
        default: {
            std::vector<ParamGroup> groups = ParseParamDefinitions("a@1$2*\n#g\n");
            ApplyInitialRecords(ParseInitialValues(text), data[0] % 2 ? 17826997 : 1205, true, groups);
            break;
        }
    }
    return 0;
}

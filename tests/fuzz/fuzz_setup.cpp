#include "fuzz_setup.h"

#include <memory>

#include "project_fixture.h"

namespace {

// Messages would pile up over millions of runs; nobody reads them here.
class SilentUiServices : public HeadlessUiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override {}
};

}  // namespace

void SetUpFuzzing() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    static SilentUiServices ui;
    InstallUiServices(&ui);
    LoadDocumentStrings();
    static FixtureFolder folder;  // PARAM.DAT and IntialParam.DAT as the program folder
}

// M7 Программа Ferrowen: the launcher of the configurators.
#include <cstdio>
#include <filesystem>

#include "launcher/ui/kv3_app.h"
#include "launcher/ui/launcher_bundle.h"
#include "shared/base/program_folder.h"
#include "shared/ui/assert_output.h"

wxIMPLEMENT_APP_NO_MAIN(launcher::CKV3App);

int main(int argc, char** argv) {
    // Without its bundle the launcher cannot show anything; it says so before
    // it needs a display, so the line also reaches a terminal without one.
    std::error_code ec;
    if (!SetProgramFolderFromExecutable() ||
        !std::filesystem::is_directory(launcher::LauncherBundleFolder(), ec)) {
        std::fprintf(stderr,
                     "M7 Программа Ferrowen: cannot start: the resource bundle Z7ozi is missing beside the "
                     "program\n");
        return 1;
    }
    SendWxChecksToErrorOutput("M7 Программа Ferrowen");
    return wxEntry(argc, argv);
}

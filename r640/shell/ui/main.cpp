// M7-6300 Ferrowen: the R640 configurator.
#include <cstdio>
#include <filesystem>

#include "r640/shell/ui/configurator_app.h"
#include "shared/base/program_folder.h"
#include "shared/ui/assert_output.h"

wxIMPLEMENT_APP_NO_MAIN(r640::CConfiguratorApp);

int main(int argc, char** argv) {
    // Without its bundle the program cannot show anything; it says so before
    // it needs a display.
    std::error_code ec;
    if (!SetProgramFolderFromExecutable() || !std::filesystem::is_directory(ProgramFolder() + "Uiskin", ec)) {
        std::fprintf(
            stderr,
            "M7-6300 Ferrowen: cannot start: the resource bundle Uiskin is missing beside the program\n");
        return 1;
    }
    SendWxChecksToErrorOutput(r640::kProgramName);
    return wxEntry(argc, argv);
}

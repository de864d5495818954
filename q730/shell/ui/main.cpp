// M7-H4100 Ferrowen: the Q730 configurator.
#include <cstdio>
#include <filesystem>

#include "q730/shell/ui/configurator_app.h"
#include "shared/base/program_folder.h"
#include "shared/ui/assert_output.h"

wxIMPLEMENT_APP_NO_MAIN(q730::CConfiguratorApp);

int main(int argc, char** argv) {
    // Without its bundle the program cannot show anything; it says so before it
    // needs a display, so the line also reaches a terminal without one.
    std::error_code ec;
    if (!SetProgramFolderFromExecutable() || !std::filesystem::is_directory(ProgramFolder() + "Uiskin", ec)) {
        std::fprintf(
            stderr,
            "M7-H4100 Ferrowen: cannot start: the resource bundle Uiskin is missing beside the program\n");
        return 1;
    }
    SendWxChecksToErrorOutput(q730::kProgramName);
    return wxEntry(argc, argv);
}

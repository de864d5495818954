/*
 * Keeps the program's name in a global and installs a wxWidgets assert handler that prints it with
 * each failed check.
 */
#include "shared/ui/assert_output.h"

#include <wx/debug.h>

#include <cstdio>

#include "shared/ui/wx_text.h"

namespace {

const char* g_program = "";

void WriteCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                const wxString& message) {
    std::fprintf(stderr, "%s: wx check failed: %s(%d) in %s(): %s: %s\n", g_program, Std(file).c_str(), line,
                 Std(function).c_str(), Std(condition).c_str(), Std(message).c_str());
}

}  // namespace

void SendWxChecksToErrorOutput(const char* program) {
    // Set before the handler, so that even the first failed check prints the name.
    g_program = program;
    wxSetAssertHandler(WriteCheck);
}

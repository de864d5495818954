// Starts wxWidgets for a benchmark that paints real windows: false without a
// display (the benchmark then reports an error instead of a figure).
#pragma once

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

inline bool StartBenchWx() {
    if (!std::getenv("DISPLAY")) return false;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

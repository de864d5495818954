// What the benchmarks of the drive commands' windows start from, once for the
// process: wx under the X server of the test run, the program's bundle, a
// shown main window, the progress window of the transfers over it and the wx
// user-interface services installed, inside an active event loop (the
// transfers run inside the program's loop; a benchmark has none running).
// Also the full repaint of a parameter list as the list benchmarks measure it.
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <string>

#include "bench_wx.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/wx_ui_services.h"

struct BenchWindows {
    wxFrame* frame = nullptr;
    CProgressDlg* progress = nullptr;
    std::unique_ptr<WxUiServices> ui;
    std::unique_ptr<wxEventLoop> loop;
    std::unique_ptr<wxEventLoopActivator> active;
};

// A program's shell bundle loader (its LoadShellBundle).
using ShellBundleLoader = bool (*)(const std::string& folder, std::string* error);

// `program` names the program's folders under resources/ ("q730", "r640"):
// its bundle is loaded with `loadBundle` once wx runs and its data folder
// becomes the program folder. Null without an X display or a bundle.
inline BenchWindows* StartBenchWindows(ShellBundleLoader loadBundle, const std::string& program) {
    static BenchWindows* windows = [&]() -> BenchWindows* {
        const std::string resources = FERROWEN_SOURCE_DIR "/resources/" + program;
        std::string error;
        if (!StartBenchWx() || !loadBundle(resources + "/Uiskin/", &error)) return nullptr;
        SetProgramFolder(resources + "/data/");
        auto* w = new BenchWindows;
        w->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 900));
        w->frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        w->frame->Show();
        w->progress = new CProgressDlg(w->frame);
        w->progress->PlaceIn(w->frame->GetClientSize());
        w->ui = std::make_unique<WxUiServices>([w] { return w->progress; });
        InstallUiServices(w->ui.get());
        w->loop = std::make_unique<wxEventLoop>();
        w->active = std::make_unique<wxEventLoopActivator>(w->loop.get());
        wxTheApp->Yield();
        return w;
    }();
    return windows;
}

// Lets the window system map and paint what is waiting.
inline void SettleBenchWindows() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Every visible row of the list painted again, at once.
inline void RepaintWholeList(CParameterListCtrl& list) {
    list.RowsWindow()->Refresh(false);
    list.RowsWindow()->Update();
}

// The windows of other parts of the R640 program that the main frame opens:
// each is a slot the frame calls, and a command whose slot is empty is grey.
// The slots are filled in one place, MakeFrameHooks (frame_hooks.cpp).
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "r640/document/r640_doc.h"
#include "r640/shell/drive_commands.h"
#include "shared/monitor/live_group.h"

namespace r640 {

// What a window opened from the frame may work on.
struct HookContext {
    wxWindow* parent = nullptr;
    ShellLink* link = nullptr;        // the program's link, its fields and transport
    CR640Doc* document = nullptr;     // the shown project; null without one
    wxString projectFolder;           // where the project's file choosers start (file_dialog.h)
    ProjectValues* values = nullptr;  // the shown project's values; null without one
    // A group for the monitoring windows a command opens: a failure of the
    // line in one of them stops them all, the linked stations are checked,
    // and one message names the failure and the stations dropped; the
    // windows follow the stations the link keeps. Empty: windows of their own.
    std::function<std::shared_ptr<LiveGroup>()> newLiveGroup;
    // The link held for one command of a window that stays open between its
    // commands (the group dialog's row writes and Transmit Group): no
    // watchdog tick or refresh pass exchanges while the returned object
    // lives. Empty: nothing is held.
    std::function<std::shared_ptr<void>()> holdLink;
};

// What the Model Select dialog gives a new project.
struct ModelChoice {
    std::string model;  // the model's name as the model table has it
    int baseFreq = 0;   // 0: 50 Hz, 1: 60 Hz
};

struct FrameHooks {
    // The Model Select dialog of New; nothing when cancelled. Without it New
    // makes a project of the frame's current model.
    std::function<std::optional<ModelChoice>(const HookContext&)> selectModel;
    // The group parameter dialog at a group (0 to 13) and the entry to
    // highlight (-1 none); true when it applied its values to the document.
    std::function<bool(const HookContext&, int group, int startRow)> openParaGroup;
    // The monitor windows of the INV menu.
    std::function<void(const HookContext&)> status;
    std::function<void(const HookContext&)> control;
    std::function<void(const HookContext&)> keyPad;
    std::function<void(const HookContext&)> graphWatch;
    // The comparison of the project with itself or the drive (dialogs 188 and 193).
    std::function<void(const HookContext&)> compare;
};

// The slots of the running program.
FrameHooks MakeFrameHooks();

}  // namespace r640

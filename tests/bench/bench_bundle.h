// Starts wxWidgets for a benchmark of a program's dialogs: the program's
// bundle (resources/<program>/Uiskin) loaded and the image loaders its
// pictures need, once for the process; false without a display or a bundle.
#pragma once

#include <wx/image.h>

#include <string>

#include "bench_wx.h"
#include "shared/ui/resource_bundle.h"

inline bool StartBenchWxWithBundle(const std::string& program) {
    static const bool started = [&] {
        if (!StartBenchWx()) return false;
        wxInitAllImageHandlers();
        std::string error;
        return LoadResourceBundle(FERROWEN_SOURCE_DIR "/resources/" + program + "/Uiskin/", {}, &error);
    }();
    return started;
}

// The time span dialog (dialog 5842): the width of the chart's whole time
// axis in minutes and seconds.
#pragma once

#include "shared/trend/ui/time_span_dlg.h"

namespace q730 {

class CIntervalDlg : public CTimeSpanDlg {
public:
    static constexpr const char* kResource = "IDD_INTERVAL";

    // Refused: 0 s (61906), an axis over 60 minutes, texts that are no whole
    // number; seconds below 1 come back.
    explicit CIntervalDlg(wxWindow* parent) : CTimeSpanDlg(parent, kResource, {61906, 64211, 64212, 1}) {}
};

}  // namespace q730

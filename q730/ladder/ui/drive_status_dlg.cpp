/*
 * Formats drive status values and shows them in a dialog together with the run state, direction
 * and fault text. ShowRunState keeps the run and direction flags, then passes each value through
 * SetValue, which formats it with DriveStatusText. SetValue can also be called alone for one value
 * and then uses the flags last kept.
 */
#include "q730/ladder/ui/drive_status_dlg.h"

#include <wx/xrc/xmlres.h>

#include <cstdio>

#include "q730/ladder/ladder_strings.h"
#include "shared/base/string_table.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr int kStrForward = 61492;
constexpr int kStrReverse = 61493;

}  // namespace

std::string DriveStatusText(int kind, float value) {
    if (kind < 0 || kind >= DriveStatusCount) return {};
    // Voltages, current and torque carry one decimal, the DC voltage comes in tenths.
    const bool tenths = kind >= StatusOutputVoltage && kind <= StatusOutputTorque;
    // A DC voltage of 3105 is shown as 310.5, while a set frequency of 50 is shown as 50.00.
    const double shown = kind == StatusDcVoltage ? value * 0.1 : value;
    char text[32];
    std::snprintf(text, sizeof text, tenths ? "%.1f" : "%.2f", shown);
    return text;
}

CDriveStatusDlg::CDriveStatusDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = XRCCTRL(*this, kValueControls[i], wxStaticText);
    m_error = XRCCTRL(*this, kErrorControl, wxStaticText);
    m_run = XRCCTRL(*this, kRunControl, wxStaticText);
    m_direction = XRCCTRL(*this, kDirectionControl, wxStaticText);
    Fit();
}

void CDriveStatusDlg::SetValue(int kind, float value) {
    if (kind < 0 || kind >= DriveStatusCount) return;
    if (wxStaticText* field = m_values[static_cast<size_t>(kind)])
        field->SetLabel(Wx(DriveStatusText(kind, value)));
    // The two flag texts have no kind of their own, so they are refreshed along with the set
    // frequency.
    if (kind != StatusSetFrequency) return;
    if (m_run) m_run->SetLabel(BundleText(m_running ? kStrRunning : kStrStopped));
    if (m_direction) m_direction->SetLabel(BundleText(m_reverse ? kStrReverse : kStrForward));
}

void CDriveStatusDlg::SetErrorText(const std::string& text) {
    if (m_error) m_error->SetLabel(Wx(text));
}

void CDriveStatusDlg::ShowRunState(const LadderScanEngine& run) {
    // Both flags are stored before the loop, because SetValue reads them when it reaches the set
    // frequency.
    m_running = run.runFlag != 0;
    m_reverse = run.directionFlag != 0;
    for (int kind = 0; kind < DriveStatusCount; ++kind)
        SetValue(kind, run.driveStatus[static_cast<size_t>(kind)]);
    // The new labels can differ in width from the old ones, so the sizers place them again.
    Layout();
}

}  // namespace q730

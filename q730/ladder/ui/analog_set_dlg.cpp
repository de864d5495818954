/*
 * Shows the engine's eight analog values in masked edits and writes typed values back. The
 * constructor puts the edits into the dialog resource and fills them through ShowValue; from then
 * on OnChange stores what AcceptAnalogText lets through or restores the engine's value. ShowV1
 * runs the other way, from the engine to the first edit, without the changed callback.
 */
#include "q730/ladder/ui/analog_set_dlg.h"

#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <cstring>

#include "q730/ladder/ladder_scan.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CAnalogSetDlg::CAnalogSetDlg(wxWindow* parent, LadderScanEngine& run, std::function<void()> changed)
    : m_run(run), m_changed(std::move(changed)) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    for (int i = 0; i < 8; ++i) {
        auto* edit = new CDecimalMaskEdit(this, wxID_ANY);
        edit->SetMask(AnalogRangeOf(i).mask);
        edit->SetText(AnalogRangeOf(i).initial);
        wxXmlResource::Get()->AttachUnknownControl(kValueControls[i], edit, this);
        edit->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnChange(i); });
        m_edits[static_cast<size_t>(i)] = edit;
    }
    for (int i = 0; i < 8; ++i) ShowValue(i);
    Fit();
    // Until this is set, OnChange returns at once, so a text event raised during the filling can
    // neither store a value nor reach the callback.
    m_initialised = true;
}

void CAnalogSetDlg::ShowValue(int index) {
    char text[32];
    const AnalogRange& range = AnalogRangeOf(index);
    // Zero-padded to the mask's width, as the edit shows its digits.
    std::snprintf(text, sizeof text, "%0*.*f", static_cast<int>(std::strlen(range.mask)), range.decimals,
                  static_cast<double>(m_run.analog[static_cast<size_t>(index)]));
    const wxString shown(text);
    m_edits[static_cast<size_t>(index)]->ChangeValue(shown);
}

void CAnalogSetDlg::ShowV1() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", m_run.analog[0]);
    if (m_edits[0]->GetValue() != text) m_edits[0]->ChangeValue(text);
}

void CAnalogSetDlg::OnChange(int index) {
    if (!m_initialised) return;
    // While a drive-control coil exists the scan owns V1.
    const bool owned = index == 0 && m_run.lastInverterCoil != -1;
    // An owned V1 is handled like a refused text: no value results, and ShowValue puts the
    // engine's figure back over the typing.
    const std::optional<float> value =
        owned ? std::nullopt : AcceptAnalogText(index, Std(m_edits[index]->GetValue()));
    if (!value) {
        ShowValue(index);
        return;
    }
    SetAnalogValue(m_run, index, *value);
    if (m_changed) m_changed();
}

}  // namespace q730

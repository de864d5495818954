// The commands of the parameter list: comparison, export and import, and
// printing (print, print without asking, preview, print setup). They act on
// the parameter view and are disabled while it does not exist; the preview of
// the ladder view goes on to that view.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "q730/shell/ui/command_controller.h"

class wxPrintDialogData;

namespace q730 {

class CMainFrame;
class CParameterView;

namespace cmd {
inline constexpr int PrintDirect = 57608;
inline constexpr int PreviewInView = 57609;
inline constexpr int Compare = 32906;
inline constexpr int Export = 32908;
inline constexpr int Import = 32909;
}  // namespace cmd

class ListCommands : public CommandController {
public:
    explicit ListCommands(CMainFrame& frame);
    ~ListCommands() override;

    // The printer settings that printing, the preview and the print setup share.
    wxPrintDialogData& PrintData() { return *m_printData; }
    // Whether any printer can be used; the preview asks it first.
    void SetPrinterProbe(std::function<bool()> probe) { m_hasPrinter = std::move(probe); }
    bool HasPrinter() const { return m_hasPrinter(); }

    // The command's work, for the menu handlers and for tests.
    void Compare();
    void Export();
    void Import();
    void Print(bool prompt);
    void Preview();

private:
    void OnCompare(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintDirect(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnUpdateWithList(wxUpdateUIEvent& event);
    void OnUpdatePrintPreview(wxUpdateUIEvent& event);

    // The station of a comparison with the drive's values; -1 when cancelled.
    int ChooseStation();
    bool ReadDriveForComparison(CParameterView& view);
    void ExportTo(int format);

    CMainFrame& m_frame;
    std::unique_ptr<wxPrintDialogData> m_printData;
    std::function<bool()> m_hasPrinter;
};

}  // namespace q730

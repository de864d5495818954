#include "shared/ui/print_jobs.h"

#include <wx/filename.h>
#include <wx/printdlg.h>

#include <memory>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/frame_show.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// A page number beyond every printout's last page.
constexpr int kLastPossiblePage = 9999;

// A preview frame whose bar holds the buttons it was given. While it is open
// the other windows are disabled; when the window manager activates the
// window it was opened from (the menu that opened it closing, the dialog it
// was opened from ending), it takes the activation back: else the keys would
// go to a window that takes none, and Escape would not close the preview.
class CPreviewFrame : public wxPreviewFrame {
public:
    CPreviewFrame(wxPrintPreview* preview, wxWindow* parent, long buttons)
        : wxPreviewFrame(preview, parent, parent ? parent->GetLabel() : wxString(), wxDefaultPosition,
                         parent ? parent->GetSize() : wxDefaultSize),
          m_buttons(buttons) {
        // Its bar's events stay its own: the ids of the bar's buttons are
        // small numbers that the program's commands use as well, and a
        // frame passes what it does not handle to its parent, whose handler
        // of such a command (its update greying it) would take the button.
        SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
        if (parent) parent->Bind(wxEVT_ACTIVATE, &CPreviewFrame::OnParentActivated, this);
        // Shown while the window it was opened from is still active (the
        // menu's or the dialog's end hands that window the activation again):
        // it asks for the activation once it is on the screen.
        RaiseWhenShown(this);
    }
    ~CPreviewFrame() override {
        if (wxWindow* parent = GetParent())
            parent->Unbind(wxEVT_ACTIVATE, &CPreviewFrame::OnParentActivated, this);
    }

protected:
    void CreateControlBar() override {
        m_controlBar = new wxPreviewControlBar(m_printPreview, m_buttons, this);
        m_controlBar->CreateButtons();
    }

private:
    void OnParentActivated(wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) RaiseAfterEvent(*this);
    }

    long m_buttons;
};

}  // namespace

bool RunPrintJob(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt) {
    if (!prompt) {
        // Every page; printers keep the range within the printout's pages.
        data.SetAllPages(true);
        data.SetFromPage(1);
        data.SetToPage(kLastPossiblePage);
    }
    wxPrinter printer(&data);
    if (!printer.Print(DialogParent(parent), &printout, prompt)) return false;
    data = printer.GetPrintDialogData();
    return true;
}

bool ShowPrintPreview(wxWindow* parent, wxPrintout* screen, wxPrintout* print, wxPrintDialogData* data,
                      bool hasPrinter, int noPrinter, int failed, long buttons) {
    if (!hasPrinter) {
        delete screen;
        delete print;
        Ui().ShowMessage(LoadString(noPrinter), MessageKind::Error);
        return false;
    }
    auto* preview = new wxPrintPreview(screen, print, data);
    if (!preview->IsOk()) {
        delete preview;
        Ui().ShowMessage(LoadString(failed), MessageKind::Error);
        return false;
    }
    OpenPreviewFrame(preview, parent, buttons);
    return true;
}

wxPreviewFrame* OpenPreviewFrame(wxPrintPreview* preview, wxWindow* parent, long buttons) {
    auto* frame = new CPreviewFrame(preview, parent, buttons);
    frame->Initialize();
    // Over the window it previews, its bar and its pages laid out at that size from the start.
    if (parent) SetShownClientSize(frame, parent->GetClientSize());
    frame->Show();
    return frame;
}

void RunPageSetup(wxWindow* parent, wxPrintDialogData& data) {
    wxPageSetupDialogData setup(data.GetPrintData());
    wxPageSetupDialog dialog(DialogParent(parent), &setup);
    if (dialog.ShowModal() == wxID_OK) data.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}

std::string WithExtension(const wxString& path, const char* extension) {
    wxFileName name(path);
    if (!name.HasExt()) name.SetExt(extension);
    return Std(name.GetFullPath());
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

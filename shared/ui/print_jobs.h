// The print commands' work on a printout, as both programs run it: a print
// job with or without the print dialog, the preview frame and the page set-up.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

#include <ctime>
#include <string>

// Prints with the print dialog when `prompt`, else every page at once; the
// choices of a job that printed stay in `data`. False when nothing printed.
// The print dialog, like the page set-up's, belongs to the window
// DialogParent(parent) gives (top_windows.h).
bool RunPrintJob(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt);

// Opens the preview of a printout (one for the screen, one for printing from
// the preview), taking both. Without a printer the text `noPrinter` is shown,
// when the preview cannot start the text `failed`; false then. `buttons` are
// the preview bar's (wxPREVIEW_*).
bool ShowPrintPreview(wxWindow* parent, wxPrintout* screen, wxPrintout* print, wxPrintDialogData* data,
                      bool hasPrinter, int noPrinter, int failed, long buttons = wxPREVIEW_DEFAULT);

// Shows the preview in a frame of its own over `parent`, as large as its
// client area and with its title, with `buttons` (wxPREVIEW_*) in its bar;
// the frame takes the preview. It keeps the window manager's activation
// while it is open.
wxPreviewFrame* OpenPreviewFrame(wxPrintPreview* preview, wxWindow* parent, long buttons);

// The page set-up dialog; on OK its choices go into `data`.
void RunPageSetup(wxWindow* parent, wxPrintDialogData& data);

// A path the user chose, with the extension added when the name has none.
std::string WithExtension(const wxString& path, const char* extension);

// The local time now, for a printout's or a file's stamp.
std::tm LocalNow();

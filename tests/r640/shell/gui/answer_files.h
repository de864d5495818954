// Answers the file dialogs a command opens with a path, without showing them:
// the chooser takes the path and settles, as when a user picked it.
#pragma once

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <string>

#include "shared/ui/wx_text.h"
#include "support/file_chooser.h"

class AnswerFiles : public wxModalDialogHook {
public:
    explicit AnswerFiles(std::string path) : m_path(std::move(path)) { Register(); }
    ~AnswerFiles() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return wxID_NONE;
        ++asked;
        files->SetPath(Wx(m_path));
        SettleFileChooser();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    int asked = 0;

private:
    std::string m_path;
};

// The wx document of a Q730 project: a thin adapter over the core project
// CQ730Doc, which holds the data and reads and writes the files. The main
// frame decides when documents are made, shown, saved and deleted, so the
// framework's own questions and deletions are switched off here.
#pragma once

#include <wx/docview.h>

#include <memory>

#include "q730/document/q730_doc.h"

namespace q730 {

class CQ730WxDoc : public wxDocument {
public:
    CQ730WxDoc() = default;
    ~CQ730WxDoc() override;

    // The project; a document always has one once the main frame made it.
    CQ730Doc& Core() { return *m_core; }
    const CQ730Doc& Core() const { return *m_core; }
    void SetCore(std::shared_ptr<CQ730Doc> core) { m_core = std::move(core); }

    // The new-project step: a fresh title, not modified, the function-block
    // tables at their defaults.
    bool OnNewDocument() override;

    bool IsModified() const override;
    void Modify(bool modified) override;

    // Views are made by the main frame, not at creation.
    bool OnCreate(const wxString& path, long flags) override;
    // The main frame asks its own save question.
    bool OnSaveModified() override { return true; }
    // The document outlives its views; the main frame deletes it.
    void OnChangedViewList() override {}

private:
    // Shared with the project session, which decides when the project is replaced.
    std::shared_ptr<CQ730Doc> m_core;

    wxDECLARE_DYNAMIC_CLASS(CQ730WxDoc);
};

}  // namespace q730

// A parameter page as a window: the rows of its table as a grid of row
// buttons, red-or-black labels, value controls (window ids from the table),
// range captions and notes. It moves its controls into the page engine's
// values and back; everything else is the engine's (para_page_core.h).
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shared/pages/para_page_core.h"
#include "shared/pages/ui/refused_keys.h"

class CColorLabel;

class CParaPage : public wxPanel, public PageView {
public:
    CParaPage(wxWindow* parent, std::shared_ptr<ParaPageCore> core);
    ~CParaPage() override;

    ParaPageCore& Core() const { return *m_core; }
    const std::shared_ptr<ParaPageCore>& SharedCore() const { return m_core; }
    // A value control of the page by its id; null when the page has none.
    wxWindow* Control(int id) const;
    CColorLabel* Label(int row) const;

    // PageView
    void PullValues() override;
    void PushValues() override;
    void FocusControl(int control) override;

    // Clicks on the page: (page, control clicked, 0 for none).
    void SetClickSink(std::function<void(const std::shared_ptr<ParaPageCore>&, int)> sink) {
        m_clickSink = std::move(sink);
    }

private:
    void Build();
    void AddRow(wxFlexGridSizer* grid, int row);
    wxWindow* MakeValue(int row);
    wxWindow* MakeEdit(const RowSpec& spec, int id, int dialogWidth);
    wxSizer* MakeClockFields(const RowSpec& spec);
    wxChoice* MakeChoice(wxWindow* parent, int id, std::span<const char* const> items);
    void ShowCaptions();
    void PushChangedTexts();
    void ShowDescriptions();
    void OnRowButton(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClick(wxMouseEvent& event);

    std::shared_ptr<ParaPageCore> m_core;
    std::map<int, wxWindow*> m_controls;
    std::vector<CColorLabel*> m_labels;
    std::map<int, wxStaticText*> m_captions;
    std::map<int, wxStaticText*> m_descriptions;
    wxTimer m_timer;
    std::function<void(const std::shared_ptr<ParaPageCore>&, int)> m_clickSink;
    // A key an edit's filter refuses leaves its text and selection as they were.
    CRefusedKeys m_refusedKeys;
};

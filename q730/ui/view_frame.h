// What the Q730 project views share with the main frame that makes them: the
// child frame that holds a view's window in the main frame's client area, and
// the context a view is given. At most one child frame exists at a time;
// switching between them keeps the document.
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>

#include <functional>

#include "q730/shell/shell_state.h"

namespace q730 {

class CProjectChildFrame;

// Opens the group parameter dialog at a group table index and an entry
// position; true when the dialog applied its values (it ended with OK).
using GroupPageOpener = std::function<bool(int group, int startRow)>;

// What a view is given by the main frame that makes it: the maker of its child
// frame in the client area, the shell state it shows, and the group parameter
// dialog that a double click in the parameter list opens.
struct ViewContext {
    std::function<CProjectChildFrame*(wxView*, int)> makeFrame;
    const ShellState* shell = nullptr;
    GroupPageOpener openGroupPage;
};

// View kinds: the ladder view and the parameter view.
inline constexpr int kLadderViewKind = 0;
inline constexpr int kParamViewKind = 1;

class CProjectChildFrame : public wxPanel {
public:
    // onDestroyed runs when the frame goes, so that the main frame forgets it.
    CProjectChildFrame(wxWindow* parent, std::function<void()> onDestroyed);
    ~CProjectChildFrame() override;

    // The frame owns its view from now on; content is the view's window.
    void SetView(wxView* view, wxWindow* content);
    wxView* GetView() const { return m_view; }
    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }

private:
    wxView* m_view = nullptr;
    wxString m_title;
    std::function<void()> m_onDestroyed;
};

}  // namespace q730

// The launcher's view: the window picture with the two picture buttons over
// its halves, R640 on the left (button 140, start command 144) and Q730 on
// the right (button 143, start command 147).
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>

namespace launcher {

class CHoverButton;

class CKV3View : public wxPanel {
public:
    static constexpr int kButtonR640 = 140;
    static constexpr int kButtonQ730 = 143;

    // `start` gets the start command of a clicked button.
    CKV3View(wxWindow* parent, const wxBitmap& picture, std::function<void(int command)> start);

    CHoverButton* Button(int id) const;
    wxSize PictureSize() const { return m_picture.GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnButton(wxCommandEvent& event);

    wxBitmap m_picture;
    std::function<void(int)> m_start;
    CHoverButton* m_pButton140 = nullptr;
    CHoverButton* m_pButton143 = nullptr;
};

}  // namespace launcher

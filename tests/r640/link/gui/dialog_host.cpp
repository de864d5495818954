#include "dialog_host.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "private_x_server.h"
#include "shared/base/string_table.h"
#include "support/gui/user_input.h"

// Counts the looks in a row that find a dialog on screen where the program put
// it and in one place, as the window manager shows it. Not file-local: the
// watch of ActOnNextDialog holds one.
class PlacedLooks {
public:
    // The looks so far, this one included; 0 when it is not placed.
    int Look(const wxDialog* dialog) {
        const user_input::WindowOnScreen seen =
            dialog ? user_input::Observe(*dialog) : user_input::WindowOnScreen{};
        const bool placed = seen.mapped && seen.placed;
        m_looks = placed && dialog == m_dialog && seen.frame == m_frame ? m_looks + 1 : (placed ? 1 : 0);
        m_dialog = dialog;
        m_frame = seen.frame;
        return m_looks;
    }

private:
    const wxDialog* m_dialog = nullptr;
    wxRect m_frame;
    int m_looks = 0;
};

namespace {

// The X server first, so that wx opens its display; wx started once for the
// test program with the R640 bundle's link dialogs and texts loaded.
class WxHost : public testing::Environment {
public:
    void SetUp() override {
        m_display = std::make_unique<PrivateXServer>();
        static int argc = 1;
        static char name[] = "r640_link_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        for (const char* file : {"link-dialogs.xrc", "compare-dialogs.xrc"})
            ASSERT_TRUE(wxXmlResource::Get()->Load(
                std::string(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/") + file));
        for (const char* table : {"strings-link.txt", "strings-link-dialogs.txt", "strings-compare.txt",
                                  "strings-list.txt", "strings-registers.txt", "strings-writes.txt"})
            ASSERT_TRUE(LoadStringTable(std::string(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/") + table));
    }
    void TearDown() override {
        wxEntryCleanup();
        m_display.reset();
    }

private:
    std::unique_ptr<PrivateXServer> m_display;
};
testing::Environment* const kHost = testing::AddGlobalTestEnvironment(new WxHost);

// Acts on a modal dialog once the window manager shows it where the program put it.
class ActWhenShown : public wxTimer {
public:
    ActWhenShown(wxDialog& dialog, std::function<void()> act) : m_dialog(dialog), m_act(std::move(act)) {
        Start(20);
    }
    void Notify() override {
        if (m_looks.Look(&m_dialog) < 3) return;
        Stop();
        m_act();
        if (m_dialog.IsShown()) m_dialog.EndModal(wxID_ABORT);
    }

private:
    wxDialog& m_dialog;
    std::function<void()> m_act;
    PlacedLooks m_looks;
};

}  // namespace

// The dialog in front, with its last changes painted.
void Screenshot(wxTopLevelWindow& dialog, const std::string& name) {
    dialog.Raise();
    user_input::SettleForPicture(&dialog);
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    // The X server's own picture: wx's screen DC keeps showing its first
    // picture of the screen under GTK 3.
    if (user_input::SaveScreen(path)) return;
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG));
}

void ExpectBundleDialogs(const std::vector<BundleDialog>& dialogs) {
    for (const BundleDialog& dialog : dialogs) {
        wxDialog* window = wxXmlResource::Get()->LoadDialog(nullptr, dialog.resource);
        ASSERT_NE(window, nullptr) << dialog.resource;
        for (const char* control : dialog.controls)
            EXPECT_NE(window->FindWindow(XRCID(control)), nullptr) << dialog.resource << ": " << control;
        window->Destroy();
    }
}

bool Press(wxDialog& dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    if (!button || !button->IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

int RunModal(wxDialog& dialog, std::function<void()> act) {
    ActWhenShown user(dialog, std::move(act));
    return dialog.ShowModal();
}

// Watches the top-level windows for a shown dialog that was not there when
// the watch began.
struct ActOnNextDialog::Watch : public wxTimer {
    explicit Watch(std::function<void(wxDialog&)> what) : act(std::move(what)) {
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown()) before.push_back(window);
        Start(20);
    }
    wxDialog* NewDialog() const {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsShownOnScreen() &&
                std::find(before.begin(), before.end(), window) == before.end())
                return dialog;
        }
        return nullptr;
    }
    void Notify() override {
        wxDialog* dialog = NewDialog();
        if (looks.Look(dialog) < 3) return;
        Stop();
        done = true;
        act(*dialog);
        if (dialog->IsModal()) dialog->EndModal(wxID_ABORT);
    }
    std::function<void(wxDialog&)> act;
    std::vector<wxWindow*> before;
    PlacedLooks looks;
    bool done = false;
};

ActOnNextDialog::ActOnNextDialog(std::function<void(wxDialog&)> act) : m_watch(new Watch(std::move(act))) {}

ActOnNextDialog::~ActOnNextDialog() {
    delete m_watch;
}

bool ActOnNextDialog::Done() const {
    return m_watch->done;
}

// A user who presses keys and clicks while a command of the program waits for
// the drive, for the programs' GUI tests: the drive holds a reply; while the
// window thread waits for it, the input goes through the X server; then the
// reply goes. Whatever the program does with that input, it has received it
// before the command ends. Program-neutral: the programs link the wait's hook.
#pragma once

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "portwire/line_wait.h"
#include "support/gui/event_loops.h"
#include "support/gui/frame_under_way.h"
#include "support/gui/user_input.h"

// What the user does during the wait.
struct InputWhileHeld {
    std::string name;
    std::function<bool()> send;  // sends it through the X server at once
};

// The keys every window is pressed with during a wait: Return, Escape, space.
inline std::vector<InputWhileHeld> KeysWhileHeld() {
    std::vector<InputWhileHeld> keys;
    for (const auto& [name, key] :
         {std::pair{"Return", WXK_RETURN}, {"Escape", WXK_ESCAPE}, {"space", WXK_SPACE}})
        keys.push_back({name, [key] { return user_input::PressKeyInActive(key); }});
    return keys;
}

// The input sent with a frame of `window` begun just before it, which holds
// it in the program's queue until a loop runs after the wait. `frame` serves
// one sending.
inline InputWhileHeld WithFrameUnderWay(const InputWhileHeld& input, FrameUnderWay& frame,
                                        wxTopLevelWindow& window) {
    return {input.name + ", a frame under way as the wait ends", [send = input.send, &frame, &window] {
                return frame.Begin(window, [] { return !InLineWait(); }) && send();
            }};
}

// A click sent at once on a control of a busy window.
inline InputWhileHeld ClickWhileHeld(const std::string& name, const std::function<wxWindow*()>& control,
                                     wxRect area = wxRect()) {
    return {name, [control, area] {
                wxWindow* shown = control();
                return shown && user_input::ClickWhileBusy(*shown, area);
            }};
}

// The command events of one kind (a menu item's, a button's clicks) that
// reach a window, and those among them inside a wait on the line.
class CommandWatch {
public:
    CommandWatch(wxWindow& window, const wxEventTypeTag<wxCommandEvent>& type, int id = wxID_ANY)
        : m_window(&window), m_type(type), m_id(id) {
        window.Bind(type, &CommandWatch::OnCommand, this, id);
    }
    ~CommandWatch() {
        if (m_window) m_window->Unbind(m_type, &CommandWatch::OnCommand, this, m_id);
    }
    int acted = 0;
    int inWait = 0;

private:
    void OnCommand(wxCommandEvent& event) {
        ++acted;
        if (InLineWait()) ++inWait;
        event.Skip();
    }
    wxWeakRef<wxWindow> m_window;
    wxEventTypeTag<wxCommandEvent> m_type;
    int m_id;
};

// Sends the input from a timer once `held` holds while the window thread
// waits on the line, then, once the program has `received` it (when given),
// calls `release`; after the user's patience it releases anyway (and the test
// fails on `Sent()`).
class SendWhileHeld : public wxTimer {
public:
    SendWhileHeld(InputWhileHeld input, std::function<bool()> held, std::function<void()> release,
                  std::function<bool()> received = {})
        : m_input(std::move(input)),
          m_held(std::move(held)),
          m_release(std::move(release)),
          m_received(std::move(received)) {
        Start(5);
    }
    ~SendWhileHeld() override { Stop(); }
    bool Sent() const { return m_sent; }
    void Notify() override {
        // An input that runs a loop of its own (a box shown) comes back here.
        if (m_done || m_sending) return;
        const bool late = std::chrono::steady_clock::now() > m_patience;
        if (!m_sent && !late) {
            if (!(InLineWait() && m_held())) return;
            m_sending = true;
            m_sent = m_input.send();
            m_sending = false;
        }
        if (m_sent && !late && m_received && !m_received()) return;
        m_done = true;
        m_release();
    }

private:
    InputWhileHeld m_input;
    std::function<bool()> m_held;
    std::function<void()> m_release;
    std::function<bool()> m_received;
    std::chrono::steady_clock::time_point m_patience =
        std::chrono::steady_clock::now() + user_input::kPatience;
    bool m_done = false;
    bool m_sending = false;
    bool m_sent = false;
};

// Runs an event loop of the program, as its main loop runs, until `done`
// holds: a command that the user's click starts runs from it (not from a
// test's yield, inside which the windows would not be handed their events
// during the command's waits). False, with a test failure naming `what`,
// after the user's patience, that ends the test.
inline bool RunLoopUntil(const std::function<bool()>& done, const std::string& what,
                         std::source_location where = std::source_location::current()) {
    const bool met = RunLoopFor(done, user_input::kPatience);
    if (!met && !test_end::Ending()) test_end::WaitedInVain(what, user_input::kPatience, where);
    return met;
}

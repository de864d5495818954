// Presses in a live window while one of its commands is under way, on a slow
// line, as both programs' GUI tests make them: the drive answers every
// request late and holds one reply until the test lets it go, so that what
// the user presses meanwhile meets a command under way however busy the
// machine; the writes are counted in the drive's log.
#pragma once

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/line_wait.h"
#include "shared/base/string_table.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/picture_widget.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/top_windows.h"
#include "support/gui/user_input.h"

namespace live_presses {

inline constexpr uint16_t kControlWord = 0x2501;
inline constexpr uint16_t kFrequency = 0x2502;
// How late the slow line's drive answers.
inline constexpr int kSlowReplyMs = 300;

inline bool IsWriteTo(const drivesim::LoggedRequest& request, uint16_t reg) {
    const std::vector<uint8_t>& frame = request.bytes;
    return frame.size() == 8 && frame[1] == 0x06 && (frame[2] << 8 | frame[3]) == reg;
}

// RUN and then STOP of a monitor control window clicked where they show; each
// reaches the drive.
inline void RunAndStopByThePointer(wxWindow& control, const drivesim::DriveSim& sim) {
    ASSERT_TRUE(user_input::Click(*XRCCTRL(control, "IDC_RUN", wxButton)));
    EXPECT_TRUE(user_input::WaitFor([&] { return (sim.GetRegister(kControlWord) & 1) == 1; },
                                    "RUN to reach the drive"));
    ASSERT_TRUE(user_input::Click(*XRCCTRL(control, "IDC_STOP", wxButton)));
    EXPECT_TRUE(user_input::WaitFor([&] { return (sim.GetRegister(kControlWord) & 1) == 0; },
                                    "STOP to stop the drive"));
}

// The values the drive's log shows written to `reg` (function 6), in order.
inline std::vector<uint16_t> WritesTo(const drivesim::DriveSim& sim, uint16_t reg) {
    std::vector<uint16_t> values;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        if (IsWriteTo(request, reg))
            values.push_back(static_cast<uint16_t>(request.bytes[4] << 8 | request.bytes[5]));
    }
    return values;
}

// Whether the drive's log holds a request after the last write to `reg`: the
// window's next poll, which starts only once the window has taken the
// write's result, so that its next command is not dropped as one pressed
// while that write was under way.
inline bool PolledAfterLastWrite(const drivesim::DriveSim& sim, uint16_t reg) {
    const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
    for (size_t n = log.size(); n > 0; --n) {
        if (IsWriteTo(log[n - 1], reg)) return n < log.size();
    }
    return false;
}

// Whether the drive's log holds, after the last write to `reg`, a read
// (function 3) from each register of `firsts`: every window that reads from
// one of them has polled since.
inline bool EachReadAfterLastWrite(const drivesim::DriveSim& sim, uint16_t reg,
                                   std::initializer_list<int> firsts) {
    const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
    const auto write =
        std::find_if(log.rbegin(), log.rend(), [&](const auto& request) { return IsWriteTo(request, reg); });
    return std::all_of(firsts.begin(), firsts.end(), [&](int first) {
        return std::any_of(log.rbegin(), write, [&](const auto& request) {
            const std::vector<uint8_t>& frame = request.bytes;
            return frame.size() == 8 && frame[1] == 0x03 && (frame[2] << 8 | frame[3]) == first;
        });
    });
}

// Which requests a hold may keep the reply to (empty: any).
using RequestPick = std::function<bool(const std::vector<uint8_t>& request)>;

// Every reply late from now on; with `hold`, the reply to the next request
// (the window's, as no other thread talks to the drive; the next one `held`
// picks, when given, those before it answered at once) also waits for
// ReleaseReply. True once the drive holds it.
inline bool SlowLine(drivesim::DriveSim& sim, bool hold, const RequestPick& held = {}) {
    sim.ClearFaults();
    if (hold) sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .when = held});
    sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = kSlowReplyMs, .times = -1});
    if (!hold) return true;
    // Whichever request takes the hold: one that reached the drive just
    // before the hold was injected may take it too.
    return user_input::WaitFor([&] { return sim.HoldsAReply(); }, "a request whose reply the drive holds");
}

// The first press of a case on a slow line, with a reply held: that of the
// poll it waits behind (`behindPoll`), else that of its own exchange. True
// once the press was made and the drive holds the reply.
inline bool PressFirst(drivesim::DriveSim& sim, bool behindPoll, const std::function<bool()>& press) {
    if (!SlowLine(sim, behindPoll) || !press()) return false;
    // Its first request takes a slow reply's time at least: the one held
    // next is its own.
    return behindPoll || SlowLine(sim, true);
}

struct PressCase {
    const char* what;
    // The first press meets a poll whose reply the drive holds (it waits
    // behind it); else the first press's own exchange is held (it runs).
    bool behindPoll;
    std::vector<std::string> presses;
    uint16_t reg;
    // What the drive's log shows written to `reg`.
    std::vector<uint16_t> writes;
    // STOP went ahead of a command pressed before it: once STOP's result is
    // in, the user is told that command was not sent.
    bool superseded = false;
};

// Monitor control's presses, the same in both programs: RUN thrice gives
// one write; STOP goes next and a RUN not yet sent (waiting, or between its
// read and its write) does not go out, which is told after STOP; a second
// STOP while the first is under way adds nothing.
inline std::vector<PressCase> ControlPressCases() {
    constexpr uint16_t kRun = 0x0001;
    constexpr uint16_t kStop = 0x0000;
    const std::vector<std::string> runRunStop{"IDC_RUN", "IDC_RUN", "IDC_STOP"};
    return {{"RUN thrice", true, {"IDC_RUN", "IDC_RUN", "IDC_RUN"}, kControlWord, {kRun}},
            {"RUN waiting, RUN, STOP", true, runRunStop, kControlWord, {kStop}, true},
            {"RUN running, RUN, STOP", false, runRunStop, kControlWord, {kStop}, true},
            {"STOP twice", false, {"IDC_STOP", "IDC_STOP"}, kControlWord, {kStop}}};
}

// The boxes a program shows while a case runs: `expect` gets the user ready
// to answer one as users do (a program whose test keeps its messages instead
// of showing them has nothing to do); `told` gives the texts shown so far.
struct Boxes {
    std::function<void()> expect;
    std::function<std::vector<std::string>()> told;
};

// Runs a case on a slow line: the first press, a reply held, the other
// presses, the reply let go. `press` presses the control of a name through
// the X server and lets the program handle the press. Once the expected
// writes are in the log and the window has polled on, the log must hold
// exactly those, and the boxes told the case's superseded command, if any,
// and nothing else. Returns the time from the click of the last press to the
// last write.
inline std::optional<std::chrono::milliseconds> RunPresses(
    drivesim::DriveSim& sim, const PressCase& c, const std::function<bool(const std::string&)>& press,
    const Boxes& boxes) {
    SCOPED_TRACE(c.what);
    sim.ClearLog();
    const size_t toldBefore = boxes.told().size();
    if (c.superseded && boxes.expect) boxes.expect();
    if (!PressFirst(sim, c.behindPoll, [&] { return press(c.presses.front()); })) return std::nullopt;
    auto lastClick = std::chrono::steady_clock::now();
    for (size_t n = 1; n < c.presses.size(); ++n) {
        lastClick = std::chrono::steady_clock::now();
        if (!press(c.presses[n])) return std::nullopt;
    }
    sim.ReleaseReply();
    if (!user_input::WaitFor([&] { return WritesTo(sim, c.reg).size() >= c.writes.size(); }, "the writes")) {
        return std::nullopt;
    }
    // A write that still waited would go before the next poll: a few
    // exchanges later it has been made.
    const size_t logged = sim.RequestLog().size();
    if (!user_input::WaitFor([&] { return sim.RequestLog().size() >= logged + 6; },
                             "the window polling on")) {
        return std::nullopt;
    }
    EXPECT_EQ(WritesTo(sim, c.reg), c.writes);
    const std::vector<std::string> expected =
        c.superseded ? std::vector<std::string>{LoadString(kStrCommandSuperseded)}
                     : std::vector<std::string>{};
    if (!user_input::WaitFor([&] { return boxes.told().size() >= toldBefore + expected.size(); },
                             "the box that tells the command STOP went ahead of")) {
        return std::nullopt;
    }
    const std::vector<std::string> told = boxes.told();
    EXPECT_EQ(std::vector<std::string>(told.begin() + static_cast<std::ptrdiff_t>(toldBefore), told.end()),
              expected);
    std::optional<std::chrono::milliseconds> delay;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        if (IsWriteTo(request, c.reg)) {
            delay = std::chrono::duration_cast<std::chrono::milliseconds>(request.received - lastClick);
        }
    }
    return delay;
}

// Runs the cases one after the other, each from a stopped drive; `press`
// clicks the control of a name, and the program handles the click before the
// next; `boxes` are the program's message boxes. Prints how late each case's last write came after its last
// click.
inline void RunPressCases(drivesim::DriveSim& sim, const std::vector<PressCase>& cases,
                          const std::function<bool(const std::string&)>& press, const Boxes& boxes) {
    for (const PressCase& c : cases) {
        sim.SetRegister(kControlWord, 0);
        const std::optional<std::chrono::milliseconds> delay = RunPresses(
            sim, c,
            [&](const std::string& name) {
                if (!press(name)) return false;
                user_input::HandleEventsSent();
                return true;
            },
            boxes);
        if (delay)
            std::cout << c.what << ": the last write " << delay->count() << " ms after the last click\n";
    }
}

// Whether a request writes `value` to `reg` (function 6).
inline bool IsWriteOf(const drivesim::LoggedRequest& request, uint16_t reg, uint16_t value) {
    return IsWriteTo(request, reg) && (request.bytes[4] << 8 | request.bytes[5]) == value;
}

// A stop pressed while the windows poll a slow line whose drive holds the
// reply to the request in flight (a poll's: the windows are at work; the
// first that `pick` picks, when given), its
// reply let go once the program has taken the press (by the test, or by a
// hook of the window thread's waits for a stop that waits there). What goes
// before the
// stop's write is then fixed by the program, however busy the machine: the
// requests the drive's log shows after the held one up to the write of
// `value` to `reg`, in order; none when that write does not come.
inline std::optional<std::vector<drivesim::LoggedRequest>> RequestsAheadOfStop(
    drivesim::DriveSim& sim, const std::function<bool()>& press, uint16_t reg, uint16_t value,
    const RequestPick& pick = {}) {
    sim.ClearLog();
    // Nothing goes on the line while the reply is held: the held request is
    // the last one logged.
    if (!SlowLine(sim, true, pick)) return std::nullopt;
    const size_t held = sim.RequestLog().size();
    if (!press()) return std::nullopt;
    user_input::HandleEventsSent();
    // A stop that waits on the window thread for the poll to end has had the
    // reply let go by the wait's hook.
    if (sim.HoldsAReply()) sim.ReleaseReply();
    const auto written = [&] {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& request) { return IsWriteOf(request, reg, value); });
    };
    if (!user_input::WaitFor(written, "the stop's write")) return std::nullopt;
    sim.ClearFaults();
    const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
    std::vector<drivesim::LoggedRequest> ahead;
    for (size_t n = held; n < log.size() && !IsWriteOf(log[n], reg, value); ++n) ahead.push_back(log[n]);
    return ahead;
}

// The first register a read (function 3) asks for; -1 for any other request.
inline int ReadFrom(const std::vector<uint8_t>& request) {
    return request.size() == 8 && request[1] == 0x03 ? request[2] << 8 | request[3] : -1;
}

// The drive takes RUN's write (the run bit set in the control word) and
// drops its whole answer, then holds the reply to the next read of the word,
// the link's read-back, `lateMs`: past the program's time-out, RUN is then
// neither answered nor read back.
inline void LoseRunsAnswerAndItsReadBack(drivesim::DriveSim& sim, int lateMs = 1800) {
    sim.InjectFault({.kind = drivesim::FaultKind::ShortReply,
                     .dropBytes = 8,
                     .when = [](const std::vector<uint8_t>& request) {
                         return request.size() == 8 && request[1] == 0x06 &&
                                (request[2] << 8 | request[3]) == kControlWord && (request[5] & 1) == 1;
                     }});
    sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = lateMs, .when = [](const auto& request) {
                         return ReadFrom(request) == kControlWord;
                     }});
}

// Once STOP has been clicked while the drive holds a poll's reply, which is
// let go here: STOP's first read of the word goes unanswered, and its reply
// (the word still 1, in its frame with its CRC) comes 0.6 s after the drive
// has answered the read after it, as a relay that held it would send it: a
// frame nobody asked for by then.
inline void AnswerTheStopsReadLate(drivesim::DriveSim& sim) {
    const auto readOfTheWord = [](const std::vector<uint8_t>& request) {
        return ReadFrom(request) == kControlWord && request[5] == 1;
    };
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .when = readOfTheWord});
    sim.InjectFault({.kind = drivesim::FaultKind::TrailingBytes,
                     .delayMs = 600,
                     .skip = 1,
                     .trailingBytes = {0x01, 0x03, 0x02, 0x00, 0x01, 0x79, 0x84},
                     .when = readOfTheWord});
    sim.ReleaseReply();
}

// A press on a drive that falls silent, made while no poll is in flight: the
// drive holds the reply to a tick's last request (`tickEnd` picks it), so
// the press waits behind no poll and the next exchange is its own; once the
// program has taken the press, the drive falls silent from that exchange on
// (`fromWrite`: from the press's first write, its reads answered; with
// `writeAnswered`, from the request after that write, which is answered),
// its replies awaited for a silent drive's time-out (`shortTimeout`), and
// the held reply is let go. True once the press was made.
inline bool PressOnADriveFallingSilent(drivesim::DriveSim& sim, const RequestPick& tickEnd, bool fromWrite,
                                       const std::function<void()>& shortTimeout,
                                       const std::function<bool()>& press, bool writeAnswered = false) {
    sim.ClearFaults();
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .when = tickEnd});
    if (!user_input::WaitFor([&] { return sim.HoldsAReply(); }, "the reply to a tick's last request held"))
        return false;
    if (!press()) return false;
    user_input::HandleEventsSent();
    shortTimeout();
    if (fromWrite) {
        sim.InjectFault({.kind = writeAnswered ? drivesim::FaultKind::None : drivesim::FaultKind::Silence,
                         .when = [](const std::vector<uint8_t>& request) {
                             return request.size() > 1 && (request[1] == 0x06 || request[1] == 0x10);
                         }});
    }
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    sim.ReleaseReply();
    return true;
}

// Where a keypad's RUN and STOP keys lie on its picture.
struct KeypadKeys {
    wxPoint run;
    wxPoint stop;
};

// Presses a control of a live window by its name through the X server:
// "Return" (to the field that has the focus), "RUN" or "STOP" on a keypad's
// `picture` (null in another window), else the button of that name.
inline bool PressByName(const wxTopLevelWindow& window, wxWindow* picture, const KeypadKeys& keys,
                        const std::string& name) {
    if (name == "Return") return user_input::PressKey(window, WXK_RETURN);
    if (picture != nullptr) return user_input::ClickAt(*picture, name == "RUN" ? keys.run : keys.stop);
    wxWindow* button = window.FindWindow(XRCID(name.c_str()));
    return button != nullptr && user_input::Click(*button);
}

// The requests as the drive's log shows them, for a failure's message.
inline std::string Described(const std::vector<drivesim::LoggedRequest>& requests) {
    std::string text;
    for (const drivesim::LoggedRequest& request : requests) {
        char line[32];
        std::snprintf(line, sizeof line, "%02X %04X %04X; ", request.bytes[1],
                      request.bytes[2] << 8 | request.bytes[3], request.bytes[4] << 8 | request.bytes[5]);
        text += line;
    }
    return text;
}

// What RequestsAheadOfStop found for a stop, or another command, that writes
// the control word (its read of the word, then the closing read that proves
// the reads before the write): at most those two went ahead of the write,
// the word's read first.
inline void ExpectOnlyTheStopsReadsAhead(const std::optional<std::vector<drivesim::LoggedRequest>>& ahead) {
    ASSERT_TRUE(ahead.has_value()) << "the command's write reached the drive";
    EXPECT_LE(ahead->size(), 2u) << "ahead of the command's write: " << Described(*ahead);
    ASSERT_FALSE(ahead->empty());
    EXPECT_EQ(Described({ahead->front()}), "03 2501 0001; ") << "the command's read of the word";
}

// RUN clicked on a slow line (every reply kSlowReplyMs late; the caller sets
// the link's time-out) whose drive applies RUN's write and drops its whole
// answer, so that the link reads the word back once the write's wait has
// run out; STOP clicked while that wait runs (`DuringRunsWait`), or while
// the drive holds the reply to the read-back, which it lets go once the
// program has taken the click (`DuringTheReadBack`). What went on the line
// after the exchange in flight up to STOP's write, and how long after
// STOP's click that write came; nothing when the write did not come.
enum class StopClicked { DuringRunsWait, DuringTheReadBack };
struct StopAfterALostRun {
    StopClicked when{};
    std::vector<drivesim::LoggedRequest> ahead;
    std::chrono::milliseconds late{};
};
inline std::optional<StopAfterALostRun> StopDuringTheReadBackOfALostRun(
    drivesim::DriveSim& sim, const std::function<bool()>& pressRun, const std::function<bool()>& pressStop,
    StopClicked when = StopClicked::DuringTheReadBack) {
    sim.ClearFaults();
    sim.SetReplyDelay(std::chrono::milliseconds(kSlowReplyMs));
    sim.ClearLog();
    const auto isRun = [](const std::vector<uint8_t>& request) {
        return request.size() == 8 && request[1] == 0x06 && request[5] == 1;
    };
    sim.InjectFault({.kind = drivesim::FaultKind::ShortReply, .dropBytes = 8, .when = isRun});
    // The next read of the word after RUN's write: the link's read-back.
    if (when == StopClicked::DuringTheReadBack)
        sim.InjectFault(
            {.kind = drivesim::FaultKind::HoldReply,
             .when = [](const std::vector<uint8_t>& request) { return ReadFrom(request) == kControlWord; }});
    if (!pressRun()) return std::nullopt;
    user_input::HandleEventsSent();
    const bool inFlight =
        when == StopClicked::DuringTheReadBack
            ? user_input::WaitFor([&] { return sim.HoldsAReply(); }, "the reply to RUN's read-back held")
            : user_input::WaitFor(
                  [&] {
                      const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
                      return !log.empty() && IsWriteOf(log.back(), kControlWord, 1);
                  },
                  "RUN's write at the drive");
    if (!inFlight) return std::nullopt;
    // Nothing goes on the line while the link waits: RUN's write is the last
    // request logged, or the one before the read-back whose reply is held.
    const std::vector<drivesim::LoggedRequest> before = sim.RequestLog();
    const size_t run = when == StopClicked::DuringTheReadBack ? 2 : 1;
    if (before.size() < run || !IsWriteOf(before[before.size() - run], kControlWord, 1)) {
        ADD_FAILURE() << "RUN's write and its read-back: " << Described(before);
        return std::nullopt;
    }
    const auto click = std::chrono::steady_clock::now();
    if (!pressStop()) return std::nullopt;
    user_input::HandleEventsSent();
    if (when == StopClicked::DuringTheReadBack) sim.ReleaseReply();
    const auto written = [&] {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        return std::find_if(log.begin(), log.end(),
                            [](const auto& r) { return IsWriteOf(r, kControlWord, 0); }) != log.end();
    };
    if (!user_input::WaitFor(written, "STOP's write")) return std::nullopt;
    const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
    StopAfterALostRun found;
    found.when = when;
    for (size_t n = before.size(); n < log.size(); ++n) {
        if (IsWriteOf(log[n], kControlWord, 0)) {
            found.late = std::chrono::duration_cast<std::chrono::milliseconds>(log[n].received - click);
            break;
        }
        found.ahead.push_back(log[n]);
    }
    return found;
}

// What StopDuringTheReadBackOfALostRun found: STOP went right after the
// exchange in flight (RUN's write, or its read-back) with its own exchanges
// (its read of the word and the read that proves it), ahead of the rest of
// RUN: no read-back after a STOP clicked while RUN's write waited. Its write
// left within the exchange in flight and those two reads on the slow line,
// however busy the machine: within 2.5 s of a click during the read-back;
// within the write's wait (the link's time-out, `timeoutMs`) and those reads
// of a click during RUN's wait.
inline void ExpectTheStopNextAfterTheReadBack(const std::optional<StopAfterALostRun>& found,
                                              int timeoutMs = 0) {
    ASSERT_TRUE(found.has_value()) << "STOP's write reached the drive";
    ExpectOnlyTheStopsReadsAhead(std::optional(found->ahead));
    const long bound =
        found->when == StopClicked::DuringTheReadBack ? 2500 : timeoutMs + 2 * kSlowReplyMs + 500;
    EXPECT_LT(found->late.count(), bound) << "ms from STOP's click to its write";
    std::cout << "STOP's write " << found->late.count() << " ms after its click\n";
}

// While it lives, the first wait of the window thread on the line lets the
// held reply go: a stop that waits there for the poll in flight to end.
class ReleaseWhenWaiting {
public:
    explicit ReleaseWhenWaiting(drivesim::DriveSim& sim) {
        SetLineWaitHook([this, &sim] {
            // Once: a reply let go is still counted as held until it has left.
            if (!m_released && sim.HoldsAReply()) {
                sim.ReleaseReply();
                m_released = true;
            }
            RepaintWithoutInput();
        });
    }
    ~ReleaseWhenWaiting() { KeepWindowsDuringLineWaits(); }
    ReleaseWhenWaiting(const ReleaseWhenWaiting&) = delete;
    ReleaseWhenWaiting& operator=(const ReleaseWhenWaiting&) = delete;

private:
    bool m_released = false;
};

// While it lives, the window thread's waits on the line let the held reply
// go once Closing() has been called: a window's poller, stopping as the
// window closes, has dropped the command that waited before it waits for its
// worker, whose poll the reply holds.
class ReleaseWhenClosing {
public:
    explicit ReleaseWhenClosing(drivesim::DriveSim& sim) {
        SetLineWaitHook([this, &sim] {
            if (m_closing) sim.ReleaseReply();
            m_closing = false;
            RepaintWithoutInput();
        });
    }
    ~ReleaseWhenClosing() { KeepWindowsDuringLineWaits(); }
    ReleaseWhenClosing(const ReleaseWhenClosing&) = delete;
    ReleaseWhenClosing& operator=(const ReleaseWhenClosing&) = delete;
    // Called as the window hides.
    void Closing() { m_closing = true; }

private:
    bool m_closing = false;
};

// What the user presses stays uncovered by the live windows, as the X server
// shows them: each title of the main window's menu bar and its tool bars.
inline void ExpectMainBarsUncovered(wxFrame& frame) {
    const wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString title = bar->GetMenuLabelText(i);
        EXPECT_TRUE(user_input::Uncovered(frame, user_input::MenuTitleRect(frame, title)))
            << "the menu " << title.utf8_string();
    }
    std::vector<wxWindow*> bars;
    const std::function<void(wxWindow&)> find = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown()) continue;
            if (wxDynamicCast(child, wxAuiToolBar))
                bars.push_back(child);
            else
                find(*child);
        }
    };
    find(frame);
    EXPECT_FALSE(bars.empty()) << "the main window shows no tool bar";
    for (wxWindow* toolbar : bars) EXPECT_TRUE(user_input::Uncovered(*toolbar)) << "a tool bar";
}

// The same for the controls of a live window named (buttons, fields, station choices).
inline void ExpectButtonsUncovered(wxWindow& window, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        wxWindow* control = window.FindWindow(XRCID(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(user_input::Uncovered(*control)) << name;
    }
}

// The same for the tabs of the live window's notebook.
inline void ExpectTabsUncovered(wxTopLevelWindow& window) {
    const std::function<wxNotebook*(wxWindow&)> find = [&](wxWindow& parent) -> wxNotebook* {
        for (wxWindow* child : parent.GetChildren()) {
            if (auto* tabs = wxDynamicCast(child, wxNotebook)) return tabs;
            if (wxNotebook* tabs = find(*child)) return tabs;
        }
        return nullptr;
    };
    wxNotebook* tabs = find(window);
    ASSERT_NE(tabs, nullptr);
    const wxRect row = TabsOnScreen(*tabs);
    ASSERT_GT(row.height, 0);
    ASSERT_LT(row.width, tabs->GetSize().x) << "no tab found";
    EXPECT_TRUE(user_input::Uncovered(window, row)) << "the tabs";
}

// The same for the readings of the live window's page shown: its picture,
// as far as the page shows it. (A screen too small for monitor control and
// monitor status apart has monitor control over some of them while it is in
// front: the user brings monitor status forward to read them.)
inline void ExpectReadingsUncovered(wxTopLevelWindow& window) {
    const std::function<CPictureWidget*(wxWindow&)> find = [&](wxWindow& parent) -> CPictureWidget* {
        for (wxWindow* child : parent.GetChildren()) {
            if (auto* picture = dynamic_cast<CPictureWidget*>(child); picture && picture->IsShownOnScreen())
                return picture;
            if (CPictureWidget* picture = find(*child)) return picture;
        }
        return nullptr;
    };
    CPictureWidget* picture = find(window);
    ASSERT_NE(picture, nullptr);
    const wxRect shown =
        picture->GetScreenRect().Intersect(picture->GetParent()->GetParent()->GetScreenRect());
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_TRUE(user_input::Uncovered(window, shown)) << "the readings";
}

// Every control of a monitor control window that acts on the drive: its
// buttons, fields and station choice, all but the three that open or close
// windows (Show Status, Graph, Exit), which a window beside it may cover.
inline std::vector<wxWindow*> DriveControlsOf(wxWindow& control) {
    std::vector<wxWindow*> found;
    const std::function<void(wxWindow&)> walk = [&](wxWindow& parent) {
        for (wxWindow* child : parent.GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown()) continue;
            const int id = child->GetId();
            const bool windowButton =
                id == XRCID("IDC_SHOW_STATUS") || id == XRCID("IDC_GRAPH") || id == wxID_CANCEL;
            if (!windowButton && (wxDynamicCast(child, wxButton) || wxDynamicCast(child, wxTextCtrl) ||
                                  wxDynamicCast(child, wxChoice)))
                found.push_back(child);
            walk(*child);
        }
    };
    walk(control);
    return found;
}

// What stays in sight of a monitor control and a monitor status window open
// together (with a graph monitor): every control of monitor control that acts
// on the drive (RUN, STOP, the terminals, each field and its Set, the station
// choice), status's tabs, Start, Stop and station choice.
inline void ExpectLiveControlsUncovered(wxWindow& control, wxTopLevelWindow& status) {
    ExpectButtonsUncovered(control, {"IDC_RUN", "IDC_STOP", "IDC_FREQUENCY", "IDC_STATION"});
    for (wxWindow* pressed : DriveControlsOf(control))
        EXPECT_TRUE(user_input::Uncovered(*pressed))
            << pressed->GetName().utf8_string() << " " << pressed->GetLabel().utf8_string() << " at "
            << pressed->GetScreenRect().x << "," << pressed->GetScreenRect().y;
    ExpectTabsUncovered(status);
    ExpectButtonsUncovered(status, {"IDC_START", "IDC_STOP", "IDC_STATION"});
}

// The same for a graph monitor's tools (from the first to the last, Start
// and Pause among them, all within its window) and the scale left of its plot.
inline void ExpectGraphToolsUncovered(wxTopLevelWindow& graph, wxAuiToolBar& tools, const wxWindow& chart,
                                      int scaleWidth) {
    ASSERT_GT(tools.GetToolCount(), 0u);
    wxRect row = tools.GetScreenRect();
    const wxRect last =
        tools.GetToolRect(tools.FindToolByIndex(static_cast<int>(tools.GetToolCount()) - 1)->GetId());
    row.width = last.GetRight() + 1;
    // A tool bar too narrow for its tools leaves the last ones out.
    for (size_t i = 0; i < tools.GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = tools.FindToolByIndex(static_cast<int>(i));
        if (tool->GetKind() == wxITEM_SEPARATOR) continue;
        const wxRect at = tools.GetToolRect(tool->GetId());
        EXPECT_TRUE(tools.GetToolFitsByIndex(static_cast<int>(i)) && at.GetRight() < tools.GetClientSize().x)
            << "the graph's tool " << i << " at " << at.x << "+" << at.width << " left out of "
            << tools.GetClientSize().x;
    }
    EXPECT_TRUE(user_input::Uncovered(graph, row)) << "the graph's tools";
    wxRect scale = chart.GetScreenRect();
    ASSERT_GT(scaleWidth, 0);
    scale.width = scaleWidth;
    EXPECT_TRUE(user_input::Uncovered(graph, scale)) << "the graph's scale";
}

// The same for a program's graph monitor (its tool bar and chart).
template <class Graph>
void ExpectGraphToolsUncovered(Graph& graph) {
    ExpectGraphToolsUncovered(graph, *graph.Toolbar(), *graph.Chart(), graph.Chart()->Layout().plot.left);
}

// Monitor status first, monitor control from its button, then the graph
// monitor from control's, as the user opens them in either program: each
// whole on the screen and the graph showing all of its contents (the screen
// as it is then saved at `screenshot`); the graph monitor covers none of what
// the user presses on either, nor, monitor status brought forward by its
// title bar, its readings. Status's Cancel closes them.
template <class Control, class Graph, class Status>
void StatusFirstThenControlAndTheGraph(Status& status, const std::string& screenshot) {
    ASSERT_TRUE(user_input::Click(*status.ShowControlButton()));
    auto* control = user_input::WaitForWindowOf<Control>("the control window");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(user_input::Click(*XRCCTRL(*control, Control::kGraphButton, wxButton)));
    auto* graph = user_input::WaitForWindowOf<Graph>("the graph monitor");
    ASSERT_NE(graph, nullptr);
    user_input::SettleForPicture(graph);
    EXPECT_TRUE(user_input::SaveScreen(screenshot));
    EXPECT_TRUE(user_input::WholeOnScreen(*graph));
    EXPECT_TRUE(user_input::WholeOnScreen(*control));
    EXPECT_TRUE(user_input::ShowsAllItsContents(*graph));
    ExpectLiveControlsUncovered(*control, status);
    ExpectGraphToolsUncovered(*graph);
    ASSERT_TRUE(user_input::BringForwardByTitle(status));
    ExpectReadingsUncovered(status);
    ExpectGraphToolsUncovered(*graph);
    EXPECT_TRUE(user_input::CloseModal(status, XRCCTRL(status, "wxID_CANCEL", wxButton)));
}

// Live windows open together, as the X server shows them: each whole on the
// screen and showing all of its contents; where the screen has `room` for
// them all, none covers another; where it has not, each shows some of its
// title bar, by which the user brings it forward, and then shows whole.
inline void ExpectEachWholeAndReachable(std::initializer_list<wxTopLevelWindow*> windows, bool room) {
    for (wxTopLevelWindow* window : windows) {
        SCOPED_TRACE(window->GetTitle().utf8_string());
        EXPECT_TRUE(user_input::WholeOnScreen(*window));
        EXPECT_TRUE(user_input::ShowsAllItsContents(*window));
        EXPECT_TRUE(user_input::TitleInReach(*window));
        for (const wxTopLevelWindow* other : windows) {
            if (room && other != window) {
                EXPECT_TRUE(user_input::Apart(*window, *other)) << other->GetTitle().utf8_string();
            }
        }
    }
    if (room) return;
    // The one at the bottom of the stack, brought forward.
    wxTopLevelWindow* bottom = *windows.begin();
    ASSERT_TRUE(user_input::BringForwardByTitle(*bottom));
    const wxRect client(bottom->ClientToScreen(wxPoint()), bottom->GetClientSize());
    EXPECT_TRUE(user_input::Uncovered(*bottom, client));
}

// A click in the middle of the title of the main window's menu `menuTitle`
// while the live windows are open: the X server has the main window under the
// pointer (which takes no input while a live window runs modally over it), so
// that nothing reaches the drive's control word.
inline void ExpectMenuClickMissesTheDrive(wxFrame& frame, const wxString& menuTitle,
                                          const drivesim::DriveSim& sim) {
    const std::vector<uint16_t> before = WritesTo(sim, kControlWord);
    const wxRect title = user_input::MenuTitleRect(frame, menuTitle);
    ASSERT_FALSE(title.IsEmpty());
    EXPECT_TRUE(user_input::ClickOnScreen(frame, title.GetPosition() + title.GetSize() / 2));
    user_input::HandleEventsSent();
    EXPECT_EQ(WritesTo(sim, kControlWord), before) << "the click on the menu reached the drive";
}

// Once the live windows are closed, the same click opens the menu.
inline void ExpectMenuClickOpensTheMenu(wxFrame& frame, const wxString& menuTitle) {
    const wxRect title = user_input::MenuTitleRect(frame, menuTitle);
    ASSERT_FALSE(title.IsEmpty());
    const int popups = user_input::PopupsShown();
    ASSERT_TRUE(user_input::ClickOnScreen(frame, title.GetPosition() + title.GetSize() / 2));
    EXPECT_TRUE(user_input::WaitForPopup(popups))
        << "the menu " << menuTitle.utf8_string() << " did not open";
    EXPECT_TRUE(user_input::PressKeyInActive(WXK_ESCAPE));
    EXPECT_TRUE(
        user_input::WaitFor([&] { return user_input::PopupsShown() <= popups; }, "the menu to close"));
}

}  // namespace live_presses

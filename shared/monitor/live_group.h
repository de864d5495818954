// The monitoring windows a user has open together (the one opened from the
// menu and those opened beside it) share one group: a failure of the line
// that any of them meets is one event for the user. Every member ends its
// ticks at once, before the failure is told, so none of them meets it again;
// the program then tells it in one message (the R640 first asks its linked
// stations and names those it dropped). When the program drops stations, each
// member shows the stations left. From the failure until its message has
// been shown and closed the failure is untold: a press on a member made
// meanwhile is refused (the message about to show tells what the user needs),
// so that nothing pressed before the message acts after it. User-interface
// thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shared/link/station_list.h"
#include "shared/monitor/monitor_poller.h"

// What became of a press that met the failure of the line, for its message.
enum class LostPress {
    None,         // nothing to say: it went out, or there was none
    NotSent,      // nothing of it went out
    StopFailing,  // a STOP whose exchanges failed: the drive may still run
    // A STOP whose write the drive answered, whose exchanges then failed:
    // the stop word went out, and the drive may still run.
    StopSentFailing,
    // A command with a STOP pressed behind it, which went next: nothing of
    // the command went out, its writes were answered, or the answer to one
    // was lost (see CutCommand).
    NotSentBeforeStop,
    SentBeforeStop,
    MaybeSentBeforeStop,
};

class LiveGroup {
public:
    // Held by whoever shows a failure's message: the failure stays untold
    // while a copy of it lives. A tell that shows the message at once lets
    // it go on return; one that shows it later keeps it until the message
    // has been shown and closed.
    using Untold = std::shared_ptr<const void>;
    using Tell = std::function<void(const std::string& failure, Untold untold)>;
    struct Member {
        // Ends the member's ticks (its buttons may go on working); true when
        // a STOP that still waited, or ran, failed: the failure's one
        // message then says that the drive may still run.
        std::function<bool()> stop;
        // Shows the stations the link has now; may be empty.
        std::function<void(const StationList&)> takeStations;
        // The failure that `stop` took part in has been told; may be empty.
        std::function<void()> told = {};
        // Whether the member polls the line now; may be empty (it does not).
        std::function<bool()> polls = {};
    };

    // `tell` gives the one message of a failure; without one the failure is
    // shown as it is.
    explicit LiveGroup(Tell tell = {});

    // A member until Leave; the id to leave with.
    int Join(Member member);
    void Leave(int id);

    // A member's tick failed with `failure`, or a member's press found the
    // line lost (`press`: what became of it): every member stops, then the
    // failure is told once (saying so when a member's STOP failed, or the
    // press did not go out), and the members still in the group learn that
    // it has been told. A failure that another member meets while the
    // members are being stopped (a stop lets the windows work while it waits
    // for a worker in the middle of an exchange) is the same event: it is not
    // told again.
    void LineFailed(const std::string& failure, LostPress press = LostPress::None);
    // The link's stations changed: every member shows them.
    void TakeStations(const StationList& stations);
    // Whether any member polls the line now (one that a failure stopped does
    // not, until it is started again).
    bool Polls() const;
    // A failure is being told: from LineFailed until its message has been
    // shown and closed. A press on a member meanwhile is refused.
    bool Telling() const { return !m_untold.expired(); }

private:
    Tell m_tell;
    std::map<int, Member> m_members;
    int m_nextId = 0;
    bool m_stopping = false;
    std::weak_ptr<const void> m_untold;
};

// Start pressed on a live window of `group` (none: a window on its own):
// `start` runs, unless a failure of the group is untold, when the press does
// nothing, as a command pressed then does; whether `start` ran. After the
// failure's message has been closed, Start starts again.
bool StartPressed(const LiveGroup* group, const std::function<void()>& start);

// A failed tick (or a press that found the line lost, `press` what became
// of it) of a member of `group`: the member's poller stops, and the group is
// told of `failure` on the user-interface thread.
PollOutcome GroupFailureOutcome(std::shared_ptr<LiveGroup> group, std::string failure,
                                LostPress press = LostPress::None);

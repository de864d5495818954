// What the live drive windows of both programs share without a window: the
// station of a list entry, the outcome of a command that only has a message
// to show, and a poller whose first failure ends its ticks for good while its
// worker stays for the buttons' commands.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/monitor_poller.h"

class LiveGroup;

// The station of entry `index` of the list, the index clamped into the list
// so that a stale index never addresses station 0, the broadcast that never
// answers. 1 for an empty list.
int StationAt(const StationList& stations, int index);
int ClampStationIndex(const StationList& stations, int index);

// Said by a press of a live window whose station the link has dropped: the
// station lost, that nothing was sent, and that a linked station is to be
// chosen (both bundles' strings-commands.txt).
inline constexpr int kStrStationDropped = 62399;

// The station a live window addresses, kept by its number: the link
// dropping other stations leaves it, whatever place it now has in the list,
// so a command goes only to the station the user chose. Once the link drops
// it, the window has no station until the user chooses one of the link's:
// its presses send nothing and say which station was lost.
class WindowStation {
public:
    // `station` chosen among `stations`; one the list does not hold (a
    // window opened beside one whose station was dropped) is dropped.
    WindowStation(const StationList& stations, int station);
    // The station chosen, also once dropped (nothing goes to another).
    int Station() const { return m_station; }
    bool Dropped() const { return m_dropped; }
    // The link's stations now: kept while the list holds it, else dropped.
    void TakeStations(const StationList& stations);
    // The user chose `station`, one of the link's.
    void Choose(int station);
    // What a press says while the station is dropped (empty while linked).
    std::string DroppedText() const;

private:
    int m_station;
    bool m_dropped = false;
};

// The entry of `station` among a station choice's entries (each a station's
// number as text, in whatever order the program shows them); -1 when none
// names it.
int EntryOfStation(const std::vector<std::string>& entries, int station);
// The station entry `entry` names, when the list holds it.
std::optional<int> StationOfEntry(const std::vector<std::string>& entries, int entry,
                                  const StationList& stations);
// The station of a choice's first entry (1 for none): where a window opened
// from the menu starts, the station its choice shows first.
int FirstStation(const std::vector<std::string>& entries, const StationList& stations);
// The station list's entries as a program shows them.
using StationTextsOf = std::vector<std::string> (*)(const StationList& stations);

// The outcome of a command: its message, if any, shown on the user-interface
// thread; a command never stops the polling.
PollOutcome ShowMessageOutcome(std::string message);

// What a key of a drive keypad picture did.
struct KeyOutcome {
    std::string message;       // empty: nothing to show
    bool stopPolling = false;  // the read failed on the transport
};
// A key's outcome as a poller job's: its message shown; only a transport
// failure ends the polling.
PollOutcome KeyJobOutcome(const KeyOutcome& outcome);

// The keys that page a keypad's display through its items.
struct DisplayPaging {
    int upKey = 0;
    int downKey = 0;
    int items = 1;
};
// UP and DOWN: the next display item, wrapping; another key keeps the item.
int StepDisplayItem(int item, int key, const DisplayPaging& paging);

// Said when a window stops (closes, hides or meets a failure) with a command
// pressed that had not gone out yet (both bundles' strings-commands.txt).
inline constexpr int kStrCommandNotSent = 62390;
// Said after a STOP that went ahead of a command pressed before it, which so
// was not sent; or which had been sent (its write answered), or may have
// reached the drive (the answer to its write lost).
inline constexpr int kStrCommandSuperseded = 62391;
inline constexpr int kStrCommandSentBeforeStop = 62392;
inline constexpr int kStrCommandMaybeSentBeforeStop = 62393;
// Said of a STOP whose exchanges failed until the line was lost, or that the
// drive refused.
inline constexpr int kStrStopNotConfirmed = 62394;
// Said of a STOP that failed after the drive had answered its write (the read
// that checks that the drive holds it failed): what went out.
inline constexpr int kStrStopSentNotChecked = 62395;
// Said of a STOP that the drive answered and does not hold, and of a failure
// whose replies came too late for the time-out.
inline constexpr int kStrStopNotHeld = 62396;
inline constexpr int kStrAnsweredTooLate = 62397;
// The message of a command's control word step that failed with `failure`
// (the failed exchange's text), and for a STOP why the drive was not seen to
// stop: a STOP the drive answered and does not hold says so; after a
// time-out whose reply came late, that the drive answered too late; after a
// read that failed, that the stop word went out when the drive answered a
// write of it.
// A STOP held after its failure was told (overdueTold) says so; another
// that succeeded says nothing, nor does one that failed after its failure
// was told.
std::string StopStepFailure(std::string failure, const ControlWordResult& result);
inline constexpr int kStrStopHeldAfterAll = 62398;
// Tells a STOP's failure so far while its step goes on (StopOverdue): its
// message, `message` of that result, shown on the user-interface thread.
// `message` runs here, on the thread of the step.
StopOverdue TellStopOverdue(std::function<std::string(const ControlWordResult& result)> message);

// The text that tells what of a command cut by a STOP went out.
int SupersededText(CutCommand cut);
// The message a command's job gives: a STOP's failure also says that the
// drive may still run.
std::string CommandMessage(std::string message, CommandKind kind);

// A poller whose first failure shows one message and ends the ticks for good,
// while queued commands still run on its worker. A command dropped by its
// stop is told (kStrCommandNotSent) once the window's events have run; one
// that a STOP went ahead of is told (SupersededText) after the STOP.
class LivePoller : public MonitorPoller {
public:
    // The text a window's failed poll gives for an exchange that ended so.
    using FailureText = std::function<std::string(const ExchangeResult& result)>;

    explicit LivePoller(std::chrono::milliseconds period);
    // A press that finds the line lost while the ticks run is the failure
    // of `group` that a failed poll would be, told with `failureText` of
    // that exchange and, for a STOP, that the drive may still run, else,
    // when nothing of the press went out, that it was not sent. So is one
    // while a failure has ended the ticks if, once it is shown, another
    // window of the group polls (started again since); else it shows its
    // own message. A press made while a failure of the group is untold (its
    // message not yet shown and closed) is refused. Only while the poller is
    // stopped.
    void TellLostLineTo(std::shared_ptr<LiveGroup> group, FailureText failureText);
    // Ticks run again (Start of a monitor status window).
    void Restart();
    // Ends the ticks as a failure does (another window of the group met it):
    // a tick under way ends at its next exchange and what it found is
    // dropped; a STOP still waiting goes out first; the worker stays for the
    // buttons' commands. True when that STOP failed: its own message is not
    // shown, the failure's message tells it.
    bool EndTicks();
    bool Failed() const { return m_failed; }
    // Its ticks run: started, and not ended by a failure.
    bool Ticks() const { return IsRunning() && !m_failed; }
    // Runs on the user-interface thread once a failure ended the ticks, after
    // its message was shown.
    void SetFailedHandler(std::function<void()> failed) { m_onFailed = std::move(failed); }

private:
    bool m_failed = false;
    std::function<void()> m_onFailed;
};

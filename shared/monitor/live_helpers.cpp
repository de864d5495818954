#include "shared/monitor/live_helpers.h"

#include <algorithm>

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/write_fate.h"
#include "shared/monitor/live_group.h"

int ClampStationIndex(const StationList& stations, int index) {
    if (stations.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(stations.size()) - 1);
}

int StationAt(const StationList& stations, int index) {
    if (stations.empty()) return 1;
    return stations[static_cast<size_t>(ClampStationIndex(stations, index))];
}

WindowStation::WindowStation(const StationList& stations, int station) : m_station(station) {
    // An empty list is a link that ended: the window says so itself.
    m_dropped = !stations.empty() && std::find(stations.begin(), stations.end(), station) == stations.end();
}

void WindowStation::TakeStations(const StationList& stations) {
    // Once dropped, the station stays dropped until the user chooses again,
    // even should the link keep that number again.
    if (std::find(stations.begin(), stations.end(), m_station) == stations.end()) m_dropped = true;
}

void WindowStation::Choose(int station) {
    m_station = station;
    m_dropped = false;
}

std::string WindowStation::DroppedText() const {
    if (!m_dropped) return {};
    return FillText(LoadString(kStrStationDropped), {std::to_string(m_station)});
}

int EntryOfStation(const std::vector<std::string>& entries, int station) {
    const auto found = std::find(entries.begin(), entries.end(), std::to_string(station));
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

std::optional<int> StationOfEntry(const std::vector<std::string>& entries, int entry,
                                  const StationList& stations) {
    if (entry < 0 || static_cast<size_t>(entry) >= entries.size()) return std::nullopt;
    return ChosenStation(entries[static_cast<size_t>(entry)], stations);
}

int FirstStation(const std::vector<std::string>& entries, const StationList& stations) {
    return StationOfEntry(entries, 0, stations).value_or(StationAt(stations, 0));
}

PollOutcome ShowMessageOutcome(std::string message) {
    if (message.empty()) return {};
    PollOutcome outcome{true, [message] { Ui().ShowMessage(message, MessageKind::Error); }};
    outcome.message = std::move(message);
    return outcome;
}

PollOutcome KeyJobOutcome(const KeyOutcome& outcome) {
    PollOutcome result = ShowMessageOutcome(outcome.message);
    result.ok = !outcome.stopPolling;
    return result;
}

int StepDisplayItem(int item, int key, const DisplayPaging& paging) {
    const int step = key == paging.upKey ? 1 : key == paging.downKey ? -1 : 0;
    return ((item + step) % paging.items + paging.items) % paging.items;
}

int SupersededText(CutCommand cut) {
    switch (cut) {
        case CutCommand::Sent:
            return kStrCommandSentBeforeStop;
        case CutCommand::MaybeSent:
            return kStrCommandMaybeSentBeforeStop;
        case CutCommand::NotSent:
            break;
    }
    return kStrCommandSuperseded;
}

std::string StopStepFailure(std::string failure, const ControlWordResult& result) {
    if (result.outcome == StepOutcome::Written || result.outcome == StepOutcome::Unchanged)
        return result.overdueTold ? LoadString(kStrStopHeldAfterAll) : std::string();
    // Its failure was told while it went on: one box a STOP.
    if (result.overdueTold) return {};
    if (result.outcome == StepOutcome::NotHeld)
        return LoadString(kStrStopNotHeld) + "\n" + LoadString(kStrStopNotConfirmed);
    if (failure.empty()) return failure;
    if (result.answeredLate && EndedOnTimeout(result.reply.reason))
        failure += "\n" + LoadString(kStrAnsweredTooLate);
    if (result.writeAnswered && result.outcome == StepOutcome::ReadFailed)
        failure += "\n" + LoadString(kStrStopSentNotChecked);
    return failure;
}

StopOverdue TellStopOverdue(std::function<std::string(const ControlWordResult& result)> message) {
    return [message = std::move(message)](const ControlWordResult& result) {
        const std::string told = CommandMessage(message(result), CommandKind::Stop);
        if (!told.empty()) Ui().RunOnUiThread([told] { Ui().ShowMessage(told, MessageKind::Error); });
    };
}

std::string CommandMessage(std::string message, CommandKind kind) {
    // A STOP the drive did not hold says so itself; one it held says nothing more.
    const std::string notConfirmed = LoadString(kStrStopNotConfirmed);
    if (kind != CommandKind::Stop || message.empty() || message.ends_with(notConfirmed) ||
        message == LoadString(kStrStopHeldAfterAll))
        return message;
    return message + "\n" + notConfirmed;
}

namespace {

// Told once the window's events have run (after a closing window has gone:
// the message box is no part of it).
void TellLater(int text) {
    Ui().RunOnUiThread([text] { Ui().ShowMessage(LoadString(text), MessageKind::Warning); });
}

// What became of a press that found the line lost.
LostPress PressOf(const LostLine& lost) {
    if (lost.stop) return lost.writeAnswered ? LostPress::StopSentFailing : LostPress::StopFailing;
    if (lost.beforeStop) {
        switch (*lost.beforeStop) {
            case CutCommand::Sent:
                return LostPress::SentBeforeStop;
            case CutCommand::MaybeSent:
                return LostPress::MaybeSentBeforeStop;
            case CutCommand::NotSent:
                break;
        }
        return LostPress::NotSentBeforeStop;
    }
    return lost.writeSent ? LostPress::None : LostPress::NotSent;
}

// The failure a press that found the line lost is told with. A command whose
// write went out, whose answer was lost and which could not be read back may
// be in the drive: after the failure, that whether the drive took it is not
// known. A STOP, and a command a STOP went ahead of, are told as such; a
// STOP whose replies came too late for the time-out, with that.
std::string PressFailure(std::string failure, const LostLine& lost) {
    if (lost.stop && lost.answeredLate) return failure + "\n" + LoadString(kStrAnsweredTooLate);
    if (lost.stop || lost.beforeStop || !lost.takenNotKnown || lost.name.empty()) return failure;
    return failure + "\n" + FillText(LoadString(kStrTakenNotKnown), {lost.name});
}

}  // namespace

LivePoller::LivePoller(std::chrono::milliseconds period) : MonitorPoller(period) {
    SetStoppedHandler([this] { EndTicks(); });
    SetDroppedHandler([] { TellLater(kStrCommandNotSent); });
    SetSupersededHandler([](CutCommand cut) { TellLater(SupersededText(cut)); });
}

void LivePoller::TellLostLineTo(std::shared_ptr<LiveGroup> group, FailureText failureText) {
    // A press made before the group's failure has been told would meet the
    // same lost line after the message, and tell it again.
    SetRefusal([group] { return group->Telling(); });
    SetLineLostHandler(
        [group = std::move(group), failureText = std::move(failureText)](const LostLine& lost) {
            PollOutcome failure =
                GroupFailureOutcome(group, PressFailure(failureText(lost.result), lost), PressOf(lost));
            if (!lost.ticksHeld) return failure;
            // The window's polling had ended: the press's own message, told
            // as a press that found the line lost is, unless windows of the
            // group started again since would meet the loss after it. Either
            // way the run ends, so that a STOP keeps the line until it is told.
            std::function<void()> own = lost.own.message.empty()
                                            ? lost.own.show
                                            : ShowMessageOutcome(PressFailure(lost.own.message, lost)).show;
            return PollOutcome{false, [group, failure = std::move(failure.show), own = std::move(own)] {
                                   if (group->Polls()) {
                                       failure();
                                   } else if (own) {
                                       own();
                                   }
                               }};
        });
}

bool LivePoller::EndTicks() {
    const bool unsent = StopForLineFailure();
    m_failed = true;
    // The worker stays for the buttons; held, it runs no tick again.
    SetHold(true);
    Start();
    if (m_onFailed) m_onFailed();
    return unsent;
}

void LivePoller::Restart() {
    Stop();
    m_failed = false;
    SetHold(false);
    Start();
}

#include "shared/monitor/live_group.h"

#include <utility>
#include <vector>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/live_helpers.h"

LiveGroup::LiveGroup(Tell tell) : m_tell(std::move(tell)) {
    if (!m_tell) {
        m_tell = [](const std::string& failure, const Untold&) {
            Ui().ShowMessage(failure, MessageKind::Error);
        };
    }
}

int LiveGroup::Join(Member member) {
    m_members.emplace(m_nextId, std::move(member));
    return m_nextId++;
}

void LiveGroup::Leave(int id) {
    m_members.erase(id);
}

namespace {

// What went out of a command with a STOP pressed behind it.
CutCommand CutOf(LostPress press) {
    switch (press) {
        case LostPress::SentBeforeStop:
            return CutCommand::Sent;
        case LostPress::MaybeSentBeforeStop:
            return CutCommand::MaybeSent;
        default:
            break;
    }
    return CutCommand::NotSent;
}

}  // namespace

void LiveGroup::LineFailed(const std::string& failure, LostPress press) {
    if (m_stopping) return;
    // Untold from here: the stops below let the windows work while they wait.
    // A failure met while an earlier one's message is still to close shares
    // its time untold.
    Untold untold = m_untold.lock();
    if (!untold) untold = std::make_shared<int>(0);
    m_untold = untold;
    const auto tellOnce = [this, &untold](const std::string& message) { m_tell(message, untold); };
    // A member's stop may make another leave: the stops run from a copy.
    std::vector<std::function<bool()>> stops;
    for (const auto& [id, member] : m_members) {
        if (member.stop) stops.push_back(member.stop);
    }
    m_stopping = true;
    for (const auto& stop : stops) {
        if (stop() && press != LostPress::StopSentFailing) press = LostPress::StopFailing;
    }
    m_stopping = false;
    // A press that met the failure, or a STOP pressed before it that met it
    // too, is told in the same message.
    switch (press) {
        case LostPress::None:
            tellOnce(failure);
            break;
        case LostPress::NotSent:
            tellOnce(failure + "\n" + LoadString(kStrCommandNotSent));
            break;
        case LostPress::StopSentFailing:
            tellOnce(failure + "\n" + LoadString(kStrStopSentNotChecked) + "\n" +
                     LoadString(kStrStopNotConfirmed));
            break;
        case LostPress::StopFailing:
            tellOnce(failure + "\n" + LoadString(kStrStopNotConfirmed));
            break;
        case LostPress::NotSentBeforeStop:
        case LostPress::SentBeforeStop:
        case LostPress::MaybeSentBeforeStop:
            tellOnce(failure + "\n" + LoadString(SupersededText(CutOf(press))));
            break;
    }
    // Only the members left: a window closed meanwhile has gone with its poller.
    std::vector<std::function<void()>> told;
    for (const auto& [id, member] : m_members) {
        if (member.told) told.push_back(member.told);
    }
    for (const auto& tell : told) tell();
}

void LiveGroup::TakeStations(const StationList& stations) {
    std::vector<std::function<void(const StationList&)>> takers;
    for (const auto& [id, member] : m_members) {
        if (member.takeStations) takers.push_back(member.takeStations);
    }
    for (const auto& take : takers) take(stations);
}

bool LiveGroup::Polls() const {
    for (const auto& [id, member] : m_members) {
        if (member.polls && member.polls()) return true;
    }
    return false;
}

bool StartPressed(const LiveGroup* group, const std::function<void()>& start) {
    // Polls started before the failure's message would meet the lost line
    // after it, and tell it again.
    if (group && group->Telling()) return false;
    start();
    return true;
}

PollOutcome GroupFailureOutcome(std::shared_ptr<LiveGroup> group, std::string failure, LostPress press) {
    return {false, [group = std::move(group), failure = std::move(failure), press] {
                group->LineFailed(failure, press);
            }};
}

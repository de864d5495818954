/*
 * Remembers whether the live group's stations have run out, and warns the user when asked. Without
 * a group it never reports an end.
 */
#include "r640/monitor/link_watch.h"

#include <utility>

#include "r640/monitor/live_texts.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace r640 {

std::string LinkEndedText() {
    return LoadString(kStrNotLinked);
}

LinkWatch::LinkWatch(std::shared_ptr<LiveGroup> group) : m_group(std::move(group)) {
    if (m_group)
        m_member = m_group->Join(
            {.stop = {}, .takeStations = [this](const StationList& left) { m_ended = left.empty(); }});
}

LinkWatch::~LinkWatch() {
    // The callback given to Join holds `this`, so membership must end before the object does.
    if (m_group) m_group->Leave(m_member);
}

bool LinkWatch::ToldEnded() const {
    if (!m_ended) return false;
    Ui().ShowMessage(LinkEndedText(), MessageKind::Warning);
    return true;
}

}  // namespace r640

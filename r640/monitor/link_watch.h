// Whether the link under the R640's live windows has ended. The window group
// tells its members the stations the link keeps (shared/monitor/live_group.h);
// a link that kept none has ended, and a press in a live window then sends
// nothing and says that the program is not linked with the drive. User-
// interface thread only, as the group is.
#pragma once

#include <memory>
#include <string>

#include "shared/monitor/live_group.h"

namespace r640 {

// What a press of a live window says once the link has ended.
std::string LinkEndedText();

class LinkWatch {
public:
    // Follows the stations `group` is told; without a group nothing tells
    // it, and the link goes on.
    explicit LinkWatch(std::shared_ptr<LiveGroup> group);
    ~LinkWatch();
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;

    bool Ended() const { return m_ended; }
    // Once the link has ended: says so (LinkEndedText) and gives true, and
    // the press sends nothing.
    bool ToldEnded() const;

private:
    std::shared_ptr<LiveGroup> m_group;
    int m_member = -1;
    bool m_ended = false;
};

}  // namespace r640

/*
 * Sets up a window's own session from the program's: state copied, documents handed on, link
 * closing sent back.
 */
#include "q730/monitor/live_link.h"

#include "shared/base/ui_services.h"

namespace q730 {

LiveLink::LiveLink(DriveSession& program)
    : m_program(program), m_state(program.State()), m_session(program.Transport(), m_state) {
    m_session.SetDocument(program.Document());
    m_session.SetCurrentDocument(program.CurrentDocument());
    // Captured as a plain pointer, so the program's session must outlive a queued close.
    DriveSession* owner = &program;
    m_session.SetLinkClosedHandler([owner] { Ui().RunOnUiThread([owner] { owner->CloseLink(); }); });
}

}  // namespace q730

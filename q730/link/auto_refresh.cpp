#include "q730/link/auto_refresh.h"

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "portwire/line_wait.h"
#include "portwire/serial.h"
#include "q730/document/list_rows.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/line_doubt.h"

namespace q730 {

struct AutoRefresh::Pass {
    int generation = 0;
    int station = 0;
    CQ730Doc* document = nullptr;
    int variant = 0;
    std::vector<ParamGroup> groups;
    std::vector<EntryRef> read;  // the entries whose read values the pass stored
    DriveState state;
    bool ok = false;
};

namespace {

// The worker yields to the user-interface thread (a nice value above the
// program's; raising it needs no privilege).
void LowerThreadPriority() {
    const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), current + 5);
}

}  // namespace

bool PollOnce(DriveSession& session, CParamTransfer& transfer, int station, const std::atomic<bool>* cancel) {
    const ReadCheck check = ReadBeyondDoubt(session.Transport(), [&](int round) {
        // A repeat notes only what it reads itself: nothing of a round in
        // doubt is taken.
        if (round > 0 && session.ReadJournal()) session.ReadJournal()->clear();
        int p0102 = 0;
        if (!session.ReadRegister(station, 0x0102, p0102)) return false;
        session.State().p0102 = p0102;
        return ReadGroupsInOrder(transfer, station, [cancel](int) { return !cancel || !cancel->load(); });
    });
    if (check == ReadCheck::InDoubt) session.State().lastError = LoadString(kStrRepliesInDoubt);
    return check == ReadCheck::Clean;
}

int IsParamChanged(const CQ730Doc& document, int shownGroup, int row) {
    return IsRowChanged(document, shownGroup, row) ? 1 : 0;
}

AutoRefresh::AutoRefresh(DriveSession& session)
    : m_session(session), m_alive(std::make_shared<AutoRefresh*>(this)) {}

AutoRefresh::~AutoRefresh() {
    // Going: no events while the worker ends.
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
    m_alive.reset();
}

void AutoRefresh::Start(int station, CQ730Doc& document, AutoRefreshView view) {
    Stop();
    m_station = station;
    m_document = &document;
    m_view = std::move(view);
    m_on = true;
    StartPass();
}

void AutoRefresh::OnTimer() {
    if (!m_on || m_passRunning) return;
    StartPass();
}

void AutoRefresh::Stop() {
    m_cancel = true;
    // A pass that delivers while the worker is awaited is dropped.
    m_on = false;
    ++m_generation;
    JoinWorker();
    m_cancel = false;
    m_passRunning = false;
}

// A pass in the middle of an exchange with a silent drive takes a reply
// time-out to end: the window thread goes on painting meanwhile.
void AutoRefresh::JoinWorker() {
    if (!m_worker.joinable()) return;
    WaitOnLineUntil([done = m_workerDone] { return done->load(); });
    if (m_worker.joinable()) m_worker.join();
}

void AutoRefresh::StartPass() {
    JoinWorker();
    auto pass = std::make_shared<Pass>();
    pass->generation = m_generation;
    pass->station = m_station;
    pass->document = m_document;
    pass->variant = m_document->ModelVariant();
    pass->groups = m_document->Groups();
    pass->state = m_session.State();
    // The pass talks to the drive: 01-02 always comes from it, never from the project.
    pass->state.connected = true;
    m_passRunning = true;
    m_workerDone = std::make_shared<std::atomic<bool>>(false);
    m_worker = std::thread([this, pass, done = m_workerDone] {
        RunPass(pass);
        done->store(true);
    });
}

void AutoRefresh::RunPass(const std::shared_ptr<Pass>& pass) {
    LowerThreadPriority();
    DriveSession session(m_session.Transport(), pass->state);
    session.SetDocument(pass->document);
    session.SetReadTarget(&pass->groups, pass->variant);
    session.SetReadJournal(&pass->read);
    CParamTransfer transfer(session);
    pass->ok = PollOnce(session, transfer, pass->station, &m_cancel);
    if (m_cancel) return;
    Ui().RunOnUiThread([alive = std::weak_ptr<AutoRefresh*>(m_alive), pass] {
        if (const std::shared_ptr<AutoRefresh*> self = alive.lock())
            (*self)->Deliver(pass->generation, *pass);
    });
}

void AutoRefresh::Deliver(int generation, const Pass& pass) {
    if (generation != m_generation || !m_on) return;
    m_passRunning = false;
    if (!pass.ok) {
        m_on = false;
        // The pass found the link gone (and closed the transport): the program
        // is no longer linked.
        if (m_session.State().connected && !m_session.Transport().IsOpen()) m_session.CloseLink();
        m_session.State().lastError = pass.state.lastError;
        Ui().ShowMessage(pass.state.lastError, MessageKind::Error);
        if (m_view.stopped) m_view.stopped();
        return;
    }
    Commit(pass);
    if (m_view.hasParameterList && !m_view.hasParameterList()) return;
    m_document->ClearModifiedFlags();
    if (m_view.refreshParameterList) m_view.refreshParameterList();
}

void AutoRefresh::Commit(const Pass& pass) {
    TakePass(*m_document, m_session.State(), pass.groups, pass.read, pass.state);
}

void AutoRefresh::TakePass(CQ730Doc& document, DriveState& state, const std::vector<ParamGroup>& groups,
                           const std::vector<EntryRef>& read, const DriveState& passState) {
    TakeReadValues(document, groups, read);
    state.p0102 = passState.p0102;
    state.value1034 = passState.value1034;
    state.value2320 = passState.value2320;
}

}  // namespace q730

// Auto-refresh: while it is on, one drive's parameters are read over and over
// on a worker thread, one pass at a time, and each complete pass becomes the
// project's read and set values on the user-interface thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "q730/document/param_types.h"

namespace q730 {

class CParamTransfer;
class CQ730Doc;
class DriveSession;
struct DriveState;
struct EntryRef;

// One pass on the calling thread: register 0x0102 into the drive state's 01-02
// value, then every group into the session's read target. False at the first
// failed exchange, with the last-error text set; also false, without a text,
// when `cancel` is set between two groups. A pass during which input came that
// no request asked for runs again; in doubt a second time, it fails with the
// text that says so.
bool PollOnce(DriveSession& session, CParamTransfer& transfer, int station,
              const std::atomic<bool>* cancel = nullptr);

// The modified flag of the parameter on a row of the parameter list. With
// `shownGroup` -1 every group is listed: a header row, then a row for each of
// its entries unless the group is collapsed; with a group table index that
// group alone, row 0 its header. Header rows, rows past the table and any
// other `shownGroup` give 0.
int IsParamChanged(const CQ730Doc& document, int shownGroup, int row);

// What the user-interface side does after a pass; each may be empty.
struct AutoRefreshView {
    // Whether the parameter list exists; without one the modified flags stay.
    std::function<bool()> hasParameterList;
    // Repaints the parameter list from the project after a pass.
    std::function<void()> refreshParameterList;
    // Auto-refresh switched itself off after a failed pass (the timer, the
    // command's check mark).
    std::function<void()> stopped;
};

// The scheduler. Every member but the worker's pass runs on the user-interface
// thread; results come back through Ui().RunOnUiThread, which must queue the
// work for that thread (the wx services do). The worker has its own copy of
// the group table and of the drive state, so it touches neither the project
// nor the main drive state; exchanges share the transport, which serialises them.
class AutoRefresh {
public:
    // The timer that starts the next pass after one has ended.
    static constexpr int kTimerPeriodMs = 100;

    explicit AutoRefresh(DriveSession& session);
    ~AutoRefresh();
    AutoRefresh(const AutoRefresh&) = delete;
    AutoRefresh& operator=(const AutoRefresh&) = delete;

    // Switches auto-refresh on for `station`, filling `document`, and starts the
    // first pass at once.
    void Start(int station, CQ730Doc& document, AutoRefreshView view = {});
    // The timer: starts a pass while auto-refresh is on and no pass runs.
    void OnTimer();
    // Ends a running pass (at the next group), waits for it, drops its values
    // and switches auto-refresh off.
    void Stop();

    bool IsOn() const { return m_on; }
    bool PassRunning() const { return m_passRunning; }

    // What a complete pass leaves: the read values it stored in `groups` (the
    // entries of `read`) become the project's read and set values, and the
    // drive state takes 01-02 and the settings the readers left in `passState`.
    static void TakePass(CQ730Doc& document, DriveState& state, const std::vector<ParamGroup>& groups,
                         const std::vector<EntryRef>& read, const DriveState& passState);

private:
    struct Pass;
    void StartPass();
    void RunPass(const std::shared_ptr<Pass>& pass);
    void Deliver(int generation, const Pass& pass);
    void Commit(const Pass& pass);
    void JoinWorker();

    DriveSession& m_session;
    CQ730Doc* m_document = nullptr;
    AutoRefreshView m_view;
    int m_station = 0;
    bool m_on = false;
    bool m_passRunning = false;
    // Passes of an earlier start or stopped on the way are not delivered.
    int m_generation = 0;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    // Set by the worker as it ends.
    std::shared_ptr<std::atomic<bool>> m_workerDone = std::make_shared<std::atomic<bool>>(true);
    // Work queued for the user-interface thread checks that the scheduler lives.
    std::shared_ptr<AutoRefresh*> m_alive;
};

}  // namespace q730

#include "q730/ladder/ui/plc_runner.h"

#include <cstdlib>

#include "portwire/line_wait.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_checks.h"
#include "q730/link/drive_session.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

constexpr int kStrStopped = 61585;
constexpr int kStrRunning = 61596;
constexpr int kStrCommFailure = 61593;
constexpr int kStrNotPlcSource = 61594;
constexpr int kStrStopMonitoringFirst = 61589;
constexpr int kStrReadFirst = 61595;
constexpr int kScanPeriodMs = 400;
constexpr int kPollPeriodMs = 100;
constexpr int kPollAfterMessageMs = 400;
constexpr int kDrivePeriodMs = 800;
constexpr int kStartDelayMs = 1000;
constexpr int kStatusPane = 2;

// The set value of a parameter of the project as a number; `fallback` when absent.
double SetValueOf(const CQ730Doc& doc, const DriveSession& session, int group, int number, double fallback) {
    const int position = session.ParamIndex(group, number);
    const auto& groups = doc.Groups();
    if (position < 0 || groups.size() <= static_cast<size_t>(group) ||
        groups[static_cast<size_t>(group)].entries.size() <= static_cast<size_t>(position))
        return fallback;
    const std::string& text =
        groups[static_cast<size_t>(group)].entries[static_cast<size_t>(position)].setValue;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? fallback : value;
}

}  // namespace

CPlcRunner::CPlcRunner(PlcRunHooks hooks) : m_hooks(std::move(hooks)) {
    if (m_hooks.document) m_engine.SetProgram(&m_hooks.document->Ladder());
    if (m_hooks.session) m_link = std::make_unique<LadderMonitorLink>(*m_hooks.session);
    m_engine.ResetContacts();
    Bind(wxEVT_TIMER, &CPlcRunner::OnTimer, this);
}

CPlcRunner::~CPlcRunner() {
    for (wxTimer* timer : {&m_scan, &m_elapsed, &m_poll, &m_start, &m_drive, &m_blocks}) timer->Stop();
    // Going: no events while the worker ends.
    if (m_worker.joinable()) m_worker.join();
}

void CPlcRunner::Changed() {
    if (m_listener) m_listener();
    if (m_hooks.repaint) m_hooks.repaint();
}

void CPlcRunner::ShowError(int text) {
    Ui().ShowMessage(LoadString(text), MessageKind::Error);
}

void CPlcRunner::UpdateDriveParams() {
    ScanDriveParams params;
    if (m_hooks.document && m_hooks.session) {
        params.p0102 = SetValueOf(*m_hooks.document, *m_hooks.session, 1, 2, 60.0);
        params.p0012 = SetValueOf(*m_hooks.document, *m_hooks.session, 0, 12, 100.0);
        params.p0013 = SetValueOf(*m_hooks.document, *m_hooks.session, 0, 13, 0.0);
        params.resolutionTenth = m_hooks.session->State().highFrequency == 1;
    }
    m_engine.SetDriveParams(params);
}

// ---- The PC simulation. ----

bool CPlcRunner::StartSimulation() {
    if (Simulating() || Monitoring() || !m_hooks.document) return false;
    if (!CheckLadderProgram(m_hooks.document->Ladder())) return false;
    UpdateDriveParams();
    m_engine.StartSimulation();
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrRunning));
    m_scan.Start(kScanPeriodMs);
    m_elapsed.Start(kScanPeriodMs);
    Changed();
    return true;
}

void CPlcRunner::StopSimulation() {
    if (!Simulating()) return;
    m_scan.Stop();
    m_elapsed.Stop();
    m_engine.StopSimulation();
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrStopped));
    Changed();
}

void CPlcRunner::ScanTick() {
    if (!Simulating()) return;
    UpdateDriveParams();
    m_engine.ScanProgram();
    Changed();
}

void CPlcRunner::ElapsedTick() {
    if (!Simulating()) return;
    m_engine.AdvanceTimers();
    Changed();
}

void CPlcRunner::OnTimer(wxTimerEvent& event) {
    if (TicksHeld()) return;
    // The watch's ticks exchange: fired while the window thread waits on the
    // line (its own last tick's exchange, a command's), they skip their turn.
    const int id = event.GetId();
    if ((id == PollTimer || id == DriveTimer || id == BlockTimer) && InLineWait()) return;
    switch (id) {
        case ScanTimer:
            ScanTick();
            return;
        case ElapsedTimer:
            ElapsedTick();
            return;
        case StartTimer:
            m_poll.Start(kPollPeriodMs);
            m_drive.Start(kDrivePeriodMs);
            m_blocks.Start(kDrivePeriodMs);
            return;
        case PollTimer:
            PollTick();
            return;
        case DriveTimer:
            if (!Monitoring() || !m_hooks.session->State().connected) return;
            if (!m_link->ReadDriveValues(m_station, m_engine, m_faultCode)) m_failure = true;
            Changed();
            return;
        case BlockTimer:
            if (!Monitoring() || !m_hooks.session->State().connected) return;
            if (!m_link->ReadBlockValues(m_station, m_engine, m_upperLimit, m_lowerLimit)) m_failure = true;
            Changed();
            return;
        default:
            return;
    }
}

// ---- The watch on the drive. ----

bool CPlcRunner::StartMonitoring(int station) {
    StopSimulation();
    m_failureReported = false;
    if (Monitoring() || !m_link || !m_hooks.document) return false;
    if (!CheckLadderProgram(m_hooks.document->Ladder())) return false;
    if (station <= 0) station = m_hooks.askStation ? m_hooks.askStation() : -1;
    if (station <= 0) return false;
    switch (m_link->CheckStart(station, m_upperLimit, m_lowerLimit)) {
        case MonitorStartCheck::Ok:
            break;
        case MonitorStartCheck::CommFailure:
            ShowError(kStrCommFailure);
            return false;
        case MonitorStartCheck::NotPlcSource:
            Ui().ShowMessage(FormatString(kStrNotPlcSource, station), MessageKind::Warning);
            return false;
        case MonitorStartCheck::LimitsFailed:
            Ui().ShowMessage(m_hooks.session->State().lastError, MessageKind::Error);
            return false;
    }
    if (Ui().AskYesNo(LoadString(kStrReadFirst), false) && m_hooks.readBeforeMonitor &&
        !m_hooks.readBeforeMonitor(station))
        return false;
    if (!m_link->WritePlcRun(station, 1)) {
        ShowError(m_link->FailedWriteText(kStrCommFailure));
        return false;
    }
    m_station = station;
    m_plcStartedByMonitor = true;
    m_monitorFailure = false;
    m_failure = false;
    UpdateDriveParams();
    m_engine.StartMonitoring();
    m_start.StartOnce(kStartDelayMs);
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrRunning));
    Changed();
    return true;
}

void CPlcRunner::KillMonitorTimers() {
    for (wxTimer* timer : {&m_poll, &m_start, &m_drive, &m_blocks}) timer->Stop();
}

// A pass in the middle of an exchange with a silent drive takes a reply
// time-out to end: the window thread goes on painting meanwhile.
void CPlcRunner::JoinWorker() {
    if (m_worker.joinable()) WaitOnLineUntil([this] { return !m_workerRunning.load(); });
    if (m_worker.joinable()) m_worker.join();
    m_workerRunning = false;
}

void CPlcRunner::StartWorker() {
    JoinWorker();
    m_workerRunning = true;
    const int station = m_station;
    // One pass, touching no table and no window: its snapshot comes back to this thread.
    m_worker = std::thread([this, station] {
        const PlcStateSnapshot snapshot = m_link->ReadPlcState(station);
        CallAfter([this, snapshot] { ApplySnapshot(snapshot); });
        m_workerRunning = false;
    });
}

void CPlcRunner::ApplySnapshot(const PlcStateSnapshot& snapshot) {
    if (!Monitoring()) return;
    if (!snapshot.ok) {
        m_failure = true;
        return;
    }
    if (!snapshot.running) {
        // The PLC was stopped on the drive: the watch ends without a message.
        m_plcStartedByMonitor = false;
        ReportFailure();
        return;
    }
    m_engine.ApplyMonitorPass(snapshot.elements);
    Changed();
}

void CPlcRunner::ReportFailure() {
    if (m_failureReported) return;
    m_failureReported = true;
    m_monitorFailure = true;
    CallAfter([this] {
        if (m_hooks.monitorEnded)
            m_hooks.monitorEnded();
        else
            StopMonitoring();
    });
}

void CPlcRunner::PollTick() {
    if (!Monitoring()) {
        JoinWorker();
        m_poll.Stop();
        return;
    }
    DriveState& drive = m_hooks.session->State();
    if (drive.connected && !m_link->ReadMaxFrequency(m_station, m_engine)) m_failure = true;
    if (m_failure) {
        if (drive.connected) {
            m_poll.Stop();
            // The port closes only once no pass uses it.
            JoinWorker();
            m_hooks.session->CloseLink();
        }
        ReportFailure();
        return;
    }
    const bool busy = m_hooks.frameBusy && m_hooks.frameBusy();
    if (!busy && !m_workerRunning) StartWorker();
    Changed();
}

void CPlcRunner::StopMonitoring() {
    if (!Monitoring()) return;
    JoinWorker();
    KillMonitorTimers();
    m_engine.StopMonitoring();
    // The PLC's state is known only over a link: a watch that a lost drive
    // ended leaves the pane as the closed link left it.
    if (m_hooks.setStatus && m_hooks.session->State().connected)
        m_hooks.setStatus(kStatusPane, LoadString(kStrStopped));
    if (m_failure.exchange(false)) ShowError(kStrCommFailure);
    if (!m_monitorFailure && m_plcStartedByMonitor) {
        if (!m_link->WritePlcRun(m_station, 0))
            ShowError(m_link->FailedWriteText(kStrCommFailure));
        else
            m_plcStartedByMonitor = false;
    }
    Changed();
}

void CPlcRunner::QuitMonitoring() {
    StopSimulation();
    if (!Monitoring()) return;
    JoinWorker();
    KillMonitorTimers();
    m_engine.StopMonitoring();
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrStopped));
    Changed();
}

bool CPlcRunner::StopDrivePlc(int station) {
    if (Simulating()) {
        StopSimulation();
        return true;
    }
    if (!m_link || !m_hooks.session->State().connected) return false;
    StopMonitoring();
    if (station <= 0) station = m_hooks.askStation ? m_hooks.askStation() : -1;
    if (station <= 0) return false;
    if (!m_link->WritePlcRun(station, 0)) {
        ShowError(m_link->FailedWriteText(kStrCommFailure));
        return false;
    }
    m_plcStartedByMonitor = false;
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrStopped));
    Changed();
    return true;
}

bool CPlcRunner::CheckNotMonitoring() {
    if (!Monitoring()) return true;
    m_poll.Stop();
    Ui().ShowMessage(LoadString(kStrStopMonitoringFirst), MessageKind::Warning);
    m_poll.Start(kPollAfterMessageMs);
    return false;
}

void CPlcRunner::ToggleElement(char letter, int number) {
    const bool input = letter == 'I';
    const int count = input ? ElementCounts::I : ElementCounts::M;
    if (number < 1 || number > count || !(Simulating() || Monitoring())) return;
    uint8_t& state = input ? m_engine.inputs[static_cast<size_t>(number - 1)]
                           : m_engine.relays[static_cast<size_t>(number - 1)];
    state = state ? 0 : 1;
    // A refused write leaves the toggled state until the next read.
    if (Monitoring() && !m_link->ForceElement(m_station, letter, number, state != 0))
        ShowError(m_link->FailedWriteText(kStrCommFailure));
    m_engine.RefreshContactStates(1);
    Changed();
}

}  // namespace q730

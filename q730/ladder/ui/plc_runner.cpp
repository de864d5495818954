#include "q730/ladder/ui/plc_runner.h"

#include <cstdlib>
#include <utility>

#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_checks.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/link/drive_session.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

constexpr int kStrCommFailure = 61593;
constexpr int kStrNotPlcSource = 61594;
constexpr int kStrStopMonitoringFirst = 61589;
constexpr int kStrReadFirst = 61595;
constexpr int kScanPeriodMs = 400;
constexpr std::chrono::milliseconds kPassPeriod{100};
constexpr std::chrono::milliseconds kPassPeriodAfterMessage{400};
// The drive's status and the blocks' values are read with a pass this often.
constexpr std::chrono::milliseconds kDriveValuesPeriod{800};
constexpr int kHoldCheckMs = 100;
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
    m_poller.AddTick([this] { return PassJob(); });
    Bind(wxEVT_TIMER, &CPlcRunner::OnTimer, this);
}

CPlcRunner::~CPlcRunner() {
    for (wxTimer* timer : {&m_scan, &m_elapsed, &m_hold, &m_start}) timer->Stop();
    // Going: the poller's destructor ends its worker without events.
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
    switch (event.GetId()) {
        case HoldTimer:
            // A transfer or a printout of the frame holds the passes; so does
            // the element editor.
            m_poller.SetHold(TicksHeld() || (m_hooks.frameBusy && m_hooks.frameBusy()));
            return;
        case ScanTimer:
            if (!TicksHeld()) ScanTick();
            return;
        case ElapsedTimer:
            if (!TicksHeld()) ElapsedTick();
            return;
        case StartTimer:
            if (Monitoring()) StartPasses(kPassPeriod);
            return;
        default:
            return;
    }
}

void CPlcRunner::HoldTicks(bool hold) {
    m_holds += hold ? 1 : -1;
    m_poller.SetHold(TicksHeld());
    if (hold || TicksHeld() || !Monitoring() || !m_hooks.document) return;
    // The element editor may have changed a block's operands: the worker
    // takes the program as it now is before its next pass.
    m_poller.Post([this, program = m_hooks.document->Ladder()] {
        m_passProgram = program;
        return PollOutcome{};
    });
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
            ShowError(m_link->FailedExchangeText(kStrCommFailure));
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
    // A link lost while the question or the read was open was told by what
    // closed it: nothing is started on it.
    if (!m_hooks.session->State().connected) return false;
    if (!m_link->WritePlcRun(station, 1)) {
        ShowError(m_link->FailedWriteText(kStrCommFailure));
        return false;
    }
    m_station = station;
    m_plcStartedByMonitor = true;
    m_monitorFailure = false;
    m_failure = false;
    m_passFailure = 0;
    UpdateDriveParams();
    m_engine.StartMonitoring();
    // The worker's session: a link it finds gone is closed for the program
    // on this thread.
    DriveSession& program = *m_hooks.session;
    m_passState = program.State();
    m_passSession = std::make_unique<DriveSession>(program.Transport(), m_passState);
    m_passSession->SetDocument(program.Document());
    m_passSession->SetLinkClosedHandler([&program] {
        Ui().RunOnUiThread([&program] {
            if (program.State().connected) program.CloseLink();
        });
    });
    m_passLink = std::make_unique<LadderMonitorLink>(*m_passSession);
    m_passProgram = m_hooks.document->Ladder();
    m_passValues = m_engine;
    m_passValues.SetProgram(&m_passProgram);
    m_lastDriveRead = std::chrono::steady_clock::now();
    m_lastPass = {};
    m_start.StartOnce(kStartDelayMs);
    m_hold.Start(kHoldCheckMs);
    if (m_hooks.setStatus) m_hooks.setStatus(kStatusPane, LoadString(kStrRunning));
    Changed();
    return true;
}

void CPlcRunner::StartPasses(std::chrono::milliseconds period) {
    m_passPeriod = period;
    m_poller.SetHold(TicksHeld() || (m_hooks.frameBusy && m_hooks.frameBusy()));
    m_poller.Start();
}

// A pass in the middle of an exchange with a silent drive takes a reply
// time-out to end: the window thread goes on painting meanwhile.
void CPlcRunner::StopPasses() {
    m_poller.Stop();
}

PollOutcome CPlcRunner::PassJob() {
    const auto now = std::chrono::steady_clock::now();
    // The poller's period is the shortest one; a longer one skips its turns.
    if (now - m_lastPass < m_passPeriod.load()) return {};
    m_lastPass = now;
    const bool driveValues = now - m_lastDriveRead >= kDriveValuesPeriod;
    const MonitorPass pass =
        m_passLink->ReadPass(m_station, m_passValues, driveValues, m_upperLimit, m_lowerLimit);
    if (pass.driveValues) m_lastDriveRead = now;
    // A pass in doubt shows nothing; the next one reads again.
    if (pass.check == ReadCheck::InDoubt) return {};
    // Kept also beyond the result, which the end of the passes may drop.
    if (pass.check == ReadCheck::Failed)
        m_passFailure = pass.failureText ? pass.failureText : kStrCommFailure;
    // A failure, or a PLC stopped on the drive, ends the passes.
    const bool goesOn = pass.check == ReadCheck::Clean && pass.state.running;
    return {goesOn, [this, pass, values = m_passValues] { ApplyPass(pass, values); }};
}

void CPlcRunner::ApplyPass(const MonitorPass& pass, const LadderScanEngine& values) {
    if (!Monitoring()) return;
    DriveState& drive = m_hooks.session->State();
    if (pass.check != ReadCheck::Clean) {
        m_passFailure = 0;
        m_failure = true;
        m_failureText = pass.failureText ? pass.failureText : kStrCommFailure;
        EndForFailedPass();
        return;
    }
    drive.highFrequency = pass.highFrequency;
    ScanDriveParams params = m_engine.DriveParams();
    params.resolutionTenth = pass.highFrequency == 1;
    m_engine.SetDriveParams(params);
    if (!pass.state.running) {
        // The PLC was stopped on the drive: the watch ends without a message.
        m_plcStartedByMonitor = false;
        ReportFailure();
        return;
    }
    if (pass.driveValues) {
        TakeDriveValues(m_engine, values);
        m_faultCode = pass.faultCode;
    }
    m_engine.ApplyMonitorPass(pass.state.elements);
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

void CPlcRunner::EndForFailedPass() {
    // The passes have ended: the port closes with no pass using it, and the
    // closed link ends the watch (see EndForLostLink), telling why.
    m_monitorFailure = true;
    if (m_hooks.session->State().connected) m_hooks.session->CloseLink();
    EndForLostLink();
}

bool CPlcRunner::TakeDroppedFailure() {
    int text = m_passFailure.exchange(0);
    // A pass that the end of the passes cut after an exchange of it had found
    // the line lost (its read's closing request unanswered, the pass about to
    // read again) failed all the same.
    const std::optional<ExchangeResult> cut = m_poller.TakeCutTickLoss();
    if (!text && cut) text = TransportErrorString(cut->errType, *cut);
    if (!text) return false;
    m_failure = true;
    m_failureText = text;
    m_monitorFailure = true;
    return true;
}

void CPlcRunner::EndForLostLink() {
    if (!Monitoring()) return;
    // Nothing more goes to a drive that is gone: the PLC is left as it is.
    m_monitorFailure = true;
    StopMonitoring();
}

void CPlcRunner::KillMonitorTimers() {
    for (wxTimer* timer : {&m_hold, &m_start}) timer->Stop();
    StopPasses();
    // A pass that failed as the passes stopped lost its result with them:
    // the drive is gone all the same, and the end of the watch tells it.
    TakeDroppedFailure();
}

CPlcRunner::WatchEnd CPlcRunner::EndWatch(bool stopPlc) {
    KillMonitorTimers();
    m_engine.StopMonitoring();
    // A failure found now closes the link as a failed pass does; the closed
    // link finds the watch ended already.
    DriveState& drive = m_hooks.session->State();
    if (m_failure && drive.connected) m_hooks.session->CloseLink();
    if (std::exchange(m_failure, false)) ShowError(m_failureText);
    WatchEnd end = WatchEnd::PlcLeft;
    if (stopPlc && !m_monitorFailure && m_plcStartedByMonitor) {
        if (m_link->StopPlc(m_station)) {
            m_plcStartedByMonitor = false;
            end = WatchEnd::PlcStopped;
        } else {
            ShowError(m_link->FailedWriteText(kStrCommFailure));
            end = WatchEnd::StopFailed;
        }
    }
    // The pane says what the drive's PLC now holds: it runs while the PLC
    // the watch started was neither stopped by it nor found stopped (a quit,
    // a stop the drive did not take). That is known only over a link: a
    // watch that a lost drive ended leaves the pane as the closed link left it.
    if (m_hooks.setStatus && drive.connected)
        m_hooks.setStatus(kStatusPane, LoadString(m_plcStartedByMonitor ? kStrRunning : kStrStopped));
    Changed();
    return end;
}

void CPlcRunner::StopMonitoring() {
    if (Monitoring()) EndWatch(true);
}

void CPlcRunner::QuitMonitoring() {
    StopSimulation();
    if (Monitoring()) EndWatch(false);
}

bool CPlcRunner::StopDrivePlc(int station) {
    if (Simulating()) {
        StopSimulation();
        return true;
    }
    if (!m_link || !m_hooks.session->State().connected) return false;
    // The watch's own stop that failed has told why: the command ends there,
    // as it does on a failure of its own write; so does a watch that found
    // the drive gone.
    const WatchEnd end = Monitoring() ? EndWatch(true) : WatchEnd::PlcLeft;
    if (end == WatchEnd::StopFailed) return false;
    if (!m_hooks.session->State().connected) return false;
    // The watch's end has just stopped the PLC of its station: the command's
    // write would only say the same again.
    if (end == WatchEnd::PlcStopped && (station <= 0 || station == m_station)) return true;
    if (station <= 0) station = m_hooks.askStation ? m_hooks.askStation() : -1;
    if (station <= 0) return false;
    if (!m_link->StopPlc(station)) {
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
    const bool passing = m_poller.IsRunning();
    StopPasses();
    // A pass that failed as the passes stopped ends the watch as it would
    // have; the command is refused all the same.
    if (TakeDroppedFailure()) {
        EndForFailedPass();
        return false;
    }
    Ui().ShowMessage(LoadString(kStrStopMonitoringFirst), MessageKind::Warning);
    if (passing && Monitoring()) StartPasses(kPassPeriodAfterMessage);
    return false;
}

void CPlcRunner::ToggleElement(char letter, int number) {
    const bool input = letter == 'I';
    const int count = input ? ElementCounts::I : ElementCounts::M;
    if (number < 1 || number > count || !(Simulating() || Monitoring())) return;
    uint8_t& state = input ? m_engine.inputs[static_cast<size_t>(number - 1)]
                           : m_engine.relays[static_cast<size_t>(number - 1)];
    state = state ? 0 : 1;
    m_engine.RefreshContactStates(1);
    Changed();
    if (!Monitoring()) return;
    // Forced on the worker between two passes, on a state that a clean pass
    // showed; a refused write leaves the toggled state until the next pass.
    const auto force = [link = m_passLink.get(), station = m_station, letter, number, on = state != 0] {
        if (link->ForceElement(station, letter, number, on)) return PollOutcome{};
        const int text = link->FailedWriteText(kStrCommFailure);
        return PollOutcome{true, [text] { Ui().ShowMessage(LoadString(text), MessageKind::Error); }};
    };
    m_poller.Post(force);
}

}  // namespace q730

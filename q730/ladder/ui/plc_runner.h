// Running the ladder program for the ladder view: the PC simulation (a scan
// and an elapsed-time tick every 400 ms) and the watch on the drive's PLC
// (its passes and the forcing of elements on a poller's worker, on a session
// of its own; the start and stop commands on the user-interface thread), both
// filling the one run state that the drawing and the tool windows read.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_scan.h"
#include "q730/link/drive_state.h"
#include "q730/link/ladder_monitor.h"
#include "shared/monitor/monitor_poller.h"

namespace q730 {

class CQ730Doc;
class DriveSession;

// What the runner needs of the main frame.
struct PlcRunHooks {
    CQ730Doc* document = nullptr;
    DriveSession* session = nullptr;
    // Status pane texts (pane 2: run mode).
    std::function<void(int pane, const std::string& text)> setStatus;
    // The station chooser; -1 on Cancel.
    std::function<int()> askStation;
    // Before the drive's PLC is started: what to read from the drive first
    // (program, parameters) and the reads; false ends the start.
    std::function<bool(int station)> readBeforeMonitor;
    // The monitor found a failure or the PLC stopped: the main frame ends it.
    std::function<void()> monitorEnded;
    // A transfer or a printout is in progress.
    std::function<bool()> frameBusy;
    // Something changed that the view shows.
    std::function<void()> repaint;
};

class CPlcRunner : public wxEvtHandler {
public:
    enum TimerId { ScanTimer = 1, ElapsedTimer = 2, HoldTimer = 6, StartTimer = 15 };

    explicit CPlcRunner(PlcRunHooks hooks);
    ~CPlcRunner() override;

    const LadderScanEngine& Engine() const { return m_engine; }
    LadderScanEngine& Engine() { return m_engine; }
    bool Simulating() const { return m_engine.simulating; }
    bool Monitoring() const { return m_engine.monitoring; }
    int Station() const { return m_station; }
    // The drive's fault code as last read while watching.
    int FaultCode() const { return m_faultCode; }
    // While held (the element editor is open) every timer tick is dropped and
    // the watch reads nothing.
    void HoldTicks(bool hold);
    bool TicksHeld() const { return m_holds > 0; }

    bool StartSimulation();
    void StopSimulation();
    // Station 0 asks for one.
    bool StartMonitoring(int station);
    // Stops the watch and, when the monitor started it and nothing failed, the drive's PLC.
    // A pass that failed as the passes stopped is told once, as a failed pass ends the watch.
    void StopMonitoring();
    // Ends the watch and leaves the drive's PLC running (the status pane says
    // so); a failed pass is told as by StopMonitoring.
    void QuitMonitoring();
    // The program's link has closed (the watch found the drive gone, or
    // another command did): the watch ends at once, writing nothing, and
    // tells its own failure once; a link another command closed was told by
    // that command.
    void EndForLostLink();
    // Stops the drive's PLC (0xA600 := 0), the watch first, writing it once:
    // the watch's own stop of its station's PLC is the command's write.
    // False when the drive did not take it (the watch's own stop of the PLC
    // failing ends the command with that one message) or the watch found it gone.
    bool StopDrivePlc(int station);
    // False, after message 61589, while monitoring; the passes go on every 400 ms.
    bool CheckNotMonitoring();
    // Toggles input I1-I6 or relay M1-MF; while monitoring also on the drive,
    // by a command that the watch's worker runs between two passes.
    void ToggleElement(char letter, int number);

    // One scan and one elapsed-time tick, as the timers run them.
    void ScanTick();
    void ElapsedTick();

    // Called after every change of the run state (the tool windows refresh).
    void SetStateListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void OnTimer(wxTimerEvent& event);
    // The watch's passes start, every `period` (100 ms at the least).
    void StartPasses(std::chrono::milliseconds period);
    void StopPasses();
    // One pass, on the worker: what it read goes to the window as ApplyPass.
    PollOutcome PassJob();
    void ApplyPass(const MonitorPass& pass, const LadderScanEngine& values);
    // A failed pass ends the watch: the link closes and the watch ends,
    // telling the failure once.
    void EndForFailedPass();
    // Takes the failure of a pass whose result the end of the passes
    // dropped, as the failure to tell; false when none failed.
    bool TakeDroppedFailure();
    // What the end of the watch did to the drive's PLC.
    enum class WatchEnd {
        PlcLeft,     // nothing written: the PLC left as it was
        PlcStopped,  // 0xA600 := 0 written to the watch's station
        StopFailed,  // that write failed (told)
    };
    // Ends the watch (the passes stopped first), telling a failure, and with
    // `stopPlc` stops the drive's PLC when the watch started it and nothing
    // failed.
    WatchEnd EndWatch(bool stopPlc);
    void ReportFailure();
    void KillMonitorTimers();
    void UpdateDriveParams();
    void Changed();
    void ShowError(int text);

    PlcRunHooks m_hooks;
    LadderScanEngine m_engine;
    // The program session's monitor link: the start and stop commands.
    std::unique_ptr<LadderMonitorLink> m_link;
    wxTimer m_scan{this, ScanTimer}, m_elapsed{this, ElapsedTimer}, m_hold{this, HoldTimer},
        m_start{this, StartTimer};
    // The watch's own session on the program's transport, with a copy of the
    // drive state: its worker shares no state with the window thread.
    DriveState m_passState;
    std::unique_ptr<DriveSession> m_passSession;
    std::unique_ptr<LadderMonitorLink> m_passLink;
    // The worker's while the passes run: the values it reads into, on its
    // own copy of the program, when it last ran a pass and read the drive values.
    LadderProgram m_passProgram;
    LadderScanEngine m_passValues;
    std::chrono::steady_clock::time_point m_lastPass, m_lastDriveRead;
    std::atomic<std::chrono::milliseconds> m_passPeriod{std::chrono::milliseconds(100)};
    // Runs the passes and the forcing; it ends before what its worker uses goes.
    MonitorPoller m_poller{std::chrono::milliseconds(100)};
    bool m_failure = false;
    int m_failureText = 0;  // why the passes failed (string number)
    // Set by the worker with a failed pass (its text), taken with its result
    // or, when the end of the passes dropped that, by the end.
    std::atomic<int> m_passFailure{0};
    bool m_failureReported = false;
    bool m_monitorFailure = false;
    bool m_plcStartedByMonitor = false;
    int m_station = 0;
    int m_upperLimit = 0, m_lowerLimit = 0;
    int m_holds = 0;
    int m_faultCode = 0;
    std::function<void()> m_listener;
};

}  // namespace q730

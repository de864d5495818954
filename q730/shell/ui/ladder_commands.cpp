/*
 * Hands the ladder view its access to the main frame, and gives the drive's Write and Read
 * commands their ladder steps as callbacks. The constructor sets the disabling update handlers and
 * the default password prompt; ViewContext, WriteToDriveHooks and ReadFromDriveHook then build
 * bundles of pointers and lambdas. The lambdas capture this controller and look up the view when
 * they run, so the controller must outlive each bundle, while the view may come and go in between.
 */
#include "q730/shell/ui/ladder_commands.h"

#include "q730/ladder/ladder_checks.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/ladder_transfer.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/ui_services.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr int kViewCommands[] = {
    ladder::ToolI,
    ladder::ToolQ,
    ladder::ToolM,
    ladder::ToolT,
    ladder::ToolC,
    ladder::ToolG,
    ladder::ToolF,
    ladder::ToolD,
    ladder::ToolAs,
    ladder::ToolMd,
    ladder::ToolWire,
    ladder::ToolLink,
    ladder::ToolDelete,
    ladder::ToolInsertLine,
    ladder::ToolComment,
    ladder::Copy,
    ladder::Cut,
    ladder::Paste,
    ladder::Undo,
    ladder::Redo,
    ladder::SelectStart,
    ladder::SelectEnd,
    ladder::Run,
    ladder::Simulate,
    ladder::Monitor,
    ladder::StopPlc,
    ladder::QuitMonitor,
    ladder::InputStatusTool,
    ladder::DriveStatus,
    ladder::AnalogSet,
    ladder::ShowUsageTable,
    ladder::ShowBlockPanel,
    ladder::ShowStatusFields,
    ladder::ClearComments,
    // Find and replace search the ladder program: the parameter view has nothing of theirs to find.
    ladder::Find,
    ladder::Replace,
};

}  // namespace

LadderCommands::LadderCommands(CMainFrame& frame)
    : CommandController(frame), m_frame(frame), m_clipboard(std::make_unique<LadderClipboard>()) {
    for (int command : kViewCommands) OnUpdate(command, &LadderCommands::OnUpdateWithoutView);
    // The hooks use m_askPassword through this controller when they run, so a prompt set later by
    // SetPasswordPrompt also reaches hooks already handed out.
    m_askPassword = [this] { return AskPassword(); };
    OnCommand(ladder::ToggleLadderBars, &LadderCommands::OnToggleLadderBars);
    OnUpdate(ladder::ToggleLadderBars, &LadderCommands::OnUpdateLadderBars);
}

LadderCommands::~LadderCommands() = default;

void LadderCommands::OnUpdateWithoutView(wxUpdateUIEvent& event) {
    // The ladder view answers first while it exists.
    event.Enable(false);
}

PlcViewContext LadderCommands::ViewContext() {
    PlcViewContext context;
    // Null without a project. The document, clipboard and session go out as bare pointers, so the
    // context must not be used after their owners are gone.
    context.document = m_frame.Document() ? &m_frame.Document()->Core() : nullptr;
    context.clipboard = m_clipboard.get();
    context.session = &m_frame.Session();
    // A test may stand in for the element editor.
    context.editCoil = [this](CoilEdit& edit) {
        if (m_coilEditor) return m_coilEditor(edit);
        CPlcView* view = m_frame.GetPlcView();
        return view && view->OpenElementEditor(edit);
    };
    context.setPrinting = [this](bool printing) { m_frame.Shell().printing = printing; };
    context.printData = &m_frame.ParameterListCommands().PrintData();
    context.hasPrinter = [this] { return m_frame.ParameterListCommands().HasPrinter(); };
    AddRunHooks(context);
    return context;
}

// The PLC password of a download or upload, in the password dialog (779).
std::optional<std::string> LadderCommands::AskPassword() {
    CPasswordInputDlg dlg(&m_frame, kPasswordTexts);
    // A cancelled dialog gives no value, which keeps it apart from an empty password confirmed
    // with OK.
    if (dlg.DoModal() != wxID_OK) return std::nullopt;
    return dlg.m_strPassword;
}

WriteHooks LadderCommands::WriteToDriveHooks() {
    WriteHooks hooks;
    hooks.downloadLadder = [this](int station, bool& plcWasRunning) {
        return DownloadLadder(station, plcWasRunning);
    };
    // Without a ladder view the start hook stays empty. StartPlc looks the view up again when the
    // hook runs, so one closed meanwhile is not used.
    if (m_frame.GetPlcView()) hooks.startPlc = [this](int station) { return StartPlc(station); };
    return hooks;
}

LadderUpload LadderCommands::ReadFromDriveHook() {
    LadderUpload upload;
    upload.read = [this](int station, LadderProgram& scratch) {
        const bool read = ReadPlcProgram(m_frame.Session(), station, m_askPassword, scratch);
        // The result is kept first so that the closing progress report goes out after a failed
        // upload too.
        Ui().ReportProgress({}, -1, 0);
        return read;
    };
    upload.taken = [this] {
        if (CPlcView* view = m_frame.GetPlcView()) view->ProgramChanged();
    };
    return upload;
}

bool LadderCommands::DownloadLadder(int station, bool& plcWasRunning) {
    const bool done = DownloadPlcProgramSteps(m_frame.Session(), station, m_askPassword, plcWasRunning);
    Ui().ReportProgress({}, -1, 0);
    return done;
}

bool LadderCommands::StartPlc(int station) {
    if (CPlcView* view = m_frame.GetPlcView()) return view->OnRun(station);
    return StartDrivePlc(m_frame.Session(), station);
}

bool LadderCommands::CheckLadderProgram() {
    // The q730:: prefix reaches the free function; the bare name would find this member, which
    // takes no argument. Without a document the answer is false, the same as for a failed check.
    return m_frame.Document() && q730::CheckLadderProgram(m_frame.Document()->Core().Ladder());
}

}  // namespace q730

// The start-up's hand-over from the launcher (curfile.ini): mode 1 opens the
// named project; mode 2 opens the link the launcher found, probes the drive
// and starts a project for it.
#include "q730/document/model_table.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/startup_link.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {


void ShowError(const std::string& text) {
    CErrorDlg dlg;
    dlg.m_strText = Wx(text);
    dlg.DoModal();
}

}  // namespace

// Acts on what the launcher left; the main frame has to exist by then. A problem with the file is
// told but does not stop the record from being used. A record of neither mode, or one with an
// empty project path, opens nothing.
void CConfiguratorApp::RunHandover() {
    std::string problem;
    const HandoverRecord record = TakeHandoverFile(HandoverFilePath(), &problem);
    if (!problem.empty()) Ui().ShowMessage("curfile.ini: " + problem, MessageKind::Error);
    if (record.mode == HandoverMode::OpenProject && !record.projectPath.empty()) {
        m_pMainFrame->OpenProjectFile(record.projectPath);
    } else if (record.mode == HandoverMode::OpenLink) {
        StartupLink(record.link);
    }
}

void CConfiguratorApp::StartupLink(const HandoverLink& link) {
    const LinkOpenArguments args = ApplyHandoverLink(link, m_linkSettings);
    DriveState& drive = m_pMainFrame->Drive();
    ShellState& shell = m_pMainFrame->Shell();
    drive.frame.secondModelWord = static_cast<int>(link.secondModelWord);
    shell.stations.push_back(link.station);
    // OnInit loads the port settings right after the hand-over, so the settings are written to the
    // file first. They are kept even when the port does not open.
    SavePortSettings();
    if (!m_transport.InitComm(args.port.c_str(), args.baud, args.dataBits, args.parity, args.stopBits,
                              kPortQueueSize, kPortQueueSize)) {
        ShowError(LoadString(kStrPortNotOpened) + "\n" + m_transport.LastOpenError());
        return;
    }
    std::string model;
    // ProbeDrive has shown its own message by now, so all that is left is to close the port opened
    // above.
    if (!ProbeDrive(link.station, model)) {
        m_transport.Close();
        return;
    }
    // The link counts as connected only once the drive has answered the probe, not when the port
    // opens.
    drive.connected = true;
    drive.tcpLink = m_transport.IsTcp();
    CQ730WxDoc* document = m_pMainFrame->ProjectDocument();
    if (!document) return;
    m_pMainFrame->AttachDocument(document, kLadderViewKind);
    m_pMainFrame->BuildProjectTree();
    m_pMainFrame->SelectTreeItemForView();
    document->Core().LoadInitialParams(ProgramFile("IntialParam.DAT"));
    ShowLinkState(link.station, model);
}

void CConfiguratorApp::ShowLinkState(int station, const std::string& model) {
    m_pMainFrame->UpdateStatusPanes(5, std::to_string(station));
    const auto& words = m_pMainFrame->Shell().versionWords;
    // ProbeDrive adds the version word before this runs. With no word, the firmware and its pane
    // stay as they were.
    if (!words.empty()) {
        const std::string version = FirmwareTextFromWord(words.front());
        m_pMainFrame->Drive().firmware = FirmwareFromText(version);
        m_pMainFrame->UpdateStatusPanes(1, version);
    }
    m_pMainFrame->UpdateStatusPanes(3, LoadString(kStrConnected));
    m_pMainFrame->UpdateStatusPanes(4, model);
}

bool CConfiguratorApp::ProbeDrive(int station, std::string& model) {
    uint8_t request[8];
    // The station goes out as one byte, so it has to lie in 0 to 255; 300 would be sent as 44.
    BuildProbeRequest(static_cast<uint8_t>(station), request);
    // Zeroed, so that bytes the drive did not send read as 0 in the decoding and not as stack
    // leftovers.
    uint8_t reply[16] = {};
    const int result = m_transport.CommandSend(request, sizeof request, reply, 9);
    ProbeResult probe;
    // Nothing is stored unless the reply decodes: a failed probe leaves the model code, the model
    // text and the version words as they were.
    if (!DecodeProbeReply(result, reply, probe)) {
        ShowError(LoadString(kStrCommFailed));
        return false;
    }
    m_pMainFrame->Drive().frame.modelCode = probe.modelCode;
    model = ModelNameFromCode(probe.modelCode);
    m_pMainFrame->Shell().versionWords.push_back(probe.versionWord);
    return true;
}

}  // namespace q730

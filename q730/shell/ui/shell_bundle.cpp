/*
 * Ties the command table and the dialog classes to the resource bundle. LoadShellBundle turns the
 * commands into pairs of name and window id and leaves the loading to the shared code.
 * ShellBundleDialogs independently builds a new list on each call, starting from the shared
 * dialogs and adding those used by this program. Resource and control names come mostly from
 * constants of the dialog classes, so a changed constant reaches the list by itself, while a newly
 * looked-up control has to be added here by hand.
 */
#include "q730/shell/ui/shell_bundle.h"

#include "q730/ladder/ui/ladder_bundle.h"
#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/interval_dlg.h"
#include "q730/monitor/ui/live_bundle.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/station_select_dlg.h"

namespace q730 {

// The pairs carry CommandWindowId's result, not the bare command id, because menu items and
// buttons work with window ids. The result and the error text are those of the shared loader.
bool LoadShellBundle(const std::string& folder, std::string* error) {
    std::vector<BundleCommandName> names;
    for (const ShellCommand& command : ShellCommands())
        names.push_back({command.name, CommandWindowId(command.id)});
    return LoadResourceBundle(folder, names, error);
}

std::vector<BundleDialog> ShellBundleDialogs() {
    // The shared list comes first and is extended in place; nothing below removes duplicates, so a
    // dialog it already holds must not be added again.
    std::vector<BundleDialog> dialogs = SharedBundleDialogs();
    // Stock buttons are given as text because XRC names them by the spelling of their wx id.
    dialogs.push_back({CModelSelectDlg::kResource,
                       {CModelSelectDlg::kModelControl, CModelSelectDlg::kKindControl,
                        CModelSelectDlg::kDescriptionControl, "wxID_OK", "wxID_CANCEL"}});
    dialogs.push_back({CAboutDlg::kResource, {CAboutDlg::kLinkControl, "wxID_OK"}});
    dialogs.push_back(
        {CConnectDlg::kResource,
         {CConnectDlg::kPortControl, CConnectDlg::kDeviceControl, CConnectDlg::kIpButton,
          CConnectDlg::kOtherButton, CConnectDlg::kBaudControl, CConnectDlg::kDataBitsControl,
          CConnectDlg::kParityControl, CConnectDlg::kStopBitsControl, CConnectDlg::kStationControl,
          CConnectDlg::kDisconnectButton, "wxID_OK", "wxID_CANCEL"}});
    // Only the listed controls can be checked: with no wxID_CANCEL in this entry, a missing Cancel
    // button would go unnoticed.
    dialogs.push_back({CSetIpDlg::kResource, {CSetIpDlg::kIpControl, CSetIpDlg::kNameControl, "wxID_OK"}});
    dialogs.push_back(
        {CAssignIpDlg::kResource, {CAssignIpDlg::kMacControl, CAssignIpDlg::kIpControl, "wxID_OK"}});
    dialogs.push_back(
        {CStationSelectDlg::kResource, {CStationSelectDlg::kStationControl, "wxID_OK", "wxID_CANCEL"}});
    dialogs.push_back({CPasswordChangeDlg::kResource,
                       {CPasswordChangeDlg::kOldControl, CPasswordChangeDlg::kNewControl,
                        CPasswordChangeDlg::kConfirmControl, "wxID_OK"}});
    dialogs.push_back({CPasswordSetDlg::kResource,
                       {CPasswordSetDlg::kPasswordControl, CPasswordSetDlg::kConfirmControl, "wxID_OK"}});
    dialogs.push_back({CPasswordInputDlg::kResource, {CPasswordInputDlg::kPasswordControl, "wxID_OK"}});
    dialogs.push_back(
        {CProgramSelectDlg::kResource,
         {CProgramSelectDlg::kProgramControl, CProgramSelectDlg::kParametersControl, "wxID_OK"}});
    for (const BundleDialog& dialog : ParaGroupBundleDialogs()) dialogs.push_back(dialog);
    // The entries are moved out of the returned list, which suits a function returning a new list
    // by value; if it ever returned a reference to a kept list, this loop would empty that list.
    for (BundleDialog& dialog : LadderBundleDialogs()) dialogs.push_back(std::move(dialog));
    dialogs.push_back({CCompareChoiceDlg::kResource,
                       {CCompareChoiceDlg::kFactorySetControl, CCompareChoiceDlg::kFactoryReadControl,
                        CCompareChoiceDlg::kSetReadControl, "wxID_OK", "wxID_CANCEL"}});
    dialogs.push_back(
        {CCompareDlg::kResource,
         {CCompareDlg::kListControl, CCompareDlg::kSaveControl, CCompareDlg::kPrintControl, "wxID_CANCEL"}});
    dialogs.push_back({CExchangeFormatDlg::kResource,
                       {CExchangeFormatDlg::kExcelControl, CExchangeFormatDlg::kCsvControl, "wxID_OK"}});
    dialogs.push_back({CGraphMonitorDlg::kResource, {CGraphMonitorDlg::kLegendControl}});
    dialogs.push_back(
        {CIntervalDlg::kResource,
         {CIntervalDlg::kMinutesControl, CIntervalDlg::kSecondsControl, "wxID_OK", "wxID_CANCEL"}});
    // A single ready-made entry, unlike the neighbouring calls, which return lists.
    dialogs.push_back(CurveSettingsBundleDialog());
    for (BundleDialog& dialog : LiveBundleDialogs()) dialogs.push_back(std::move(dialog));
    return dialogs;
}

}  // namespace q730

// The page engine's seams over the Q730 link and project: the drive is the
// main frame's DriveSession (its register helpers, identity reads and rules)
// with the group writers of CParamTransfer; the document is a CQ730Doc with
// the parameter list's refresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shared/pages/facts_drive.h"
#include "shared/pages/page_seams.h"

class CommandWrites;

namespace q730 {

class CParamTransfer;
class CQ730Doc;
class DriveSession;
struct DriveState;

// Program settings the pages read and set through the drive seam: values of
// the drive state that the rows of 03-30, 10-46 (the decimals of 10-34) and
// group 23 (the scaling selector 23-20) follow.
inline constexpr int kSetting0330 = 330;
inline constexpr int kSetting1034 = 1034;
inline constexpr int kSetting2320 = 2320;

// What the opener of the pages gives besides the session: the station
// question and the parameter unlock of the main frame's commands.
struct PageLinkHooks {
    // The station for a write; false when the user cancelled. Without one the
    // drive state's current station is taken.
    std::function<bool(int& station)> selectStation;
    // Unlocks the drive's parameters (asking for the password); false when
    // they stay locked. Without one a locked drive is refused with a message.
    std::function<bool(int station)> unlockParameters;
};

class Q730PageDrive : public PageDrive {
public:
    Q730PageDrive(DriveSession& session, CParamTransfer& transfer, PageLinkHooks hooks = {});

    DriveSession& Session() const { return m_session; }

    PageFacts Facts() const override;
    bool SelectStation(int& station) override;
    bool Unlock(int station) override;
    bool ReadControlMode(int station, int& mode) override;
    bool ReadRegister(int station, int reg, int& value) override;
    bool ReadRunState(int station, bool& running) override;
    bool ReadFirmware(int station) override;
    bool ReadModelCode(int station) override;
    bool ReadDriveCode(int station, int& code) override;
    bool Refresh0102(int station) override;
    std::string LastError() const override;
    // One command of the pages: its writes of one register are followed
    // past their exchanges while the returned object lives.
    std::shared_ptr<void> HoldLink() override;
    bool WriteRow(int station, int reg, uint16_t value) override;
    bool WriteRowPair(int station, int reg, uint32_t value) override;
    bool IsParamAvailable(int code) const override;
    bool WriteGroup(int groupNumber, const GroupTexts& texts, int station, WrittenEntries& written) override;
    int Setting(int id) const override;
    void SetSetting(int id, int value) override;

private:
    // One register as ReadRegister reads it, without the check for doubt.
    bool ReadRegisterOnce(int station, int reg, int& value);

    // Whether the drive refused a write of the command behind the frame its
    // exchange took: the last error says so then, shown with `show`.
    bool RefusedBehind(int station, bool show);

    DriveSession& m_session;
    CParamTransfer& m_transfer;
    PageLinkHooks m_hooks;
    // The writes of the page command under way (HoldLink), if any.
    std::weak_ptr<CommandWrites> m_command;
};

// The Q730 drive seam of a page call that talks to the drive (the Q730 tables
// send only on it).
Q730PageDrive& Q730DriveOf(PageDrive& drive);

// The facts of `state` without a link: the drive as last known but not
// connected, the model variant of `project`, and the page settings.
FactsDrive Q730FactsDrive(const DriveState& state, const CQ730Doc& project);

class Q730PageDocument : public ListedPageDocument {
public:
    // rowsChanged: the parameter list shows a group's rows again (group index);
    // repaint: the list repaints a group's rows. Either may be empty.
    Q730PageDocument(CQ730Doc& document, std::function<void(int)> rowsChanged = {},
                     std::function<void(int)> repaint = {});

    CQ730Doc& Project() const { return m_document; }

    int EntryCount(int groupIndex) const override;
    std::string GroupName(int groupIndex) const override;
    std::string Code(int groupIndex, int position) const override;
    std::string Value(int groupIndex, int position) const override;
    bool Modified(int groupIndex, int position) const override;
    int ParamIndex(int groupNumber, int number) const override;
    bool IsParameterPresent(int code) const override;
    void MarkProjectChanged() override;

protected:
    void StoreValue(int groupIndex, int position, const std::string& text) override;
    void StoreModified(int groupIndex, int position, bool modified) override;

private:
    CQ730Doc& m_document;
};

}  // namespace q730

// The page engine's seams over the R640 link and project: the drive is the
// frame's DriveSession (its register reads, the row write on the paced, direct
// or broadcast path) with the group writers of CParamTransfer; the document
// is a CR640Doc with the parameter list's refresh.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "r640/link/register_helpers.h"
#include "shared/pages/facts_drive.h"
#include "shared/pages/page_seams.h"

class CTransportHolder;

namespace r640 {

class CParamTransfer;
class CR640Doc;
class DriveSession;

// The page setting that holds the run source (00-02) as last read; the rows
// of group 00 follow it.
inline constexpr int kSetting0002 = 2;

// What the opener gives besides the session: the station question of the
// main frame (Station Select), how a broadcast write waits its 100 ms, the
// program's hold of the link for one page command, and the check of the
// link after a failure that may have lost the drive.
struct PageLinkHooks {
    // The station for a write; false when the user cancelled. Without one the
    // link's current station is taken.
    std::function<bool(int& station)> selectStation;
    std::function<void(std::chrono::milliseconds)> pause;
    // The link held while the returned object lives (PageDrive::HoldLink).
    std::function<std::shared_ptr<void>()> holdLink;
    // After a failure that may have lost the drive: checks the linked
    // stations and gives the text of those it dropped (empty: none), which
    // the failure's one message ends with.
    std::function<std::string()> lineFailureNote;
};

class R640PageDrive : public PageDrive {
public:
    // `transport` is the one the session exchanges on (the frame's transport holder).
    R640PageDrive(CTransportHolder& transport, DriveSession& session, CParamTransfer& transfer,
                  CR640Doc& document, PageLinkHooks hooks = {});

    DriveSession& Session() const { return m_session; }
    RegisterHelpers& Helpers() { return m_helpers; }
    CR640Doc& Project() const { return m_document; }

    PageFacts Facts() const override;
    bool SelectStation(int& station) override;
    // The parameter lock: a locked drive is refused (no unlocking is offered).
    bool Unlock(int station) override;
    std::string RunningRefusal(int station, const std::string& text) const override;
    bool ReadControlMode(int station, int& mode) override;
    bool ReadRegister(int station, int reg, int& value) override;
    bool ReadRunState(int station, bool& running) override;
    bool ReadFirmware(int station) override;
    bool ReadModelCode(int station) override;
    bool ReadDriveCode(int station, int& code) override;
    bool Refresh0102(int station) override;
    std::string LastError() const override;
    std::shared_ptr<void> HoldLink() override;
    bool WriteRow(int station, int reg, uint16_t value) override;
    bool WriteRowPair(int station, int reg, uint32_t value) override;
    bool IsParamAvailable(int code) const override;
    bool WriteGroup(int groupNumber, const GroupTexts& texts, int station, WrittenEntries& written) override;
    int Setting(int id) const override;
    void SetSetting(int id, int value) override;

    // 00-02 of the station into the link's run-source value; shows its failure.
    bool ReadRunSource(int station);
    // The first page of group 00 reads 00-NN once more before it writes 00-05
    // or 00-06: through the paced send, a transport failure shown by its text,
    // a reply of another function by the station's exception text (or
    // "Communication error!" with `wrongReplyIsCommError`).
    bool ReadParamText(int station, int number, int& value, bool wrongReplyIsCommError);
    // After a group write went through: names the parameters of the project
    // that the group's plan writes to some drive of this model but that this
    // write did not send, the drive not taking them (nothing when it sent all).
    void ReportUnwritten() const;

private:
    // Station 0 is the broadcast, which no drive answers: what a row needs of
    // a drive is asked of every station of the link instead, each as a single
    // station is asked, and each report names its station. Other stations
    // are asked themselves.
    std::vector<int> AskedStations(int station) const;
    bool UnlockOne(int station);
    bool ReadRegisterOne(int station, int reg, int& value);
    bool ReadParamTextOne(int station, int number, int& value, bool wrongReplyIsCommError);
    // A value of every asked station; a broadcast is checked against one
    // value only, so the stations must agree (the first that differs is
    // named). `code` names the value in that message.
    template <typename Check>
    bool EachStation(int station, Check check);
    template <typename T, typename Read>
    bool ReadAgreed(int station, const std::string& code, T& value, Read read);
    // A failure of result `kind`, naming the station asked; after one that
    // may have lost the drive, with the stations then dropped.
    void ShowNamed(const std::string& text, int kind = 0) const;
    // The message of a group write that failed after `journal` went in.
    std::string StoppedGroupText(int groupNumber, const GroupTexts& texts,
                                 const std::vector<std::pair<int, int>>& journal) const;

    CTransportHolder& m_transport;
    DriveSession& m_session;
    RegisterHelpers m_helpers;
    CParamTransfer& m_transfer;
    CR640Doc& m_document;
    PageLinkHooks m_hooks;
    int m_namedStation = -1;               // the station each report names, -1 none
    std::string m_groupFailure;            // the last group write's one message
    std::vector<std::string> m_unwritten;  // the codes the last group write left out
    std::vector<int> m_runningStations;    // of the last run-state read
};

// The R640 drive seam of a page call that talks to the drive (the R640 tables
// send only on it).
R640PageDrive& R640DriveOf(PageDrive& drive);

// The facts of `project` without a link: its model and firmware version, not
// connected, and the run source of a fresh link.
FactsDrive R640FactsDrive(const CR640Doc& project);

class R640PageDocument : public ListedPageDocument {
public:
    // rowsChanged: the parameter list shows a group's rows again (group);
    // repaint: the list repaints a group's rows. Either may be empty.
    R640PageDocument(CR640Doc& document, std::function<void(int)> rowsChanged = {},
                     std::function<void(int)> repaint = {});

    CR640Doc& Project() const { return m_document; }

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
    CR640Doc& m_document;
};

}  // namespace r640

#include "q730/link/read_all.h"

#include <memory>
#include <utility>
#include <vector>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_transfer.h"
#include "q730/link/link_strings.h"
#include "q730/link/param_transfer.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/line_doubt.h"

namespace q730 {

namespace {

using GroupReader = bool (CParamTransfer::*)(int station);

// In the order of the group table.
constexpr GroupReader kReaders[] = {
    &CParamTransfer::ReadGroup00, &CParamTransfer::ReadGroup01, &CParamTransfer::ReadGroup02,
    &CParamTransfer::ReadGroup03, &CParamTransfer::ReadGroup04, &CParamTransfer::ReadGroup05,
    &CParamTransfer::ReadGroup06, &CParamTransfer::ReadGroup07, &CParamTransfer::ReadGroup08,
    &CParamTransfer::ReadGroup09, &CParamTransfer::ReadGroup10, &CParamTransfer::ReadGroup11,
    &CParamTransfer::ReadGroup12, &CParamTransfer::ReadGroup13, &CParamTransfer::ReadGroup14,
    &CParamTransfer::ReadGroup15, &CParamTransfer::ReadGroup16, &CParamTransfer::ReadGroup17,
    &CParamTransfer::ReadGroup18, &CParamTransfer::ReadGroup20, &CParamTransfer::ReadGroup21,
    &CParamTransfer::ReadGroup22, &CParamTransfer::ReadGroup23, &CParamTransfer::ReadGroup24,
};

// What a read of all groups changes in the drive state before it is complete.
struct ReadSettings {
    int p0102;
    int highFrequency;
    int value0330;
    int value1034;
    int value2320;
};

ReadSettings SettingsOf(const DriveState& state) {
    return {state.p0102, state.highFrequency, state.value0330, state.value1034, state.value2320};
}

void Restore(DriveState& state, const ReadSettings& settings) {
    state.p0102 = settings.p0102;
    state.highFrequency = settings.highFrequency;
    state.value0330 = settings.value0330;
    state.value1034 = settings.value1034;
    state.value2320 = settings.value2320;
}

// Read routines store into the scratch table, and note what they stored, while this lives.
class ScratchTarget {
public:
    ScratchTarget(DriveSession& session, std::vector<ParamGroup>& scratch, int variant,
                  std::vector<EntryRef>& journal)
        : m_session(session) {
        m_session.SetReadTarget(&scratch, variant);
        m_session.SetReadJournal(&journal);
    }
    ~ScratchTarget() {
        m_session.SetReadTarget(nullptr);
        m_session.SetReadJournal(nullptr);
    }
    ScratchTarget(const ScratchTarget&) = delete;
    ScratchTarget& operator=(const ScratchTarget&) = delete;

private:
    DriveSession& m_session;
};

// The integer of the set value of GG-NN; false when the project lacks it.
bool SettingOf(const CQ730Doc& document, int group, int number, int& value) {
    const size_t index = static_cast<size_t>(GroupIndexOf(group));
    const size_t position = static_cast<size_t>(document.ParamIndex(group, number));
    if (!document.IsPresent(group, number) || index >= document.Groups().size() ||
        position >= document.Groups()[index].entries.size()) {
        return false;
    }
    value = AtoiLike(document.Groups()[index].entries[position].setValue);
    return true;
}

bool StoreSettings(DriveSession& session, const CQ730Doc& document) {
    DriveState& state = session.State();
    int value2320 = 0;
    int value1034 = 0;
    int value0330 = 0;
    if (!SettingOf(document, 23, 20, value2320) || !SettingOf(document, 10, 34, value1034) ||
        !SettingOf(document, 3, 30, value0330)) {
        state.lastError = LoadString(kStrTableIncomplete);
        return false;
    }
    state.value2320 = value2320;
    state.value1034 = value1034;
    state.value0330 = value0330;
    return true;
}

// The read values become the project's values; all or nothing.
bool Commit(DriveSession& session, const std::vector<ParamGroup>& scratch,
            const std::vector<EntryRef>& read) {
    CQ730Doc& document = *session.Document();
    std::vector<ParamGroup> before = document.Groups();
    TakeReadValues(document, scratch, read);
    if (!StoreSettings(session, document) || !session.ApplyGroup23Defaults(session.State().value2320) ||
        !session.ApplyFrequencyResolution()) {
        document.Groups() = std::move(before);
        return false;
    }
    document.ClearModifiedFlags();
    return true;
}

bool ReadIntoScratch(DriveSession& session, CParamTransfer& transfer, int station,
                     std::vector<ParamGroup>& scratch, std::vector<EntryRef>& read) {
    DriveState& state = session.State();
    int p0102 = 0;
    if (!session.GetParam0102(station, p0102)) return false;
    state.p0102 = p0102;
    state.highFrequency = HighFrequencyOf(p0102);
    const ScratchTarget target(session, scratch, session.Document()->ModelVariant(), read);
    return ReadAllParameters(session, transfer, station);
}

// The model variant, then the firmware version: the firmware word's scale
// follows the variant. Each shows its own failure.
bool ReadIdentity(DriveSession& session, int station) {
    float version = 0.0f;
    if (!session.ReadModelCode(station) || !session.ReadFirmwareVersion(station, version)) return false;
    session.State().firmware = version;
    return true;
}

// What a read beyond doubt left in its scratch copy.
struct ScratchRead {
    ReadCheck check = ReadCheck::Failed;
    std::vector<ParamGroup> groups;
    std::vector<EntryRef> entries;  // the entries it stored
};

// 01-02 and every group into a fresh scratch copy of the project's table,
// each round with the drive state's settings as they were `before` and
// `first` run before it (0, then 1 for the repeat of a read in doubt).
ScratchRead ReadScratchBeyondDoubt(DriveSession& session, CParamTransfer& transfer, int station,
                                   const std::function<bool(int round)>& first, const ReadSettings& before) {
    ScratchRead scratch;
    scratch.check = ReadBeyondDoubt(session.Transport(), [&](int round) {
        Restore(session.State(), before);
        if (first && !first(round)) return false;
        scratch.groups = session.Document()->Groups();
        scratch.entries.clear();
        return ReadIntoScratch(session, transfer, station, scratch.groups, scratch.entries);
    });
    if (scratch.check == ReadCheck::InDoubt) session.State().lastError = LoadString(kStrRepliesInDoubt);
    return scratch;
}

// ReadParametersFromDrive, with `first` run before each round.
bool ReadAndCommit(DriveSession& session, CParamTransfer& transfer, int station,
                   const std::function<bool(int round)>& first) {
    if (!session.Document()) return session.ReportNoProject();
    const ReadSettings before = SettingsOf(session.State());
    const ScratchRead scratch = ReadScratchBeyondDoubt(session, transfer, station, first, before);
    if (scratch.check == ReadCheck::Clean && Commit(session, scratch.groups, scratch.entries)) return true;
    Restore(session.State(), before);
    return false;
}

// Runs take(project entry, scratch entry) for each entry a read stored that
// both tables hold.
template <class Take>
void ForReadEntries(CQ730Doc& document, const std::vector<ParamGroup>& scratch,
                    const std::vector<EntryRef>& read, Take take) {
    std::vector<ParamGroup>& groups = document.Groups();
    for (const EntryRef& entry : read) {
        const size_t index = static_cast<size_t>(GroupIndexOf(entry.group));
        const size_t position = static_cast<size_t>(entry.position);
        if (index >= groups.size() || index >= scratch.size() || position >= groups[index].entries.size() ||
            position >= scratch[index].entries.size()) {
            continue;
        }
        take(groups[index].entries[position], scratch[index].entries[position]);
    }
}

// The reads of `first` alone, beyond doubt: a read of the program without
// the parameters. In doubt a second time, it fails with the text that says so.
bool ReadProgramOnly(DriveSession& session, const std::function<bool(int round)>& first) {
    const ReadCheck check = ReadBeyondDoubt(session.Transport(), first);
    if (check == ReadCheck::InDoubt) session.State().lastError = LoadString(kStrRepliesInDoubt);
    return check == ReadCheck::Clean;
}

}  // namespace

bool ReadGroupsInOrder(CParamTransfer& transfer, int station,
                       const std::function<bool(int index)>& beforeGroup) {
    for (int index = 0; index < static_cast<int>(std::size(kReaders)); ++index) {
        if (beforeGroup && !beforeGroup(index)) return false;
        const GroupReader reader = kReaders[index];
        if (!(transfer.*reader)(station)) return false;
    }
    return true;
}

bool ReadAllParameters(DriveSession& session, CParamTransfer& transfer, int station) {
    const std::vector<ParamGroup>* groups = session.ReadGroups();
    const int total = groups ? static_cast<int>(groups->size()) : 0;
    Ui().ReportProgress(LoadString(kStrReadingParameters), 0, total);
    const bool read = ReadGroupsInOrder(transfer, station, [total](int index) {
        Ui().ReportProgress(LoadString(kStrReadingGroup00 + index), index, total);
        return true;
    });
    if (read)
        Ui().ReportProgress(LoadString(kStrReadingParameters), static_cast<int>(std::size(kReaders)), total);
    return read;
}

void TakeReadValues(CQ730Doc& document, const std::vector<ParamGroup>& scratch,
                    const std::vector<EntryRef>& read) {
    ForReadEntries(document, scratch, read, [](ParamEntry& target, const ParamEntry& source) {
        target.readValue = source.readValue;
        target.setValue = target.readValue;
    });
}

bool ReadParametersFromDrive(DriveSession& session, CParamTransfer& transfer, int station) {
    return ReadAndCommit(session, transfer, station, {});
}

bool ReadForComparison(DriveSession& session, CParamTransfer& transfer, int station) {
    CQ730Doc* document = session.Document();
    if (!document) return session.ReportNoProject();
    const ReadSettings before = SettingsOf(session.State());
    bool shown = false;  // the identity reads show their own failures
    const auto identity = [&](int) { return ReadIdentity(session, station) || !(shown = true); };
    const ScratchRead scratch = ReadScratchBeyondDoubt(session, transfer, station, identity, before);
    Restore(session.State(), before);
    if (shown) return false;
    if (scratch.check != ReadCheck::Clean) {
        Ui().ReportProgress(std::string(), -1, 0);
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    }
    ForReadEntries(*document, scratch.groups, scratch.entries,
                   [](ParamEntry& target, const ParamEntry& source) { target.readValue = source.readValue; });
    return true;
}

bool ReadFromDrive(DriveSession& session, CParamTransfer& transfer, const ReadRequest& request,
                   const LadderUpload& upload, const std::function<void()>& parametersRead) {
    CQ730Doc* document = session.Document();
    if (!document) return false;
    const int variantBefore = document->ModelVariant();
    // The program is read into a scratch copy, afresh in each round, and
    // becomes the project's with the parameters.
    std::unique_ptr<LadderProgram> program;
    if (request.program && upload.read) program = std::make_unique<LadderProgram>(document->Ladder());
    bool shown = false;  // the identity reads and the upload show their own failures
    const auto first = [&](int) {
        if (program) *program = document->Ladder();
        if (!ReadIdentity(session, request.station) || (program && !upload.read(request.station, *program))) {
            return !(shown = true);
        }
        return true;
    };
    const bool read = request.parameters ? ReadAndCommit(session, transfer, request.station, first)
                                         : ReadProgramOnly(session, first);
    if (!read) {
        document->SetModelVariant(variantBefore);
        if (!shown) Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    }
    if (program) {
        TakePlcProgram(session, *program);
        if (upload.taken) upload.taken();
    }
    if (request.parameters && parametersRead) parametersRead();
    document->SetModifiedFlag(true);
    Ui().ShowMessage(LoadString(kStrReadCompleted), MessageKind::Information);
    return true;
}

}  // namespace q730

/*
 * Drives one parameter group at a time between the project and a drive, leaving the stepping
 * through requests to the shared walk and supplying what is particular to this session. Both
 * directions take a snapshot of the drive state as a context, which gates and conversions then
 * consult, so whatever refreshes that state has to run before the snapshot. A read collects its
 * texts aside and stores them at the end; a write converts its values before the first send. The
 * walk calls back into the Transfer functions for refusals, text positions and frequency steps,
 * and journals carry what was sent to the report of unsent entries.
 */
#include "q730/link/transfer_engine.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/transfer_walk.h"

namespace q730 {

namespace {

// The cast to size_t lets one comparison cover both ends: a negative index would become a huge
// number and give nullptr.
ParamGroup* GroupOf(std::vector<ParamGroup>& groups, int group) {
    const size_t index = static_cast<size_t>(GroupIndexOf(group));
    return index < groups.size() ? &groups[index] : nullptr;
}

// The project's parameter code of an entry; nothing when the project lacks it.
std::optional<std::string> EntryCode(const DriveSession& session, int group, int position) {
    if (const CQ730Doc* document = session.Document()) {
        const size_t index = static_cast<size_t>(GroupIndexOf(group));
        if (index < document->Groups().size() && position >= 0 &&
            static_cast<size_t>(position) < document->Groups()[index].entries.size()) {
            // Keeps the first five characters, the length of a code such as 01-02; a shorter code
            // comes back whole.
            return document->Groups()[index].entries[static_cast<size_t>(position)].code.substr(0, 5);
        }
    }
    return std::nullopt;
}

// The parameter code of an entry for messages: the project's, else the register's.
std::string CodeOf(const DriveSession& session, int group, int position, int reg) {
    // The low byte of the register is the parameter number: group 10 with low byte 0x22 gives 10 *
    // 100 + 34 = 1034.
    return EntryCode(session, group, position).value_or(FormatParamCode(group * 100 + (reg & 0xFF)));
}

// Limits are hundredths of Hz; the value carries its own decimals. Compared
// exactly: value / 10^d against limit / 100.
bool WithinLimits(const RegisterValue& value, int lower, int upper) {
    // Both sides are multiplied by 100 * 10^d, which avoids division and rounding. With one
    // decimal, 500 (50.0 Hz) becomes 50000 and an upper limit of 5000 becomes 5000 * 10 = 50000,
    // so it passes, as both bounds are inclusive; 501 becomes 50100 and fails.
    int64_t scale = 1;
    for (int d = 0; d < value.decimals; ++d) scale *= 10;
    const int64_t scaled = value.value * 100;
    return scaled >= lower * scale && scaled <= upper * scale;
}

using Prepared = transfer_walk::PreparedStep<TransferContext, DriveSession>;

// One request per register of the step, each inside the limits or listed.
bool SendEachWithinLimits(DriveSession& session, int group, int station, const Prepared& ready) {
    DriveState& state = session.State();
    for (size_t i = 0; i < ready.values.size(); ++i) {
        const uint16_t reg = static_cast<uint16_t>(ready.step->firstRegister + i);
        if (!WithinLimits(ready.values[i], state.lowerLimit, state.upperLimit)) {
            // A frequency outside the limits is no failure: it is listed and the loop goes on, so
            // the step can return true with registers left unsent.
            state.unwrittenFrequencies.push_back(FormatParamCode(group * 100 + (reg & 0xFF)));
            continue;
        }
        if (!transfer_walk::SendBlock(session, station, reg, {ready.values[i]}, ready.step->reply)) {
            // With an unknown fate the drive may or may not hold the new value, so this one entry
            // is noted as in doubt, not as written. Registers sent earlier in the loop keep their
            // written note.
            if (session.LastWriteFate() == WriteFate::Unknown)
                session.NoteInDoubt(group, {&ready.positions[i], 1});
            return false;
        }
        session.NoteWritten(group, ready.positions[i]);
    }
    return true;
}

bool SendWithinBandFromDrive(DriveSession& session, int group, int station, const Prepared& ready) {
    DriveState& state = session.State();
    // ReadScaledPair fills the upper limit first. Locals take the pair so that a failed read
    // leaves the limits in the drive state untouched.
    int upper = 0;
    int lower = 0;
    // The limits decide which frequencies go out and which are listed unwritten.
    if (!session.DecidingReadsSilently([&] { return session.ReadScaledPair(station, upper, lower); }))
        return false;
    state.upperLimit = upper;
    state.lowerLimit = lower;
    return SendEachWithinLimits(session, group, station, ready);
}

}  // namespace

// ---- The walk's hooks for the Q730 session. ----

bool TransferRefuse(DriveSession& session, const std::string& text, int group, int position, int reg) {
    // The result is false in every case, so a caller can return it directly as its own failure.
    session.State().lastError =
        FillText(LoadString(kStrValueRefused), {text, CodeOf(session, group, position, reg)});
    return false;
}

// The entry position whose text register `i` of the step carries; -1 when the
// project's definition lacks that parameter.
int TransferTextPosition(const DriveSession& session, int group, const WriteStep& step, int i) {
    // Register 0x0C10 with i = 3 gives 0x0C13, whose low byte is parameter number 19.
    const int number = (step.firstRegister + i) & 0xFF;
    const CQ730Doc* document = session.Document();
    if (!document || !document->IsPresent(group, number)) return -1;
    return session.ParamIndex(group, number);
}

// Only EachWithinLimits uses the limits already in the drive state; any other kind of sending that
// arrives here reads them from the drive first.
bool TransferSendSpecial(DriveSession& session, int group, int station, const Prepared& ready) {
    return ready.step->sending == Sending::EachWithinLimits
               ? SendEachWithinLimits(session, group, station, ready)
               : SendWithinBandFromDrive(session, group, station, ready);
}

// The context is a copy, so later changes to the drive state do not reach it. readDecimals1034 and
// selector2320 stay 0 here until a plan's hook sets them.
TransferContext ContextFor(const DriveSession& session, int variant) {
    const DriveState& state = session.State();
    TransferContext context;
    context.variant = variant;
    context.firmware = state.firmware;
    context.controlMode = state.controlMode;
    context.p0102 = state.p0102;
    context.highFrequency = state.highFrequency;
    context.decimals1034 = state.value1034;
    return context;
}

const ReadForm* ReadFormOf(const GroupTransfer& transfer, int position) {
    return transfer_walk::ReadFormOf(transfer.read.steps, position, &NoRequest);
}

RegisterOfText RegisterFormOf(const WriteStep& step, int position) {
    return transfer_walk::RegisterFormOf(step, position);
}

const WritePlan* WritePlanFor(const GroupTransfer& transfer, int controlMode) {
    // A plan in `always` wins over the control mode. Otherwise the result may be nullptr, which
    // must be tested before RunGroupWrite, since that takes a reference.
    if (transfer.always) return transfer.always;
    switch (controlMode) {
        case 0:
            return transfer.mode0;
        case 2:
            return transfer.mode2;
        case 5:
            return transfer.mode5;
        default:
            return nullptr;
    }
}

bool RunGroupRead(DriveSession& session, const GroupTransfer& transfer, int station) {
    std::vector<ParamGroup>* groups = session.ReadGroups();
    if (!groups) return session.ReportNoProject();
    ParamGroup* group = GroupOf(*groups, transfer.group);
    const ReadPlan& plan = transfer.read;
    // A group absent from the table counts as having no entries, so the check below reports it as
    // a missing entry; the later uses of `group` rely on that check.
    const int have = group ? static_cast<int>(group->entries.size()) : 0;
    if (const int missing = transfer_walk::FirstMissingPosition(have, plan.steps); missing >= 0) {
        return session.ReportMissingEntry(transfer.group, missing);
    }
    // Must come before ContextFor, which copies 01-02 for the gates and forms.
    if (plan.refresh0102 && !session.GetParam0102(station, session.State().p0102)) return false;
    TransferContext context = ContextFor(session, session.ReadVariant());
    if (plan.begin) plan.begin(session, context);
    ReadTexts texts;
    const auto setValue = [group](int p) -> const std::string& {
        return group->entries[static_cast<size_t>(p)].setValue;
    };
    if (!transfer_walk::ReadSteps(session, station, plan.steps, context, setValue, texts)) return false;
    // `finish` can still fail the read, and nothing has been stored in the table at this point.
    if (plan.finish && !plan.finish(session, station, context, texts)) return false;
    for (auto& [position, text] : texts) {
        group->entries[static_cast<size_t>(position)].readValue = std::move(text);
        session.NoteRead(transfer.group, position);
    }
    // The drive state takes the read's results last, once the texts are in place.
    if (plan.commit) plan.commit(session.State(), context);
    return true;
}

namespace {

// The highest firmware version, in thousandths, that a drive of the variant
// reports: variant 1 numbers its versions below 1 (0.824).
int HighestVersion(int variant) {
    // In thousandths, 999 stands for 0.999 and 65535, the largest 16-bit value, for 65.535.
    return variant == 1 ? 999 : 65535;
}

// The codes of the project's entries of a group, by entry position.
std::vector<std::string> GroupCodes(const DriveSession& session, int group) {
    // No entry is skipped, so an index into the result equals the entry position that the write
    // steps use.
    std::vector<std::string> codes;
    const CQ730Doc* document = session.Document();
    const size_t index = static_cast<size_t>(GroupIndexOf(group));
    if (!document || index >= document->Groups().size()) return codes;
    for (const ParamEntry& entry : document->Groups()[index].entries)
        codes.push_back(entry.code.substr(0, 5));
    return codes;
}

// Names the entries of the project that the plan writes to a drive of the
// variant at some version but that this write did not send (`sent`);
// frequencies already listed as kept back are not named again.
void NoteUnsent(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                const GroupValues& values, const std::vector<EntryRef>& sent) {
    // The document is dereferenced untested: RunGroupWrite has already returned when there is
    // none.
    TransferContext context = ContextFor(session, session.Document()->ModelVariant());
    if (plan.prepare) plan.prepare(context, values);
    const int highest = HighestVersion(context.variant);
    // Gates are asked whether any version up to the highest would pass, not whether this drive
    // does. A step gated by FwAtLeast<1421> thus counts as writable for a drive at 1.300, and its
    // unsent entries get named.
    const std::vector<int> writable = transfer_walk::WritablePositions(
        session, transfer.group, plan, values,
        [&](Gate gate) { return transfer_walk::HoldsAtSomeVersion(gate, context, highest); });
    std::vector<int> sentHere;
    for (const EntryRef& entry : sent) {
        // Positions are counted within a group, so an entry of another group with the same
        // position must not count as sent here.
        if (entry.group == transfer.group) sentHere.push_back(entry.position);
    }
    const std::vector<std::string> codes = GroupCodes(session, transfer.group);
    DriveState& state = session.State();
    std::vector<std::string> namedElsewhere = state.unwrittenFrequencies;
    namedElsewhere.insert(namedElsewhere.end(), state.unwrittenPumpCardUnread.begin(),
                          state.unwrittenPumpCardUnread.end());
    NoteUnwritten({codes, writable, sentHere}, namedElsewhere, state.unwrittenParameters);
}

// Sends the prepared steps, noting what went out in the caller's journal too.
bool SendNoting(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                const GroupValues& values, int station, const std::vector<Prepared>& prepared) {
    std::vector<EntryRef> sent;
    std::vector<EntryRef>* outer = session.WriteJournal();
    // The session notes into a local list during the send, which shows what this group alone sent
    // even when the caller set no journal. The caller's journal has to be put back before
    // returning, as the local list ends with the function.
    session.SetWriteJournal(&sent);
    const bool ok = transfer_walk::SendPrepared(session, transfer.group, station, prepared, values);
    session.SetWriteJournal(outer);
    // Entries are passed on after a failure too, because those requests did reach the drive.
    if (outer) outer->insert(outer->end(), sent.begin(), sent.end());
    // Only a completed write is examined; after a failure, the steps never reached would be listed
    // as unsent parameters.
    if (ok) NoteUnsent(session, transfer, plan, values, sent);
    return ok;
}

}  // namespace

bool Refresh0102ForWrite(DriveSession& session, int station) {
    // Read into a local so that a failed or doubtful read leaves the 01-02 of the drive state as
    // it was.
    int value = 0;
    if (!session.DecidingReadsSilently([&] { return session.GetParam0102(station, value); })) return false;
    session.State().p0102 = value;
    return true;
}

bool RunGroupWrite(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                   const GroupValues& values, int station) {
    CQ730Doc* document = session.Document();
    if (!document) return session.ReportNoProject();
    if (plan.refresh0102 && !Refresh0102ForWrite(session, station)) return false;
    // The variant comes from the project's document here, whereas a group read takes the session's
    // read variant.
    TransferContext context = ContextFor(session, document->ModelVariant());
    if (plan.prepare) plan.prepare(context, values);
    if (plan.check && !plan.check(session, values)) return false;
    std::vector<Prepared> prepared;
    // All steps are converted before any is sent, so a bad text in the last step still leaves the
    // drive unchanged by this group.
    if (!transfer_walk::PrepareWrite(session, transfer.group, transfer.read.steps, &NoRequest, plan, values,
                                     context, prepared)) {
        return false;
    }
    return SendNoting(session, transfer, plan, values, station, prepared);
}

}  // namespace q730

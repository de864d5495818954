/*
 * Gives each parameter group its own read and write calls, all of them thin: they pick the group's
 * transfer description and hand it with the session to the transfer engine. Reads go straight to
 * RunGroupRead. Plain writes go through Dispatch, which chooses a write plan by the session's
 * control mode, while the calls ending in Ctrl0, Ctrl2 or Ctrl5 name the plan themselves; both
 * paths meet in Write. A group without a plan for the mode counts as written. The engine's result
 * is returned unchanged, and the session is what the calls share.
 */
#include "q730/link/param_transfer.h"

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"

namespace q730 {

// Nothing is exchanged with the drive here; the session is first used when a read or write call
// runs.
CParamTransfer::CParamTransfer(DriveSession& session) : m_session(session) {}

CParamTransfer::~CParamTransfer() = default;

// The control mode is taken from the session state at each call, so it must be up to date before a
// group is written. A changed mode takes effect with the next write, without a new object.
bool CParamTransfer::Dispatch(const GroupTransfer& transfer, const GroupValues& values, int station) {
    return Write(WritePlanFor(transfer, m_session.State().controlMode), transfer, values, station);
}

// The one place where a missing plan is handled. Both a lookup by control mode and a plan named
// directly may give null, and then no request is made; otherwise the plan is dereferenced for the
// engine.
bool CParamTransfer::Write(const WritePlan* plan, const GroupTransfer& transfer, const GroupValues& values,
                           int station) {
    return plan ? RunGroupWrite(m_session, transfer, *plan, values, station) : WriteNothing(values, station);
}

// Success without any traffic: a caller that stops at the first false carries on with the next
// group. True from a write call therefore does not prove that the drive received something.
bool CParamTransfer::WriteNothing(const GroupValues&, int) {
    return true;
}

// Reading needs no plan and does not look at the control mode in this class. The same holds for
// the other group reads, which differ only in the description they pass.
bool CParamTransfer::ReadGroup00(int station) {
    return RunGroupRead(m_session, Group00Transfer(), station);
}

bool CParamTransfer::ReadGroup01(int station) {
    return RunGroupRead(m_session, Group01Transfer(), station);
}

bool CParamTransfer::ReadGroup02(int station) {
    return RunGroupRead(m_session, Group02Transfer(), station);
}

bool CParamTransfer::ReadGroup03(int station) {
    return RunGroupRead(m_session, Group03Transfer(), station);
}

bool CParamTransfer::ReadGroup04(int station) {
    return RunGroupRead(m_session, Group04Transfer(), station);
}

bool CParamTransfer::ReadGroup05(int station) {
    return RunGroupRead(m_session, Group05Transfer(), station);
}

bool CParamTransfer::ReadGroup06(int station) {
    return RunGroupRead(m_session, Group06Transfer(), station);
}

// The usual form of a write: the description holds the plans, and Dispatch selects one for the
// current control mode.
bool CParamTransfer::WriteGroup00(const GroupValues& values, int station) {
    return Dispatch(Group00Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01(const GroupValues& values, int station) {
    return Dispatch(Group01Transfer(), values, station);
}

// Takes the mode 0 plan whatever control mode the session holds, so the choice of the right mode
// lies with the caller. A null mode0 ends in WriteNothing and returns true.
bool CParamTransfer::WriteGroup01Ctrl0(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode0, Group01Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01Ctrl2(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode2, Group01Transfer(), values, station);
}

// The plan is chosen here, yet the description still goes along, because the engine takes both.
bool CParamTransfer::WriteGroup01Ctrl5(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode5, Group01Transfer(), values, station);
}

// Direct calls exist for the mode 0 and mode 2 plans of this group; for any other control mode the
// choice is left to WritePlanFor.
bool CParamTransfer::WriteGroup02(const GroupValues& values, int station) {
    return Dispatch(Group02Transfer(), values, station);
}

bool CParamTransfer::WriteGroup02Ctrl0(const GroupValues& values, int station) {
    return Write(Group02Transfer().mode0, Group02Transfer(), values, station);
}

bool CParamTransfer::WriteGroup02Ctrl2(const GroupValues& values, int station) {
    return Write(Group02Transfer().mode2, Group02Transfer(), values, station);
}

// Group 03 can also be written by naming one of three plans; this call is the one that follows the
// session's control mode.
bool CParamTransfer::WriteGroup03(const GroupValues& values, int station) {
    return Dispatch(Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl0(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode0, Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl2(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode2, Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl5(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode5, Group03Transfer(), values, station);
}

// Groups 04 and 05 have no calls that name a plan, so their writes depend on the control mode held
// in the session.
bool CParamTransfer::WriteGroup04(const GroupValues& values, int station) {
    return Dispatch(Group04Transfer(), values, station);
}

bool CParamTransfer::WriteGroup05(const GroupValues& values, int station) {
    return Dispatch(Group05Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06(const GroupValues& values, int station) {
    return Dispatch(Group06Transfer(), values, station);
}

// Skips the lookup by control mode, as the other direct calls do; a caller that wants the
// session's mode respected uses WriteGroup06.
bool CParamTransfer::WriteGroup06Ctrl0(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode0, Group06Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06Ctrl2(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode2, Group06Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06Ctrl5(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode5, Group06Transfer(), values, station);
}

bool CParamTransfer::ReadGroup07(int station) {
    return RunGroupRead(m_session, Group07Transfer(), station);
}

bool CParamTransfer::ReadGroup08(int station) {
    return RunGroupRead(m_session, Group08Transfer(), station);
}

bool CParamTransfer::ReadGroup09(int station) {
    return RunGroupRead(m_session, Group09Transfer(), station);
}

bool CParamTransfer::ReadGroup10(int station) {
    return RunGroupRead(m_session, Group10Transfer(), station);
}

bool CParamTransfer::ReadGroup11(int station) {
    return RunGroupRead(m_session, Group11Transfer(), station);
}

bool CParamTransfer::ReadGroup12(int station) {
    return RunGroupRead(m_session, Group12Transfer(), station);
}

bool CParamTransfer::ReadGroup13(int station) {
    return RunGroupRead(m_session, Group13Transfer(), station);
}

// Group 14 can be read but has no write call in this class, and the same goes for group 15.
bool CParamTransfer::ReadGroup14(int station) {
    return RunGroupRead(m_session, Group14Transfer(), station);
}

bool CParamTransfer::ReadGroup15(int station) {
    return RunGroupRead(m_session, Group15Transfer(), station);
}

bool CParamTransfer::ReadGroup16(int station) {
    return RunGroupRead(m_session, Group16Transfer(), station);
}

bool CParamTransfer::ReadGroup17(int station) {
    return RunGroupRead(m_session, Group17Transfer(), station);
}

bool CParamTransfer::ReadGroup18(int station) {
    return RunGroupRead(m_session, Group18Transfer(), station);
}

// Group 19 has neither a read nor a write call here, so code that walks the groups by number has
// to step over it.
bool CParamTransfer::ReadGroup20(int station) {
    return RunGroupRead(m_session, Group20Transfer(), station);
}

bool CParamTransfer::ReadGroup21(int station) {
    return RunGroupRead(m_session, Group21Transfer(), station);
}

bool CParamTransfer::ReadGroup22(int station) {
    return RunGroupRead(m_session, Group22Transfer(), station);
}

bool CParamTransfer::ReadGroup23(int station) {
    return RunGroupRead(m_session, Group23Transfer(), station);
}

bool CParamTransfer::ReadGroup24(int station) {
    return RunGroupRead(m_session, Group24Transfer(), station);
}

// The namespace is needed: inside the class the plain name finds this method first and hides the
// free function, whose parameter list starts with the session. The texts go to the caller's
// vector.
bool CParamTransfer::ReadGroup02Texts(int station, std::vector<std::string>& texts) {
    return q730::ReadGroup02Texts(m_session, station, texts);
}

// Follows the control mode; the three calls below fix the plan for modes 0, 2 and 5 instead.
bool CParamTransfer::WriteGroup07(const GroupValues& values, int station) {
    return Dispatch(Group07Transfer(), values, station);
}

bool CParamTransfer::WriteGroup07Ctrl0(const GroupValues& values, int station) {
    return Write(Group07Transfer().mode0, Group07Transfer(), values, station);
}

bool CParamTransfer::WriteGroup07Ctrl2(const GroupValues& values, int station) {
    return Write(Group07Transfer().mode2, Group07Transfer(), values, station);
}

bool CParamTransfer::WriteGroup07Ctrl5(const GroupValues& values, int station) {
    return Write(Group07Transfer().mode5, Group07Transfer(), values, station);
}

bool CParamTransfer::WriteGroup08(const GroupValues& values, int station) {
    return Dispatch(Group08Transfer(), values, station);
}

bool CParamTransfer::WriteGroup08Ctrl0(const GroupValues& values, int station) {
    return Write(Group08Transfer().mode0, Group08Transfer(), values, station);
}

// The last direct call for group 08, which has none for mode 5.
bool CParamTransfer::WriteGroup08Ctrl2(const GroupValues& values, int station) {
    return Write(Group08Transfer().mode2, Group08Transfer(), values, station);
}

// Groups 09 and 10 are written by control mode alone.
bool CParamTransfer::WriteGroup09(const GroupValues& values, int station) {
    return Dispatch(Group09Transfer(), values, station);
}

bool CParamTransfer::WriteGroup10(const GroupValues& values, int station) {
    return Dispatch(Group10Transfer(), values, station);
}

bool CParamTransfer::WriteGroup11(const GroupValues& values, int station) {
    return Dispatch(Group11Transfer(), values, station);
}

bool CParamTransfer::WriteGroup11Ctrl0(const GroupValues& values, int station) {
    return Write(Group11Transfer().mode0, Group11Transfer(), values, station);
}

bool CParamTransfer::WriteGroup11Ctrl2(const GroupValues& values, int station) {
    return Write(Group11Transfer().mode2, Group11Transfer(), values, station);
}

// Returns true without traffic if the description carries no mode 5 plan, exactly as a lookup that
// finds none would.
bool CParamTransfer::WriteGroup11Ctrl5(const GroupValues& values, int station) {
    return Write(Group11Transfer().mode5, Group11Transfer(), values, station);
}

bool CParamTransfer::WriteGroup12(const GroupValues& values, int station) {
    return Dispatch(Group12Transfer(), values, station);
}

// Uses the plan for the current control mode. WriteBlock sends the same group by a separate plan,
// so the two are not interchangeable.
bool CParamTransfer::WriteGroup13(const GroupValues& values, int station) {
    return Dispatch(Group13Transfer(), values, station);
}

// Goes to the engine directly with a plan of its own, past Dispatch and Write. The control mode
// plays no part, and there is no null plan that could turn the call into an empty success.
bool CParamTransfer::WriteBlock(const GroupValues& values, int station) {
    return RunGroupWrite(m_session, Group13Transfer(), Group13BlockPlan(), values, station);
}

bool CParamTransfer::WriteGroup16(const GroupValues& values, int station) {
    return Dispatch(Group16Transfer(), values, station);
}

bool CParamTransfer::WriteGroup17(const GroupValues& values, int station) {
    return Dispatch(Group17Transfer(), values, station);
}

// Groups 17 and 18 have direct calls for modes 0 and 2 only.
bool CParamTransfer::WriteGroup17Ctrl0(const GroupValues& values, int station) {
    return Write(Group17Transfer().mode0, Group17Transfer(), values, station);
}

bool CParamTransfer::WriteGroup17Ctrl2(const GroupValues& values, int station) {
    return Write(Group17Transfer().mode2, Group17Transfer(), values, station);
}

bool CParamTransfer::WriteGroup18(const GroupValues& values, int station) {
    return Dispatch(Group18Transfer(), values, station);
}

bool CParamTransfer::WriteGroup18Ctrl0(const GroupValues& values, int station) {
    return Write(Group18Transfer().mode0, Group18Transfer(), values, station);
}

bool CParamTransfer::WriteGroup18Ctrl2(const GroupValues& values, int station) {
    return Write(Group18Transfer().mode2, Group18Transfer(), values, station);
}

// Direct calls for group 20 exist for modes 2 and 5; a mode 0 write has to come through here, with
// the session in that mode.
bool CParamTransfer::WriteGroup20(const GroupValues& values, int station) {
    return Dispatch(Group20Transfer(), values, station);
}

bool CParamTransfer::WriteGroup20Ctrl2(const GroupValues& values, int station) {
    return Write(Group20Transfer().mode2, Group20Transfer(), values, station);
}

bool CParamTransfer::WriteGroup20Ctrl5(const GroupValues& values, int station) {
    return Write(Group20Transfer().mode5, Group20Transfer(), values, station);
}

bool CParamTransfer::WriteGroup21(const GroupValues& values, int station) {
    return Dispatch(Group21Transfer(), values, station);
}

// The only plan of group 21 that can be named directly.
bool CParamTransfer::WriteGroup21Ctrl2(const GroupValues& values, int station) {
    return Write(Group21Transfer().mode2, Group21Transfer(), values, station);
}

bool CParamTransfer::WriteGroup22(const GroupValues& values, int station) {
    return Dispatch(Group22Transfer(), values, station);
}

// The only plan of group 22 that can be named directly.
bool CParamTransfer::WriteGroup22Ctrl5(const GroupValues& values, int station) {
    return Write(Group22Transfer().mode5, Group22Transfer(), values, station);
}

// The one write in this class with a step before the plan is chosen. The order matters: the
// refresh runs first, and Dispatch reads the session state only afterwards.
bool CParamTransfer::WriteGroup23(const GroupValues& values, int station) {
    // A failed refresh ends the call before any value of group 23 is sent.
    if (!Refresh0102ForWrite(m_session, station)) return false;
    return Dispatch(Group23Transfer(), values, station);
}

// Goes straight to the plan without the refresh that WriteGroup23 makes. A caller that depends on
// that step has to use WriteGroup23 or run the refresh beforehand.
bool CParamTransfer::WriteGroup23Ctrl0(const GroupValues& values, int station) {
    return Write(Group23Transfer().mode0, Group23Transfer(), values, station);
}

// Like the mode 0 call, this one leaves out the refresh.
bool CParamTransfer::WriteGroup23Ctrl2(const GroupValues& values, int station) {
    return Write(Group23Transfer().mode2, Group23Transfer(), values, station);
}

// Needs no step beforehand, unlike group 23; the control mode alone decides the plan.
bool CParamTransfer::WriteGroup24(const GroupValues& values, int station) {
    return Dispatch(Group24Transfer(), values, station);
}

}  // namespace q730

// The one engine that runs every group's transfer tables.
//
// Read: checks that the read target (the current document, or a scratch copy
// of its table) holds every entry the plan addresses, refreshes 01-02 where
// the plan says so, runs the plan's hooks (what the forms take from outside
// the group, texts made from other entries or requests of their own), sends
// the requests whose gates hold and converts their registers, and stores the
// texts (and the copies of skipped requests) and what the read leaves in the
// drive state only when every request of the group succeeded.
//
// Write: refreshes 01-02 where the plan says so (beyond doubt), runs the plan's check,
// converts every value that a request will carry and refuses the group, with
// the parameter named and nothing sent, when a text is no number of its form
// or does not fit its register (16 bits, signed where the group reads the
// register signed); then sends the requests in order. The first failed
// exchange ends the routine; frequencies outside the limits are listed in
// the drive state, not sent, and the write goes on. Every entry whose request
// went through is noted in the session's write journal, when one is set.
#pragma once

#include "q730/link/transfer_types.h"
#include "shared/link/transfer_walk.h"

namespace q730 {

bool RunGroupRead(DriveSession& session, const GroupTransfer& transfer, int station);

bool RunGroupWrite(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                   const GroupValues& values, int station);

// The drive's 01-02 before a write, beyond doubt, into the drive state: it
// chooses the forms the write sends. Silent: a failure or a doubt leaves its
// text as the last error.
bool Refresh0102ForWrite(DriveSession& session, int station);

// The plan that the control mode selects; nullptr when that mode writes nothing.
const WritePlan* WritePlanFor(const GroupTransfer& transfer, int controlMode);

// The form that reads the register at a position of the group, if any.
const ReadForm* ReadFormOf(const GroupTransfer& transfer, int position);
// The form that writes a position in a plan's step, if any.
RegisterOfText RegisterFormOf(const WriteStep& step, int position);

// The context of a routine on a document.
TransferContext ContextFor(const DriveSession& session, int variant);

// The shared walk's hooks for the Q730 session: a refused value names its
// parameter; by-parameter-index steps find their texts by the project's
// definition; frequency steps go out one register at a time within limits.
bool TransferRefuse(DriveSession& session, const std::string& text, int group, int position, int reg);
int TransferTextPosition(const DriveSession& session, int group, const WriteStep& step, int i);
bool TransferSendSpecial(DriveSession& session, int group, int station,
                         const transfer_walk::PreparedStep<TransferContext, DriveSession>& ready);

}  // namespace q730

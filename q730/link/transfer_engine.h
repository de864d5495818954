// The one engine that runs every group's transfer tables.
//
// Read: checks that the document holds every entry the plan addresses,
// refreshes 01-02 where the plan says so, sends the requests whose gates hold
// and converts their registers, and stores the texts (and the copies of
// skipped requests) only when every request of the group succeeded.
//
// Write: refreshes 01-02 where the plan says so, runs the plan's check,
// converts every value that a request will carry and refuses the group, with
// the parameter named and nothing sent, when a text is no number of its form
// or does not fit its register (16 bits, signed where the group reads the
// register signed); then sends the requests in order. The first failed
// exchange ends the routine; frequencies outside the limits are listed in
// the drive state, not sent, and the write goes on.
#pragma once

#include "q730/link/transfer_types.h"

bool RunGroupRead(DriveSession& session, const GroupTransfer& transfer, int station);

bool RunGroupWrite(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                   const GroupValues& values, int station);

// The plan that the control mode selects; nullptr when that mode writes nothing.
const WritePlan* WritePlanFor(const GroupTransfer& transfer, int controlMode);

// The form that reads the register at a position of the group, if any.
const ReadForm* ReadFormOf(const GroupTransfer& transfer, int position);
// The form that writes a position in a plan's step, if any.
RegisterOfText RegisterFormOf(const WriteStep& step, int position);

// The context of a routine on a document.
TransferContext ContextFor(const DriveSession& session, int variant);

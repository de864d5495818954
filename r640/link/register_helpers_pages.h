// One-register reads of an R640 drive that the parameter pages make before a
// write: the parameter lock, the run state, the firmware version and single
// parameters. Each reads with function 0x03 and shows its own failure
// (Ui()); false then, with the out value untouched.
#pragma once

#include "r640/link/drive_session.h"

namespace r640 {

// 13-07 through the paced send: locked when it reads 2. Every failure shows
// "Read parameter password error!".
bool ReadLockState(DriveSession& session, int station, bool& locked);
// The status word 0x2520, bit 0. Transport failures 1 to 3 show their text, a
// wrong reply "Communication error!"; other results fail silently.
bool ReadRunState(DriveSession& session, int station, bool& running);
// 13-01 x 0.001. A transport failure shows its text, an exception reply its
// exception text.
bool ReadFirmwareVersion(DriveSession& session, int station, float& version);
// Parameter 00-NN (00-02, 00-03, 00-05, 00-06): any failure shows "Communication error!".
bool ReadParam00(DriveSession& session, int station, int number, int& value);
// One register through the paced send, shown as the pages' partner reads
// show failures: a transport failure its text (no station prefix), a wrong
// function the exception text of the reply (or "Communication error!" when
// `exceptionAsCommError`).
bool ReadParamPaced(DriveSession& session, int station, int reg, int& value, bool exceptionAsCommError);
// One register directly, failures shown as ReadParamPaced shows them.
bool ReadParamDirect(DriveSession& session, int station, int reg, int& value);

}  // namespace r640

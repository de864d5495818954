// Carrying the ladder program to and from the drive's PLC: the download with
// its password, checks and questions, and the upload into the project. Both
// run on the calling thread and talk to the user through the UI services.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "q730/link/ladder_image.h"

namespace q730 {

class DriveSession;

// Asks for the PLC program's password; none on Cancel. The text as typed.
using PlcPasswordPrompt = std::function<std::optional<std::string>()>;

// From firmware 1.5 on: when the drive's program is locked, asks for its
// password and enters it (0xAA02). True when the program may be transferred;
// false after a refusal, a cancel or a failure, each shown.
bool EnterPlcPassword(DriveSession& session, int station, const PlcPasswordPrompt& askPassword);

// The whole download of the session's document: the password, the duplicate
// coil and element checks, whether to stop a running PLC and whether to write
// (both asked before anything changes on the drive), the stop, the download
// flag (0xA601) and the image. Sets `plcWasRunning` once it stopped the PLC.
// Every failure has been shown when it returns false; a failure after the
// stop says that the PLC stays stopped.
bool DownloadPlcProgramSteps(DriveSession& session, int station, const PlcPasswordPrompt& askPassword,
                             bool& plcWasRunning);
// Sends the requests of an image in order. False at the first failure, with
// the station, what was being written and why in the last-error text.
bool DownloadPlcProgram(DriveSession& session, int station, const std::vector<ImageWrite>& image);

// Enters the program's password when the drive asks for one, then reads the
// drive's program (line blocks, the mask word, the records of the blocks its
// coils use) into `scratch`, a copy of the project's program. Every failure
// has been shown when it returns false; the project is untouched either way.
bool ReadPlcProgram(DriveSession& session, int station, const PlcPasswordPrompt& askPassword,
                    LadderProgram& scratch);
// A program read by ReadPlcProgram becomes the session document's. While the
// drive state's reload flag is set, the notes go and the program is cut back
// to 80 lines without comments.
void TakePlcProgram(DriveSession& session, const LadderProgram& scratch);

// Starts the drive's PLC (1 into the run register), tested by the reply
// check; false, with the last-error text set, when the drive did not take it.
bool StartDrivePlc(DriveSession& session, int station);

}  // namespace q730

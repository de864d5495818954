// The Compare command's core: the differences of two value columns of a
// project, reading the drive first for the kinds that compare read values.
#pragma once

#include <string>

#include "r640/document/r640_doc.h"
#include "r640/link/param_transfer.h"
#include "shared/base/param_compare.h"

class CTransportHolder;

namespace r640 {

// Kinds that compare read values first read the station's firmware version
// and every group into a scratch copy; the document takes the read values
// only after the whole read. False when the drive could not be read (the
// session's last-error text says why; nothing is shown), the document
// unchanged.
bool RunCompare(CR640Doc& document, DriveSession& session, CParamTransfer& transfer, CompareKind kind,
                int station, DifferenceList& differences);

// Saves the differences as the comparison's text file (each parameter text
// unpadded, then its two values, tab-separated, CR LF ends); false with the
// system's reason when the file cannot be written (the old file is kept).
bool SaveCompareText(const std::string& path, const DifferenceList& differences, std::string& reason);

}  // namespace r640

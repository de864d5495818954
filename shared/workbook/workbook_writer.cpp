// Writing a workbook with libxlsxwriter. The library writes a file by name:
// it writes the temporary file of the whole-file save, which then replaces
// the target (its own working files are unnamed and go with it).
#include <malloc.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <system_error>

#include "shared/base/atomic_file.h"
#include "shared/workbook/workbook.h"

namespace {

bool WriteSheet(lxw_workbook* book, const WorkbookSheet& sheet, std::string* reason) {
    lxw_worksheet* worksheet = workbook_add_worksheet(book, sheet.name.c_str());
    if (!worksheet) {
        if (reason) *reason = "the sheet name \"" + sheet.name + "\" cannot be used";
        return false;
    }
    for (const auto& [place, text] : sheet.cells) {
        const lxw_error error =
            worksheet_write_string(worksheet, static_cast<lxw_row_t>(place.first),
                                   static_cast<lxw_col_t>(place.second), text.c_str(), nullptr);
        if (error != LXW_NO_ERROR) {
            if (reason) *reason = lxw_strerror(error);
            return false;
        }
    }
    return true;
}

// Why closing the workbook failed. Where the library failed on a file (its
// own working files, or the archive it writes: a full disk, a file grown past
// its bound) it leaves the system's error in errno and names only the kind of
// failure itself ("Zip generic error ZIP_ERRNO ..."): the system's reason
// says what happened. Any other failure is told in the library's words.
std::string CloseFailureReason(lxw_error error, int systemError) {
    switch (error) {
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
            if (systemError != 0) return std::generic_category().message(systemError);
            break;
        default:
            break;
    }
    return lxw_strerror(error);
}

// The library makes and frees a compressor of a few hundred kilobytes for
// every part of the archive. With glibc's defaults each one comes from fresh
// pages and goes back to the system at once, which costs more than the
// compressing; keeping such blocks in the heap makes a workbook several times
// faster to write.
void KeepCompressorMemory() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
        return true;
    }();
    (void)kept;
}

bool WriteTemporary(const std::string& path, const Workbook& workbook, std::string& why) {
    std::string* reason = &why;
    KeepCompressorMemory();
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) {
        if (reason) *reason = "the workbook cannot be created";
        return false;
    }
    bool written = true;
    for (const WorkbookSheet& sheet : workbook.sheets) {
        if (!WriteSheet(book, sheet, reason)) {
            written = false;
            break;
        }
    }
    for (const auto& [name, range] : workbook.definedNames) {
        if (!written) break;
        const lxw_error error = workbook_define_name(book, name.c_str(), range.c_str());
        if (error != LXW_NO_ERROR) {
            if (reason) *reason = lxw_strerror(error);
            written = false;
        }
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int systemError = errno;
    if (written && closed != LXW_NO_ERROR) {
        if (reason) *reason = CloseFailureReason(closed, systemError);
        written = false;
    }
    return written;
}

}  // namespace

bool WriteWorkbook(const std::string& path, const Workbook& workbook, std::string* reason) {
    return WriteFileThrough(
        path,
        [&workbook](const std::string& temporary, std::string& why) {
            return WriteTemporary(temporary, workbook, why);
        },
        reason);
}

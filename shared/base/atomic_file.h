// Replacing a file whole: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file, so a
// failed write never leaves a damaged or half-written file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// False, with the system's reason in *reason (when given), when the file cannot be written;
// the old file (if any) is then untouched and no temporary file is left.
// An existing file keeps its permission bits and one the user may not write
// is refused ("Permission denied"); a link is kept and its target written.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* reason);

// The whole file, at most maxBytes long. Only a regular file (or a link to
// one) is read, opened without blocking: a FIFO, a device, a socket or a
// folder is refused without waiting on it. False, with the reason, otherwise.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string* reason);
// The bound of the data files a program reads from its own folder
// (definitions, model lists, initial values, string tables).
inline constexpr size_t kMaxDataFileBytes = 16u << 20;

// The same as text.
bool ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string* reason);

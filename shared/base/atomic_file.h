// Replacing a file whole: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file, so a
// failed write never leaves a damaged or half-written file behind. A save
// killed part-way leaves its temporary file; each save of the same target
// removes those first (regular files of this user with the name such a save
// gives, that no running save holds), and nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// False, with the system's reason in *reason (when given), when the file cannot be written;
// the old file (if any) is then untouched and no temporary file is left.
// An existing file keeps its permission bits, and its owner and group where the
// rights allow; one the user may not write is refused ("Permission denied"); a
// link is kept and its target written. What is no regular file (a FIFO, a
// device node, a socket, a folder, also behind a link) is refused and left
// as it is, the reason saying what it is.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* reason);

// Puts a new file of mode 0600 holding the bytes in place of whatever is at
// path, written the same way: a link or file planted there is replaced, never
// followed or written into; a FIFO, device node, socket or folder is refused.
bool ReplaceWithPrivateFile(const std::string& path, std::span<const uint8_t> bytes, std::string* reason);

// WriteFileAtomically for a writer that makes the file itself by name (a
// library): fill writes the whole new contents to the temporary file named
// to it and returns false, with the reason, when it cannot.
bool WriteFileThrough(const std::string& path,
                      const std::function<bool(const std::string& temporary, std::string& reason)>& fill,
                      std::string* reason);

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
// The same of a file already open: the file behind fd must be a regular file
// of at most maxBytes, checked again as it is read.
bool ReadOpenFileText(int fd, size_t maxBytes, std::string& text, std::string* reason);

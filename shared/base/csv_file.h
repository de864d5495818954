// The program's comma-separated text files: parameter lists and trend data.
// Fields are separated by "," without quoting or escapes (a field cannot hold
// a ","), lines by CR LF, with no line end after the last line. The texts are
// written and read as the program holds them; nothing is converted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CCsvFile {
public:
    // Larger files are refused when opened for reading.
    static constexpr size_t kMaxBytes = 64u << 20;

    // Reads the whole file; reading starts at its first byte. False, with the
    // system's reason, when it cannot be read or is too large.
    bool OpenForReading(const std::string& path, std::string* reason);
    // Reads from bytes already in memory instead of a file.
    void OpenBytes(std::string bytes);
    // Collects what is written; the file is replaced whole by Close, so a
    // failed write leaves the old file as it was.
    void OpenForWriting(const std::string& path);
    // Writes the collected bytes of a file opened for writing (through a
    // temporary file in the same folder). False, with the system's reason,
    // when that fails. Nothing to do for a file opened for reading.
    bool Close(std::string* reason);
    // The bytes read or collected so far.
    const std::string& Bytes() const { return m_bytes; }

    // Appends the texts as lines: CR LF between two texts, none after the last.
    bool WriteLines(const std::vector<std::string>& lines);
    // The fields joined with ","; nothing is quoted.
    static std::string JoinFields(const std::vector<std::string>& fields);
    // Appends the lines from the reading position to the end: CR ends a line,
    // an empty one too; LF ends a line unless it follows a CR; a NUL stays in
    // its line. A last line without an end counts when its text before the
    // first NUL is not empty.
    bool ReadLines(std::vector<std::string>& lines);
    // Appends the fields of a line: "," ends a field, an empty one too; NULs
    // are dropped; a last field counts when it is not empty.
    static bool SplitLine(const std::string& line, std::vector<std::string>& fields);

private:
    std::string m_path;
    std::string m_bytes;
    size_t m_position = 0;
    bool m_writing = false;
};

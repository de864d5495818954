/*
 * Holds a whole file in memory and turns it into lines and fields, or collects lines and saves
 * them in one go. Reading goes from one of the opening calls through ReadLines to SplitLine;
 * writing goes from JoinFields through WriteLines to Close, and nothing reaches the disk before
 * Close. One buffer serves both directions, so opening again discards what was held.
 */
#include "shared/base/csv_file.h"

#include <cstdint>
#include <span>

#include "shared/base/atomic_file.h"

bool CCsvFile::OpenForReading(const std::string& path, std::string* reason) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, kMaxBytes, bytes, reason)) return false;
    OpenBytes(std::string(bytes.begin(), bytes.end()));
    // Set after OpenBytes, which clears the path.
    m_path = path;
    return true;
}

void CCsvFile::OpenBytes(std::string bytes) {
    m_path.clear();
    m_bytes = std::move(bytes);
    m_position = 0;
    m_writing = false;
}

void CCsvFile::OpenForWriting(const std::string& path) {
    m_path = path;
    m_bytes.clear();
    m_position = 0;
    m_writing = true;
}

bool CCsvFile::Close(std::string* reason) {
    if (!m_writing) return true;
    // Cleared before the write, so a second Close writes nothing and returns true.
    m_writing = false;
    const auto* data = reinterpret_cast<const uint8_t*>(m_bytes.data());
    return WriteFileAtomically(m_path, std::span<const uint8_t>(data, m_bytes.size()), reason);
}

bool CCsvFile::WriteLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break goes only between lines of the same call. Lines from two calls would run
        // together, so all lines belong in one call.
        if (i > 0) m_bytes.append("\r\n");
        m_bytes.append(lines[i]);
    }
    return true;
}

std::string CCsvFile::JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(',');
        line.append(fields[i]);
    }
    return line;
}

bool CCsvFile::ReadLines(std::vector<std::string>& lines) {
    std::string line;
    bool afterCr = false;
    for (; m_position < m_bytes.size(); ++m_position) {
        const char c = m_bytes[m_position];
        // In "a\r\nb" the CR ends "a" and the LF after it is dropped, so no empty line appears
        // between the two.
        const bool endsLine = c == '\r' || (c == '\n' && !afterCr);
        afterCr = c == '\r';
        if (endsLine) {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\n') {
            line.push_back(c);
        }
    }
    // Only the text before a NUL decides whether an unended last line counts.
    if (!line.empty() && line.front() != '\0') lines.push_back(std::move(line));
    // The position is now at the end, so another call adds no lines.
    return true;
}

bool CCsvFile::SplitLine(const std::string& line, std::vector<std::string>& fields) {
    std::string field;
    for (const char c : line) {
        if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c != '\0') {
            field.push_back(c);
        }
    }
    // "a,,b," gives "a", "" and "b": the empty field in the middle counts, the one after the last
    // comma does not.
    if (!field.empty()) fields.push_back(std::move(field));
    return true;
}

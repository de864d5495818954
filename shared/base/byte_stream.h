// Little-endian byte writing and bounds-checked reading for the program's own
// binary files. A reader never reads past its end: a read that does not fit
// fails and leaves the position where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(std::span<const uint8_t> bytes);
    void Zeros(size_t count);
    // A text field: u32 length, then the bytes without a terminator.
    void Text(std::string_view text);

    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool U16(uint16_t& value);
    bool U32(uint32_t& value);
    bool I32(int32_t& value);
    bool Bytes(std::span<uint8_t> out);
    // The next count bytes without copying; empty span and false when they do not fit.
    bool View(size_t count, std::span<const uint8_t>& out);

    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

// The text of a fixed field up to its first NUL (all of it when it has none).
std::string TextOfField(std::span<const uint8_t> field);


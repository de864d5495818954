/*
 * Appends integers, raw bytes, zero fill and length-prefixed texts to a growing buffer, and takes
 * values back out of a byte span at a moving position. Each read compares its size with what
 * remains before it touches the bytes or the position, so after a failure the caller can try
 * another read at the same place. The reader has no counterpart to Text: a text comes back through
 * U32 for its length and then Bytes or View.
 */
#include "shared/base/byte_stream.h"

#include <algorithm>

void ByteWriter::U16(uint16_t value) {
    m_bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

void ByteWriter::Bytes(std::span<const uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Zeros(size_t count) {
    m_bytes.insert(m_bytes.end(), count, uint8_t{0});
}

void ByteWriter::Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

bool ByteReader::U16(uint16_t& value) {
    if (Remaining() < 2) {
        return false;
    }
    value = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return true;
}

bool ByteReader::U32(uint32_t& value) {
    if (Remaining() < 4) {
        return false;
    }
    value = 0;
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | m_bytes[m_pos + static_cast<size_t>(i)];
    }
    m_pos += 4;
    return true;
}

bool ByteReader::I32(int32_t& value) {
    uint32_t raw = 0;
    if (!U32(raw)) {
        return false;
    }
    // The bits are kept, so 0xFFFFFFFF becomes -1.
    value = static_cast<int32_t>(raw);
    return true;
}

bool ByteReader::Bytes(std::span<uint8_t> out) {
    if (Remaining() < out.size()) {
        return false;
    }
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos), out.size(), out.begin());
    m_pos += out.size();
    return true;
}

bool ByteReader::View(size_t count, std::span<const uint8_t>& out) {
    if (Remaining() < count) {
        out = {};
        return false;
    }
    // The span points into the reader's source bytes and is valid only as long as they are.
    out = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return true;
}

std::string TextOfField(std::span<const uint8_t> field) {
    auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}


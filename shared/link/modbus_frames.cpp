/*
 * Builds Modbus register requests, hands them to the caller's send function and unpacks the
 * registers of a read reply. The Exchange functions clear the reply buffer, send once and return
 * the kind that send gives, so judging the outcome is left to the caller. Register words go high
 * byte first, the CRC low byte first.
 */
#include "shared/link/modbus_frames.h"

#include <algorithm>
#include <stdexcept>

uint16_t BuildReadRegistersFrame(uint8_t station, uint16_t firstRegister, uint16_t count, uint8_t out[8]) {
    return BuildSixByteFrame(station, kFnReadRegisters, firstRegister, count, out);
}

uint16_t BuildWriteRegisterFrame(uint8_t station, uint16_t reg, uint16_t value, uint8_t out[8]) {
    return BuildSixByteFrame(station, kFnWriteRegister, reg, value, out);
}

std::vector<uint8_t> BuildWriteRegistersFrame(uint8_t station, uint16_t firstRegister,
                                              std::span<const uint16_t> values) {
    // The limit also keeps the byte count within its one byte: 123 registers make 246.
    if (values.empty() || values.size() > kMaxWriteRegisters)
        throw std::invalid_argument("a 0x10 request carries 1 to 123 registers");
    const auto count = static_cast<uint16_t>(values.size());
    std::vector<uint8_t> frame{station,
                               0x10,
                               static_cast<uint8_t>(firstRegister >> 8),
                               static_cast<uint8_t>(firstRegister & 0xFF),
                               static_cast<uint8_t>(count >> 8),
                               static_cast<uint8_t>(count & 0xFF),
                               static_cast<uint8_t>(count * 2)};
    for (uint16_t value : values) {
        frame.push_back(static_cast<uint8_t>(value >> 8));
        frame.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    // The CRC covers every byte before it, so it is taken once the last value is in place. One
    // register gives 7 + 2 + 2 = 11 bytes.
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(frame.size()), frame.data());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

void DecodeReadRegisters(const uint8_t* reply, std::span<uint16_t> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        // The data follows station, function and byte count, so values[1] comes from bytes 5 and
        // 6. The caller must supply a reply of at least 3 + 2 * values.size() bytes.
        values[i] = static_cast<uint16_t>((reply[3 + 2 * i] << 8) | reply[4 + 2 * i]);
    }
}

std::vector<uint8_t> BuildWriteRegistersFrameOfLowWords(uint8_t station, uint16_t firstRegister,
                                                        std::span<const int64_t> values) {
    // Values past the limit are left out, while an empty list ends in the exception of
    // BuildWriteRegistersFrame.
    std::vector<uint16_t> words(std::min(values.size(), kMaxWriteRegisters));
    // Only the low word is sent: -1 becomes 0xFFFF and 70000 becomes 4464.
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(values[i] & 0xFFFF);
    return BuildWriteRegistersFrame(station, firstRegister, words);
}

int ExchangeReadRegisters(const RegisterSend& send, int station, uint16_t firstRegister,
                          std::span<uint16_t> values, uint8_t* reply) {
    constexpr uint8_t kFunctionRead = 0x03;
    const size_t count = std::min(values.size(), kMaxReadRegisters);
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), firstRegister, static_cast<uint16_t>(count),
                            request);
    // Three bytes before the data and two of CRC after it: 10 registers make 25 bytes, and reply
    // must have room for them.
    const uint32_t expected = static_cast<uint32_t>(5 + 2 * count);
    std::fill(reply, reply + expected, uint8_t{0});
    const int kind = send(request, sizeof request, reply, expected);
    // The function byte is tested too, as an exception reply carries 0x83 there and no registers;
    // values then stays as it was.
    if (kind == ErrTypeReply && reply[1] == kFunctionRead) DecodeReadRegisters(reply, values.first(count));
    return kind;
}

int ExchangeWriteRegisters(const RegisterSend& send, int station, uint16_t firstRegister,
                           std::span<const int64_t> values, uint8_t reply[8]) {
    const std::vector<uint8_t> request =
        BuildWriteRegistersFrameOfLowWords(static_cast<uint8_t>(station & 0xFF), firstRegister, values);
    // The normal reply to a 0x10 request has 8 bytes, however many registers went out.
    std::fill(reply, reply + 8, uint8_t{0});
    return send(request.data(), static_cast<uint32_t>(request.size()), reply, 8);
}

int ExchangeWriteRegister(const RegisterSend& send, int station, uint16_t reg, uint16_t value,
                          uint8_t reply[8]) {
    uint8_t request[8];
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), reg, value, request);
    std::fill(reply, reply + 8, uint8_t{0});
    return send(request, sizeof request, reply, 8);
}

// Builders of Modbus RTU requests: the 8-byte reads and single writes, and
// the write of several registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "portwire/framing.h"  // ModbusCrc16, BuildSixByteFrame

// Function 0x03 request of `count` registers from `firstRegister`. Returns the CRC it appended.
uint16_t BuildReadRegistersFrame(uint8_t station, uint16_t firstRegister, uint16_t count, uint8_t out[8]);
// Function 0x06 request writing `value` to `reg`. Returns the CRC it appended.
uint16_t BuildWriteRegisterFrame(uint8_t station, uint16_t reg, uint16_t value, uint8_t out[8]);

// The most registers one function 0x10 request may carry.
inline constexpr size_t kMaxWriteRegisters = 123;
// Function 0x10 request writing values to firstRegister, firstRegister + 1, ...
// The whole frame, CRC included. 1 to kMaxWriteRegisters values, else
// std::invalid_argument.
std::vector<uint8_t> BuildWriteRegistersFrame(uint8_t station, uint16_t firstRegister,
                                              std::span<const uint16_t> values);

// The words of a function 0x03 reply (high byte first from byte 3 on) into `values`.
void DecodeReadRegisters(const uint8_t* reply, std::span<uint16_t> values);

// The same of the low 16 bits of each value (at most kMaxWriteRegisters are taken).
std::vector<uint8_t> BuildWriteRegistersFrameOfLowWords(uint8_t station, uint16_t firstRegister,
                                                        std::span<const int64_t> values);

// The most registers one function 0x03 request may ask for.
inline constexpr size_t kMaxReadRegisters = 125;

// A drive session's way of sending a request and taking its reply of
// `expected` bytes; returns the transport's ErrType.
using RegisterSend =
    std::function<int(const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t expected)>;

// The register exchanges of a drive session: each builds its request, clears
// the reply area and sends through `send`. A read asks for up to
// kMaxReadRegisters values from firstRegister and decodes a whole 0x03 reply
// into `values`; `reply` holds 5 + 2 x count bytes. A write of several
// registers takes the low words of `values`; a single write takes one word.
int ExchangeReadRegisters(const RegisterSend& send, int station, uint16_t firstRegister,
                          std::span<uint16_t> values, uint8_t* reply);
int ExchangeWriteRegisters(const RegisterSend& send, int station, uint16_t firstRegister,
                           std::span<const int64_t> values, uint8_t reply[8]);
int ExchangeWriteRegister(const RegisterSend& send, int station, uint16_t reg, uint16_t value,
                          uint8_t reply[8]);

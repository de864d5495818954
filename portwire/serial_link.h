// Line settings of a serial port.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

// Whether a serial link keeps line timing (the wire time of frames and RTU's
// silence between them). A pseudo terminal carries no line: behind it sits a
// program (a simulated drive, a bridge to a network gateway) that takes whole
// frames at once, so by port it gets none. Always: a pseudo terminal gets it
// too, for a peer that paces bytes as a UART does.
enum class LineTiming { ByPort, Always };

// Raw-mode terminal settings for a baud rate (1200 to 115200), 7 or 8 data bits,
// parity 0 none / 1 odd / 2 even, and 1.0 or 2.0 stop bits. False for settings
// the port cannot take.
bool MakeLineTermios(uint32_t baud, uint8_t dataBits, uint8_t parity, float stopBits, termios* tio);

// Bits of one character on the line: start bit, data bits, a parity bit where
// there is parity, and the stop bits.
int BitsPerCharacter(uint8_t dataBits, uint8_t parity, float stopBits);

// The silence RTU framing asks for between frames: 3.5 character times, and a
// fixed 1.75 ms above 19200 baud (where 3.5 characters would be too short for
// a drive to notice).
int64_t RtuFrameGapNs(uint32_t baud, int bitsPerCharacter);

// How late the port's adapter hands over what it received, where Linux tells
// it: a USB serial adapter collects bytes and passes them on when its buffer
// fills or its latency timer (in ms, at
// /sys/class/tty/<name>/device/latency_timer) runs out. 0 for a port that
// tells none (a built-in UART, a pseudo terminal).
int64_t AdapterLatencyNs(const std::string& path);

// The frame stall of a serial line (LinkBackend::FrameStallNs): RTU ends a
// frame after the frame gap's silence, and the adapter may add its latency
// between two parcels of one frame.
int64_t LineFrameStallNs(int64_t frameGapNs, int64_t adapterLatencyNs);

// The ladder program's image on the drive: holding registers from 0xA000 with
// 20 line blocks of four lines, the records of the function blocks that the
// coils use, and the timer mask word. Encoding and decoding are byte-exact and
// refuse what the other side could not carry, so that no element is taken for
// another.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "q730/ladder/ladder_checks.h"

namespace q730 {

struct LadderProgram;

inline constexpr uint16_t kRegLineBlocks = 0xA000;
inline constexpr uint16_t kRegTimerMask = 0xA2B8;
inline constexpr uint16_t kRegPlcRun = 0xA600;
inline constexpr uint16_t kRegPlcDownload = 0xA601;
inline constexpr uint16_t kRegPlcPassword = 0xAA02;
inline constexpr int kLineBlockCount = 20;
inline constexpr int kLineBlockRegisters = 10;

// ---- Codes ----
// Code of an element reference (letter byte, number byte): 0 for "L" (none),
// else kind x 16 + number - 1 (I 1, T 2, C 3, M 4, F 5, G 6, Q 7, the
// lower-case letter adding 8); none for a letter or number out of range.
std::optional<uint8_t> ElementRefCode(uint8_t letter, uint8_t number);
// The contact letter of a cell code below 10, or of a high nibble x 16:
// 1 '-', 8 'D', 9 'd', 0x10..0x70 I T C M F G Q, 0x90..0xF0 i t c m f g q;
// 0 for none.
char CellCodeToLetter(int code);
// The coil letter and its kind byte (modifier or block prefix) of a coil
// class; 0 for a class that names no coil.
char CoilCodeToLetter(int coilClass, uint8_t& kindByte);

// ---- Line blocks ----
using LineBlockImage = std::array<uint8_t, 20>;
// The contact and coil codes of four lines of text (64 bytes), without the link bits.
LineBlockImage EncodeLineBlock(std::span<const uint8_t, 64> lineText);
// Block k of a program with its link bits; false when a line has no content.
LineBlockImage EncodeLineBlockOf(const LadderProgram& program, int block);
bool LineBlockHasContent(const LadderProgram& program, int block);
// Writes four line records from a block image (a connector only where it is
// still 0); false at a code that names no element.
bool DecodeLineBlock(const LineBlockImage& image, LadderProgram& program, int firstLine);
// Applies the four link bits of column c of a block.
void DecodeLinkNibble(LadderProgram& program, uint8_t nibble, int firstLine, int column);

// ---- Function blocks ----
enum class BlockKind { Timer, Counter, Comparator, Drive, As, Md };

struct BlockTable {
    BlockKind kind;
    const char* name;  // "T", "AS"
    int count;
    size_t regionStart;
    size_t recordSize;
    uint16_t firstRegister;
    int stride;
    int readCount;
    std::span<const uint8_t> pattern;  // record bytes from byte 1 that the drive holds from the factory
    int downloadText;
    int uploadText;
};
// The six tables in the order of the download and the upload.
std::span<const BlockTable> BlockTables();
size_t RecordStart(const BlockTable& table, int n);
bool IsBlockUsed(const UsedBlocks& used, BlockKind kind, int n);
bool IsDefaultRecord(const BlockTable& table, std::span<const uint8_t> record);

// The data bytes of a record (D0, D1 ...); none when the record names a
// mode, reference or element that the drive does not know. `maskBit` is set
// for a timer whose second preset is a reference.
std::optional<std::vector<uint8_t>> EncodeBlock(BlockKind kind, std::span<const uint8_t> record,
                                                bool& maskBit);
// Decodes the data bytes read back into a record; false at a mode, code or
// value out of range. A timer outside mode 7 gets the factory's second
// preset; a comparator's limit that its mode does not use keeps its bytes.
bool DecodeBlock(BlockKind kind, std::span<const uint8_t> data, bool maskBit, std::span<uint8_t> record);

// ---- The whole image ----
// One request of a download: registers from `first`, what they hold
// ("line block 3", "T02"), and where the progress stands.
struct ImageWrite {
    uint16_t first = 0;
    std::vector<uint16_t> words;
    std::string what;
    int progressText = 0;
    int position = 0;
    int total = 0;
};
// The requests of a download in order: the line blocks with content, the used
// timers that differ from the factory record, the mask word, then counters,
// comparators, drive-control, AS and MD blocks likewise. False, with the name
// of the block in *problem, when a record cannot be sent.
bool BuildLadderImage(const LadderProgram& program, std::vector<ImageWrite>& writes, std::string* problem);

// Registers from data bytes, high byte first; and back.
std::vector<uint16_t> WordsOf(std::span<const uint8_t> data);
std::vector<uint8_t> BytesOf(std::span<const uint16_t> words);

}  // namespace q730

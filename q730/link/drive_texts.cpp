/*
 * Turns register words into the short texts shown for them and turns edited date, time and
 * digit-form texts back into register values. The two date and time parsers share one splitter and
 * then apply their own ranges, while the digit form is scanned character by character. Lookups
 * answer an unknown code with an empty text; parsers answer a bad text with nullopt, so a caller
 * can tell it from a valid 0. The shared data is constant, so calls need no order.
 */
#include "q730/link/drive_texts.h"

#include <array>
#include <utility>
#include <vector>

namespace q730 {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "%.2d" of a non-negative number.
std::string TwoDigits(int value) {
    // Pads but does not cut: 7 gives "07" and 100 stays "100", which TimeText needs for 100 hours
    // and more.
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Digit fields separated by single other characters; nothing when a field is
// empty or longer than five digits.
std::optional<std::vector<int>> DigitFields(std::string_view text) {
    std::vector<int> fields;
    size_t at = 0;
    while (true) {
        const size_t start = at;
        int value = 0;
        while (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
        // The first test catches a leading separator and two in a row: "24..25" stops at its empty
        // second field.
        if (at == start || at - start > 5) return std::nullopt;
        fields.push_back(value);
        if (at == text.size()) return fields;
        // The separator's value is not checked, so "24/01-25" splits just like "24.01.25".
        ++at;  // the separator
        if (at == text.size()) return std::nullopt;
    }
}

// The codes have gaps (7, 8 and 15 among them), so the table is searched by number, not indexed.
// Names repeat: 57 and 60 are both LOPb, so a name alone does not identify a code. The array size
// must match the list, as surplus pairs would hold code 0 and a null name.
const std::array<std::pair<unsigned, const char*>, 64> kFaultNames = {{
    {0, "0:No alarm"}, {1, "1:OV"},      {2, "2:UV"},      {3, "3:OL2"},     {4, "4:OH2"},
    {5, "5:Reserved"}, {6, "6:OT"},      {9, "9:UT"},      {10, "10:OS"},    {11, "11:PGO"},
    {12, "12:DEV"},    {13, "13:CE"},    {14, "14:CALL"},  {16, "16:EF0"},   {17, "17:EF1"},
    {18, "18:EF2"},    {19, "19:EF3"},   {20, "20:EF4"},   {21, "21:EF5"},   {22, "22:EF6"},
    {26, "26:CLB"},    {28, "28:CT"},    {29, "29:USP"},   {30, "30:RDE"},   {31, "31:WRE"},
    {32, "32:FB"},     {33, "33:VRYE"},  {34, "34:SE01"},  {35, "35:SE02"},  {36, "36:SE03"},
    {38, "38:SE05"},   {39, "39:HPERR"}, {40, "40:EF"},    {43, "43:RDP"},   {45, "45:OL1"},
    {46, "46:HP_ER"},  {47, "47:SE10"},  {48, "48:COPUP"}, {49, "49:BB1"},   {50, "50:BB2"},
    {51, "51:BB3"},    {52, "52:BB4"},   {53, "53:BB5"},   {54, "54:BB6"},   {57, "57:LOPb"},
    {58, "58:HIPb"},   {59, "59:LSCFT"}, {60, "60:LOPb"},  {61, "61:RETRY"}, {62, "62:SE07"},
    {63, "63:SE08"},   {64, "64:HIPb"},  {65, "65:OH1"},   {66, "66:FIRE"},  {67, "67:ES"},
    {68, "68:STP1"},   {69, "69:BDERR"}, {70, "70:EPERR"}, {71, "71:ADCER"}, {72, "72:OL4"},
    {73, "73:STP0"},   {74, "74:ENC"},   {75, "75:STP2"},  {76, "76:RUNER"},
}};

// Ratings of drive codes 0x01 to 0x12 (texts from 2) and 0x21 to 0x37 (from 4).
const std::array<const char*, 18> k220Ratings = {"201", "202", "203",  "205",  "208",  "210",
                                                 "215", "220", "225",  "230",  "240",  "250",
                                                 "260", "275", "2100", "2125", "2150", "2175"};
// The position is the code minus 0x21, so an entry put in the middle shifts the ratings of the
// codes after it.
const std::array<const char*, 23> k400Ratings = {
    "401", "402", "403",  "405",  "408",  "410",  "415",  "420",  "425",  "430",  "440", "450",
    "460", "475", "4100", "4125", "4150", "4175", "4215", "4250", "4300", "4375", "4425"};

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strtoul with base 16: blanks, a sign, a 0x prefix when a hex digit follows
// it, hex digits up to the first other character. A negative number gives a
// value that no table holds.
uint32_t LeadingHex(const std::string& text) {
    size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    // Without a hex digit behind it, the prefix is not skipped: "0xg" reads as the number 0, ended
    // by the x.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        HexDigit(text[at + 2]) >= 0) {
        at += 2;
    }
    uint32_t value = 0;
    for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
        // Another digit would push the top one out of 32 bits, so the value sticks at 0xFFFFFFFF.
        // Otherwise "100000001" would wrap to 1 and be given the rating "201".
        value = value > 0x0FFFFFFF ? 0xFFFFFFFF : value * 16 + static_cast<uint32_t>(HexDigit(text[at]));
    }
    // "-1" becomes 0xFFFFFFFF, which lies outside both rating ranges, while "-0" stays 0.
    return negative && value != 0 ? 0xFFFFFFFF : value;
}

}  // namespace

std::string StatusBitsText(int word) {
    // For example, 0x0101 sets bits 8 and 0 and gives "1000 10000000".
    std::string text = "0000 00000000";
    for (int bit = 8; bit <= 10; ++bit) {
        if ((word >> bit) & 1) text[static_cast<size_t>(bit - 8)] = '1';
    }
    for (int bit = 0; bit <= 7; ++bit) {
        if ((word >> bit) & 1) text[static_cast<size_t>(5 + bit)] = '1';
    }
    return text;
}

std::string FaultCodeText(unsigned code) {
    for (const auto& [number, name] : kFaultNames) {
        if (number == code) return name;
    }
    return {};
}

std::string DriveCodeText(const std::string& codeText) {
    const uint32_t code = LeadingHex(codeText);
    // Codes 0x13 to 0x20 lie between the two tables and get no rating, like 0.
    if (code >= 0x01 && code <= 0x12) return k220Ratings[code - 0x01];
    if (code >= 0x21 && code <= 0x37) return k400Ratings[code - 0x21];
    return {};
}

std::string DateText(uint16_t value) {
    return TwoDigits(value / 512) + "." + TwoDigits((value % 512) / 32) + "." + TwoDigits(value % 32);
}

std::string TimeText(uint16_t value) {
    return TwoDigits(value / 60) + ":" + TwoDigits(value % 60);
}

std::optional<int> DateValue(std::string_view text) {
    const std::optional<std::vector<int>> fields = DigitFields(text);
    if (!fields || fields->size() != 3) return std::nullopt;
    const int year = (*fields)[0];
    const int month = (*fields)[1];
    const int day = (*fields)[2];
    // These are the limits of 7, 4 and 5 bits, not of the calendar: month 0 or 15 passes, but year
    // 2024 does not. The largest date, 127.15.31, gives exactly 65535, so the result fits a
    // register.
    if (year > 127 || month > 15 || day > 31) return std::nullopt;
    return year * 512 + month * 32 + day;
}

std::optional<int> TimeValue(std::string_view text) {
    const std::optional<std::vector<int>> fields = DigitFields(text);
    if (!fields || fields->size() != 2 || (*fields)[1] > 59) return std::nullopt;
    const int value = (*fields)[0] * 60 + (*fields)[1];
    // The last time that fits is "1092:15", which is 65535.
    if (value > 0xFFFF) return std::nullopt;
    return value;
}

std::optional<int> DigitFormValue(std::string_view text) {
    // One to five digits and the three bit characters. Five digits keep the sum at 799999 or less,
    // well inside an int.
    if (text.size() < 4 || text.size() > 8) return std::nullopt;
    const size_t split = text.size() - 3;
    int high = 0;
    for (size_t i = 0; i < split; ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        high = high * 10 + (text[i] - '0');
    }
    int bits = 0;
    for (size_t i = split; i < text.size(); ++i) {
        if (text[i] != '0' && text[i] != '1') return std::nullopt;
        bits = bits * 2 + (text[i] - '0');
    }
    const int value = high * 8 + bits;
    // "8191111" gives 8191 * 8 + 7 = 65535; "8192000" is one more and is refused.
    if (value > 0xFFFF) return std::nullopt;
    return value;
}

}  // namespace q730

#include "support/drive_sim_loader.h"

#include "q730/document/q730_doc.h"
#include "q730/link/drive_texts.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"

using namespace q730;

namespace {

bool Store(std::optional<int> number, uint16_t& value) {
    if (!number || *number < 0 || *number > 0xFFFF) return false;
    value = static_cast<uint16_t>(*number);
    return true;
}

// "0000 00000000": bits 8 to 10, then bits 0 to 7.
std::optional<int> StatusBitsValue(const std::string& text) {
    if (text.size() != 13 || text[3] != '0' || text[4] != ' ') return std::nullopt;
    int value = 0;
    for (int bit = 8; bit <= 10; ++bit) {
        if (text[static_cast<size_t>(bit - 8)] == '1') value |= 1 << bit;
    }
    for (int bit = 0; bit <= 7; ++bit) {
        if (text[static_cast<size_t>(5 + bit)] == '1') value |= 1 << bit;
    }
    return StatusBitsText(value) == text ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> BitsValue(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        value = value * 2 + (c - '0');
    }
    return value;
}

// The first code whose text the form makes, among the few that have one.
std::optional<int> SearchCode(const std::string& text, const ReadForm& form) {
    for (int code = 0; code <= 0xFF; ++code) {
        if (form.text(static_cast<uint16_t>(code), {}) == text) return code;
    }
    return std::nullopt;
}

// Texts that are no scaled number: by the form that reads them.
bool TextFormValue(const ReadForm& form, const std::string& text, uint16_t& value, bool& handled) {
    handled = true;
    if (form.text == forms::Digits.text) return Store(DigitFormValue(text), value);
    if (form.text == forms::Status.text) return Store(StatusBitsValue(text), value);
    if (form.text == forms::Bits8.text) return Store(BitsValue(text), value);
    if (form.text == forms::DateForm.text) return Store(DateValue(text), value);
    if (form.text == forms::TimeForm.text) return Store(TimeValue(text), value);
    if (form.text == forms::Fault.text || form.text == forms::DriveCodeForm.text)
        return Store(SearchCode(text, form), value);
    handled = false;
    return false;
}

bool DecimalValue(const std::string& text, uint16_t& value) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return false;
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    const std::optional<int64_t> scaled = ScaleAndTruncate(*number, decimals);
    if (!scaled || *scaled < -32768 || *scaled > 0xFFFF) return false;
    value = static_cast<uint16_t>(*scaled & 0xFFFF);
    return true;
}

}  // namespace

bool FactoryRegisterValue(int group, int position, const std::string& text, uint16_t& value) {
    const GroupTransfer* transfer = FindGroupTransfer(group);
    const ReadForm* form = transfer ? ReadFormOf(*transfer, position) : nullptr;
    bool handled = false;
    if (form) {
        const bool stored = TextFormValue(*form, text, value, handled);
        if (handled) return stored;
    }
    if (form && (form->text == forms::HexText.text || form->text == forms::ParamRef.text)) {
        const RegisterOfText parse = form->text == forms::HexText.text ? forms::Hex : forms::ParamRefW;
        const std::optional<RegisterValue> parsed = parse(text, {});
        if (!parsed || parsed->value < 0 || parsed->value > 0xFFFF) return false;
        value = static_cast<uint16_t>(parsed->value);
        return true;
    }
    return DecimalValue(text, value);
}

std::vector<std::string> LoadDriveSim(drivesim::DriveSim& sim, const CQ730Doc& document,
                                      const DriveIdentity& identity, int controlMode) {
    std::vector<std::string> unconverted;
    for (const ParamGroup& group : document.Groups()) {
        for (size_t position = 0; position < group.entries.size(); ++position) {
            const ParamEntry& entry = group.entries[position];
            const int code = ParseParamCode(entry.code.substr(0, 5));
            uint16_t value = 0;
            if (!FactoryRegisterValue(code / 100, static_cast<int>(position), entry.factory, value)) {
                unconverted.push_back(entry.code.substr(0, 5));
                continue;
            }
            sim.SetRegister(static_cast<uint16_t>((code / 100) * 0x100 + code % 100), value);
        }
    }
    // 12-00 lives in the register pair 0x2510 (high word) and 0x2511.
    const std::optional<int64_t> display = ParseWholeNumber(document.Groups().at(12).entries.at(0).factory);
    const uint32_t pair = static_cast<uint32_t>(display.value_or(0));
    sim.SetRegisters(0x2510, {static_cast<uint16_t>(pair >> 16), static_cast<uint16_t>(pair & 0xFFFF)});
    sim.SetRegister(drivesim::kRegModelCode, identity.modelCode);
    sim.SetRegister(drivesim::kRegFirmware, identity.firmwareWord);
    sim.SetRegister(drivesim::kRegSeriesCode, identity.seriesCode);
    sim.SetRegister(0x0000, static_cast<uint16_t>(controlMode));
    return unconverted;
}

#include "tests/support/drive_sim_loader.h"

#include "q730/document/q730_doc.h"
#include "q730/link/decimal_text.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"
#include "q730/link/value_forms.h"
#include "shared/param_codes.h"

namespace {

// The callers' form of a digit-form text: d1 x 8 + d2 x 4 + d3 x 2 + d4.
bool DigitFormValue(const std::string& text, uint16_t& value) {
    if (text.size() != 4) return false;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 2 + (c - '0');
    }
    value = static_cast<uint16_t>(number);
    return true;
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
    if (form && form->text == forms::Digits.text) return DigitFormValue(text, value);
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
    sim.SetRegister(drivesim::kRegModelCode, identity.modelCode);
    sim.SetRegister(drivesim::kRegFirmware, identity.firmwareWord);
    sim.SetRegister(drivesim::kRegSeriesCode, identity.seriesCode);
    sim.SetRegister(0x0000, static_cast<uint16_t>(controlMode));
    return unconverted;
}

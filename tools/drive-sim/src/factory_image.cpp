/*
 * Turns the factory settings that the program's own parameter documents hold as text into register
 * addresses and values. FactoryRegisters loads the document of the drive's series from a data
 * folder, converts its entries and drops the identity registers. A Q730 text is converted by the
 * form that reads its group and position, with a plain decimal as the fallback; an R640 text is
 * taken as a decimal. An entry whose text gives no value is left out of the image rather than
 * stopping the conversion.
 */
#include "drivesim/factory_image.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_texts.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"
#include "q730/link/value_forms.h"
#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/program_folder.h"

namespace drivesim {

namespace {

using q730::ReadForm;
namespace forms = q730::forms;

// Passes on a parser's result if it fits one register, 0 to 65535; otherwise `value` is left as it
// was.
bool Store(std::optional<int> number, uint16_t& value) {
    if (!number || *number < 0 || *number > 0xFFFF) return false;
    value = static_cast<uint16_t>(*number);
    return true;
}

// "0000 00000000": bits 8 to 10, then bits 0 to 7.
std::optional<int> StatusBitsValue(const std::string& text) {
    // Thirteen characters: four, a space, eight. The lowest bit of each part stands leftmost, so
    // "0100 10000000" sets bit 9 and bit 0, giving 513.
    if (text.size() != 13 || text[3] != '0' || text[4] != ' ') return std::nullopt;
    int value = 0;
    for (int bit = 8; bit <= 10; ++bit) {
        if (text[static_cast<size_t>(bit - 8)] == '1') value |= 1 << bit;
    }
    for (int bit = 0; bit <= 7; ++bit) {
        if (text[static_cast<size_t>(5 + bit)] == '1') value |= 1 << bit;
    }
    // The loops take any character but '1' as 0, so a stray letter would pass unnoticed; making
    // the text again from the value and comparing rejects it.
    return q730::StatusBitsText(value) == text ? std::optional<int>(value) : std::nullopt;
}

// Highest bit first, unlike the status text: "00000101" gives 5.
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
    // Codes above 0xFF are not tried, and where two codes share a text the lower one wins.
    for (int code = 0; code <= 0xFF; ++code) {
        if (form.text(static_cast<uint16_t>(code), {}) == text) return code;
    }
    return std::nullopt;
}

// Texts that are no scaled number: by the form that reads them.
bool TextFormValue(const ReadForm& form, const std::string& text, uint16_t& value, bool& handled) {
    // `handled` tells whether a form claimed the text, the return value whether it converted. A
    // claimed text that fails must not be tried as a decimal by the caller, so the two are kept
    // apart.
    handled = true;
    // Forms are told apart by their text function, so two forms that share one are converted
    // alike.
    if (form.text == forms::Digits.text) return Store(q730::DigitFormValue(text), value);
    if (form.text == forms::Status.text) return Store(StatusBitsValue(text), value);
    if (form.text == forms::Bits8.text) return Store(BitsValue(text), value);
    if (form.text == forms::DateForm.text) return Store(q730::DateValue(text), value);
    if (form.text == forms::TimeForm.text) return Store(q730::TimeValue(text), value);
    if (form.text == forms::Fault.text || form.text == forms::DriveCodeForm.text)
        return Store(SearchCode(text, form), value);
    handled = false;
    return false;
}

// A decimal text scaled by the decimals it is written with.
bool DecimalValue(const std::string& text, uint16_t& value) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return false;
    const size_t point = text.find('.');
    // "50.00" has two decimals and becomes 5000, while "50" has none and stays 50. The decimals
    // written in the text therefore decide the register's scale.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    const std::optional<int64_t> scaled = ScaleAndTruncate(*number, decimals);
    // Accepts both the signed and the unsigned 16-bit range. A negative number is stored as two's
    // complement: "-10.0" scales to -100 and is kept as 0xFF9C.
    if (!scaled || *scaled < -32768 || *scaled > 0xFFFF) return false;
    value = static_cast<uint16_t>(*scaled & 0xFFFF);
    return true;
}

// The group goes in the high byte and the number within it in the low byte: code 1205 gives 12 *
// 0x100 + 5 = 0x0C05.
uint16_t RegisterOf(int code) {
    return static_cast<uint16_t>((code / 100) * 0x100 + code % 100);
}

std::vector<RegisterValue> Q730Registers(const Options& options, const std::string& folder) {
    SetProgramFolder(folder);
    q730::ProjectFrameState frame;
    frame.modelCode = options.modelCode;
    q730::CQ730Doc document(frame);
    if (document.Groups().empty()) throw std::runtime_error("cannot read " + folder + "/PARAM.DAT");
    // A model without initial values keeps the definition file's.
    if (!document.LoadInitialParams(ProgramFile("IntialParam.DAT")))
        std::fprintf(stderr, "drive-sim: IntialParam.DAT gives no values for model code %d\n",
                     options.modelCode);
    // Runs after the initial values are loaded, so that loading them cannot overwrite what it
    // sets.
    document.ApplyVoltageClassDefaults(options.modelCode);
    return Q730ParameterRegisters(document);
}

// An R640's texts are decimal numbers written with the decimals the drive
// shows; the few fixed texts of no number ("-----") stay out.
std::vector<RegisterValue> R640Registers(const Options& options, const std::string& folder) {
    r640::ProjectValues project;
    project.m_strProgramFolder = folder + "/";
    project.m_nModelCode = options.modelCode;
    // The second family's model numbers are set apart by an offset, which must be added before the
    // model name is looked up.
    if (options.seriesCode == kR640SecondSeries) project.m_nModelCode += r640::kSecondFamilyOffset;
    std::string capacity;
    project.m_strModel = r640::LookupModelName(project.m_nModelCode, capacity);
    project.m_nBaseFreq = 0;  // a drive leaves the factory at 50 Hz
    r640::CR640Doc document(project);
    if (document.Groups().empty()) throw std::runtime_error(folder + ": " + document.LastError());
    // A model without initial values keeps the definition file's.
    if (!document.OnNewDocument()) std::fprintf(stderr, "drive-sim: %s\n", document.LastError().c_str());
    std::vector<RegisterValue> image;
    for (const r640::ParamGroup& group : document.Groups()) {
        for (const r640::ParamEntry& entry : group.m_entries) {
            const int code = ParseParamCode(entry.m_strText.substr(0, 5));
            uint16_t value = 0;
            // An entry with no valid code or no decimal text is skipped without a message.
            if (code >= 0 && DecimalValue(entry.m_strFactory, value))
                image.emplace_back(RegisterOf(code), value);
        }
    }
    return image;
}

// FactoryRegisters keeps these out of the image, so that applying it does not replace a drive's
// model code, firmware or lock state.
bool IsIdentityRegister(const RegisterValue& r) {
    return r.first == kRegModelCode || r.first == kRegFirmware || r.first == kRegLockState;
}

}  // namespace

bool Q730FactoryRegisterValue(int group, int position, const std::string& text, uint16_t& value) {
    const q730::GroupTransfer* transfer = q730::FindGroupTransfer(group);
    // An unknown group leaves the form null, and the text is then read as a decimal.
    const ReadForm* form = transfer ? q730::ReadFormOf(*transfer, position) : nullptr;
    bool handled = false;
    if (form) {
        const bool stored = TextFormValue(*form, text, value, handled);
        if (handled) return stored;
    }
    // These two kinds have parsers of their own that turn text back into a register value. A text
    // they refuse, or a result outside 16 bits, fails here without reaching the decimal fallback.
    if (form && (form->text == forms::HexText.text || form->text == forms::ParamRef.text)) {
        const q730::RegisterOfText parse = form->text == forms::HexText.text ? forms::Hex : forms::ParamRefW;
        const auto parsed = parse(text, {});
        if (!parsed || parsed->value < 0 || parsed->value > 0xFFFF) return false;
        value = static_cast<uint16_t>(parsed->value);
        return true;
    }
    return DecimalValue(text, value);
}

std::vector<RegisterValue> Q730ParameterRegisters(const q730::CQ730Doc& document,
                                                  std::vector<std::string>* unconverted) {
    std::vector<RegisterValue> image;
    for (const q730::ParamGroup& group : document.Groups()) {
        for (size_t position = 0; position < group.entries.size(); ++position) {
            const q730::ParamEntry& entry = group.entries[position];
            const int code = ParseParamCode(entry.code.substr(0, 5));
            uint16_t value = 0;
            // The group comes from the code, but the position is the entry's index in its group,
            // so the order of the document's entries decides which form is used.
            if (!Q730FactoryRegisterValue(code / 100, static_cast<int>(position), entry.factory, value)) {
                // The list is optional: a caller that passes null just gets an image without these
                // entries.
                if (unconverted) unconverted->push_back(entry.code.substr(0, 5));
                continue;
            }
            image.emplace_back(RegisterOf(code), value);
        }
    }
    // The first entry of group 12 also fills a pair of registers as one 32-bit number, high word
    // first: 70000 is 0x00011170, so 0x2510 gets 0x0001 and 0x2511 gets 0x1170. A text that is no
    // whole number gives 0 in both; a document without that entry makes at() throw.
    const std::optional<int64_t> display = ParseWholeNumber(document.Groups().at(12).entries.at(0).factory);
    const auto pair = static_cast<uint32_t>(display.value_or(0));
    image.emplace_back(0x2510, static_cast<uint16_t>(pair >> 16));
    image.emplace_back(0x2511, static_cast<uint16_t>(pair & 0xFFFF));
    return image;
}

std::vector<RegisterValue> FactoryRegisters(const Options& options, const std::string& dataFolder) {
    std::vector<RegisterValue> image = options.series == DriveSeries::Q730
                                           ? Q730Registers(options, dataFolder)
                                           : R640Registers(options, dataFolder);
    std::erase_if(image, IsIdentityRegister);
    return image;
}

}  // namespace drivesim

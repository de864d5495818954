/*
 * Pulls the few parameter values the main frame needs out of a document and parses the small texts
 * of the project commands. ReadProjectValues fetches each entry through SetValueAt, and a missing
 * entry stays an empty optional all the way to the caller instead of turning into 0.
 */
#include "q730/shell/project_values.h"

#include "q730/document/model_table.h"
#include "q730/document/q730_doc.h"
#include "shared/base/param_codes.h"

namespace q730 {

namespace {

constexpr int kHighFrequencyTenths = 3001;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int HighFrequencyFromText(const std::string& text) {
    // Whole tenths from the digits themselves: binary floating point would make
    // 300.1 x 10 come out as 3000.99..., just below the threshold.
    size_t i = text.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    long long tenths = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Digits are dropped once the number reaches a billion, which prevents overflow; the value
        // is then so far above the threshold that the result cannot change.
        if (tenths < 1'000'000'000) tenths = tenths * 10 + (text[i] - '0');
    }
    tenths *= 10;
    // Only the first decimal counts: "300.09" gives 3000 tenths and 0, "300.1" gives 3001 and 1.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) tenths += text[i + 1] - '0';
    if (negative) tenths = -tenths;
    return tenths >= kHighFrequencyTenths ? 1 : 0;
}

std::optional<std::string> SetValueAt(const CQ730Doc& doc, int groupNumber, int position) {
    if (groupNumber < 0 || groupNumber > 24 || groupNumber == 19 || position < 0) return std::nullopt;
    const auto& groups = doc.Groups();
    // A negative index becomes a huge size_t in this cast, so the range check below rejects it
    // too.
    const size_t index = static_cast<size_t>(GroupIndexOf(groupNumber));
    if (index >= groups.size() || static_cast<size_t>(position) >= groups[index].entries.size())
        return std::nullopt;
    return groups[index].entries[static_cast<size_t>(position)].setValue;
}

ProjectValues ReadProjectValues(const CQ730Doc& doc, ProjectValuesFor use) {
    auto number = [&doc](int group, int position) -> std::optional<int> {
        const auto text = SetValueAt(doc, group, position);
        if (!text) return std::nullopt;
        return AtoiLike(*text);
    };
    ProjectValues values;
    // A new project leaves highFrequency empty, so the frame's flag stays as it was.
    if (use != ProjectValuesFor::NewProject) {
        if (const auto text = SetValueAt(doc, 1, doc.ParamIndex(1, 2)))
            values.highFrequency = HighFrequencyFromText(*text);
    }
    // OpenByPath uses 20 directly as the position, while the other uses look it up with
    // ParamIndex.
    values.value2320 = number(23, use == ProjectValuesFor::OpenByPath ? 20 : doc.ParamIndex(23, 20));
    values.value1034 = number(10, doc.ParamIndex(10, 34));
    values.value0330 = number(3, doc.ParamIndex(3, 30));
    return values;
}

std::string ProjectFileTitle(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

int ModelCodeOfChoice(const std::string& chosenName) {
    const char* blanks = " \t\r\n";
    const size_t first = chosenName.find_first_not_of(blanks);
    if (first == std::string::npos) return 0;
    // A non-blank character was found above, so this search cannot fail.
    const size_t last = chosenName.find_last_not_of(blanks);
    return ModelCodeFromName(chosenName.substr(first, last - first + 1));
}

std::string ProjectPathFromArgument(const std::string& argument) {
    const std::string dde = "/dde";
    // The size test must come first, since the unsigned subtraction would wrap for a shorter
    // argument. The match is case-sensitive, and "/dde" alone gives an empty path.
    if (argument.size() >= dde.size() && argument.compare(argument.size() - dde.size(), dde.size(), dde) == 0)
        return argument.substr(0, argument.size() - dde.size());
    return argument;
}

}  // namespace q730

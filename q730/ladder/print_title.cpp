#include "q730/ladder/print_title.h"

#include <algorithm>
#include <span>

#include "shared/base/byte_stream.h"
#include "shared/base/utf8_text.h"

namespace q730 {

namespace {
constexpr std::array<size_t, PrintTitleBlock::FieldCount> kSizes = {27, 21, 25, 11, 11, 51, 51, 51};
}

size_t PrintTitleBlock::FieldSize(Field field) {
    return kSizes.at(static_cast<size_t>(field));
}

size_t PrintTitleBlock::FieldStart(Field field) {
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(field); ++i) {
        start += kSizes.at(i);
    }
    return start;
}

std::string PrintTitleBlock::Text(Field field) const {
    return TextOfField(std::span(bytes).subspan(FieldStart(field), FieldSize(field)));
}

void PrintTitleBlock::SetText(Field field, std::string_view text) {
    auto target = std::span(bytes).subspan(FieldStart(field), FieldSize(field));
    std::fill(target.begin(), target.end(), uint8_t{0});
    // A field counts bytes: the text is cut at a character boundary, so the
    // NUL always fits and no half character is stored.
    text = FitUtf8(text, target.size() - 1);
    std::copy(text.begin(), text.end(), target.begin());
}

}  // namespace q730

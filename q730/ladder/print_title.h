// The eight title texts of the ladder printout, held by the project document
// as fixed NUL-terminated fields and stored in the project file as they lie.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace q730 {

struct PrintTitleBlock {
    enum Field { Title, Company, Programmer, Version, Date, Remark1, Remark2, Remark3, FieldCount };
    static constexpr size_t Size = 248;

    std::array<uint8_t, Size> bytes{};

    // Field sizes: 27, 21, 25, 11, 11, 51, 51, 51 bytes, the terminating NUL included.
    static size_t FieldSize(Field field);
    static size_t FieldStart(Field field);

    // The field's text up to its NUL (the whole field when it has none).
    std::string Text(Field field) const;
    // Stores a text cut to the field's size less one at a character boundary,
    // NUL-filled behind it.
    void SetText(Field field, std::string_view text);
};

}  // namespace q730

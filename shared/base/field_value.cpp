/*
 * A field counts as blank when it holds only spaces and tabs, and only then is a string loaded.
 */
#include "shared/base/field_value.h"

#include "shared/base/string_table.h"

bool IsEmptyField(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string EmptyFieldMessage(std::string_view text, int message) {
    return IsEmptyField(text) ? LoadString(message) : std::string();
}

#include "r640/link/password_rules.h"

#include "shared/base/password_checks.h"

namespace r640 {

namespace {

constexpr uint32_t kLargestPassword = 65535;

// Range first, then the digits, as the dialogs test an entry. The value of a
// text with other characters is that of its leading digits.
int CheckEntry(const std::string& text, bool required) {
    const size_t digits = text.find_first_not_of("0123456789");
    if (PasswordNumber(text.substr(0, digits)) > kLargestPassword) return kStrBeyondRange;
    if (!IsDigitText(text) || (required && text.empty())) return kStrNotDecimal;
    return 0;
}

}  // namespace

int CheckPasswordChange(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& repeated) {
    if (const int fault = CheckEntry(oldPassword, false)) return fault;
    if (newPassword != repeated) return kStrRepeatDiffers;
    return CheckEntry(newPassword, true);
}

int CheckPasswordSet(const std::string& password, const std::string& repeated) {
    if (password != repeated) return kStrRepeatDiffers;
    return CheckEntry(password, true);
}

int CheckPasswordInput(const std::string& password) {
    return CheckEntry(password, false);
}

PasswordRules R640PasswordRules() {
    return {CheckPasswordChange, CheckPasswordSet, CheckPasswordInput};
}

}  // namespace r640

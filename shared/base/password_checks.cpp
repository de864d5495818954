/*
 * Tests what was typed in the password dialogs and turns digits into a number. Each check returns
 * at its first failing test, so the order of the tests decides which text is reported.
 */
#include "shared/base/password_checks.h"

#include <algorithm>

bool IsDigitText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int CheckPasswordChange(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& repeated, const PasswordTexts& texts) {
    if (!IsDigitText(oldPassword)) return texts.notDigits;
    // No test here refuses an empty new password: two empty entries are equal and pass IsDigitText
    // as well.
    if (newPassword != repeated) return texts.differ;
    if (!IsDigitText(newPassword)) return texts.notDigits;
    return 0;
}

int CheckPasswordSet(const std::string& password, const std::string& repeated, const PasswordTexts& texts) {
    if (password.empty() || repeated.empty()) return texts.empty;
    if (password != repeated) return texts.differ;
    if (!IsDigitText(password)) return texts.notDigits;
    return 0;
}

int CheckPasswordInput(const std::string& password, const PasswordTexts& texts) {
    if (password.empty()) return texts.empty;
    if (!IsDigitText(password)) return texts.notDigits;
    return 0;
}

uint32_t PasswordNumber(const std::string& digits) {
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        // The value before is at most the 32-bit cap, so ten times it plus 9 fits 64 bits; once
        // reached, the cap holds for all further digits.
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), kPasswordNumberCap);
    }
    return static_cast<uint32_t>(value);
}

PasswordRules StandardPasswordRules(const PasswordTexts& texts) {
    // The lambdas hold copies of texts, so the rules may outlive the argument.
    return {[texts](const std::string& o, const std::string& n, const std::string& r) {
                return CheckPasswordChange(o, n, r, texts);
            },
            [texts](const std::string& p, const std::string& r) { return CheckPasswordSet(p, r, texts); },
            [texts](const std::string& p) { return CheckPasswordInput(p, texts); }};
}

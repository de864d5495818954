// The tests the password dialogs make on what the user typed, and the number
// a typed password spells. The dialogs only collect digits; the commands that
// send a password decide what number they accept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The numbers of the texts that say why an entry is refused.
struct PasswordTexts {
    int empty = 0;      // a required entry is empty
    int notDigits = 0;  // an entry holds a character other than 0 to 9
    int differ = 0;     // the new password and its repetition differ
};

// True when every byte is a digit 0x30 to 0x39 (an empty text too).
bool IsDigitText(const std::string& text);

// Each gives 0 when the entries pass, else the number of the text of the
// first test that fails, in the dialog's order.
// Change: old digits only (may be empty); new equals its repetition; new digits only.
int CheckPasswordChange(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& repeated, const PasswordTexts& texts);
// Set: neither empty; equal; digits only.
int CheckPasswordSet(const std::string& password, const std::string& repeated, const PasswordTexts& texts);
// Input: not empty; digits only.
int CheckPasswordInput(const std::string& password, const PasswordTexts& texts);

// The number a digit text spells, leading zeros and all; an empty text is 0.
// Past kPasswordNumberCap the result stays at the cap, so a long string of
// digits never overflows and still compares above every accepted range.
inline constexpr uint32_t kPasswordNumberCap = 0xFFFFFFFF;
uint32_t PasswordNumber(const std::string& digits);

// What a program's password dialogs test: each gives 0 when the entries pass,
// else the number of the text that says why.
struct PasswordRules {
    std::function<int(const std::string& oldPassword, const std::string& newPassword,
                      const std::string& repeated)>
        change;
    std::function<int(const std::string& password, const std::string& repeated)> set;
    std::function<int(const std::string& password)> input;
};
// The tests above with a program's texts.
PasswordRules StandardPasswordRules(const PasswordTexts& texts);

// The tests the R640 password dialogs make on what the user typed: a password
// is a decimal number up to 65535, one register value. Each gives 0 when the
// entries pass, else the number of the text of the first test that fails, in
// the dialog's order.
#pragma once

#include <string>

#include "shared/base/password_checks.h"

namespace r640 {

inline constexpr int kStrBeyondRange = 61460;    // "Beyond the range!"
inline constexpr int kStrRepeatDiffers = 61550;  // "The repeat password is not same as new password!"
inline constexpr int kStrNotDecimal = 61552;     // "The password must be the DEC value!!"

// Change: old within range and decimal; new equal to its repetition as text;
// new within range, decimal and not empty (an empty one would set a lock
// nobody typed).
int CheckPasswordChange(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& repeated);
// Set: equal to its repetition; within range; decimal and not empty.
int CheckPasswordSet(const std::string& password, const std::string& repeated);
// Input: within range; decimal (an empty text is 0).
int CheckPasswordInput(const std::string& password);

// The three tests for the shared password dialogs.
PasswordRules R640PasswordRules();

}  // namespace r640

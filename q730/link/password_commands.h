// The drive passwords: the unlock step before a parameter write, and the four
// password commands (parameter password, clearing it, the ladder program
// password, unlocking the ladder program). The dialogs that ask for the
// passwords are the user interface's, handed in as prompts; passwords are
// sent to the drive and never kept, logged or shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace q730 {

class DriveSession;

struct PasswordChange {
    std::string oldPassword;
    std::string newPassword;
};

// What the commands ask; each gives nothing when the user cancels. The
// dialogs have checked that the texts hold digits only.
struct PasswordPrompts {
    std::function<std::optional<std::string>()> input;      // one password
    std::function<std::optional<std::string>()> set;        // a new password, typed twice
    std::function<std::optional<PasswordChange>()> change;  // old and new password
};

// The child frames open when a password command runs: with the ladder frame
// the commands handle the ladder editor's password word 23-10 first.
struct PasswordFrames {
    bool ladder = false;
    bool parameters = false;
};

// Every function shows its own messages and gives true when it went through.
// A password above its range (65535, for 23-10 9999) is refused with its
// range message before anything is sent.

// Reads whether the drive's parameters are locked (0x0D07 is 2), beyond
// doubt: the answer decides whether a page write goes out. Shows its failure.
bool ReadParametersLocked(DriveSession& session, int station, int& locked);
// True when the drive's parameters are writable: unlocked (0x0D07 not 2), or
// unlocked now after the user agreed and typed the right password.
bool UnlockParameters(DriveSession& session, int station, const PasswordPrompts& prompts);
// Sets or changes the parameter password (and 23-10 with the ladder frame).
bool ParamPasswordCommand(DriveSession& session, int station, PasswordFrames frames,
                          const PasswordPrompts& prompts);
// Clears 23-10 (ladder frame) and unlocks the parameter password (parameter frame).
bool ParamPasswordClearCommand(DriveSession& session, int station, PasswordFrames frames,
                               const PasswordPrompts& prompts);
// Sets or changes the ladder program's password (0xAA01), which locks it.
bool PlcLockCommand(DriveSession& session, int station, const PasswordPrompts& prompts);
// Unlocks the ladder program with its password.
bool PlcUnlockCommand(DriveSession& session, int station, const PasswordPrompts& prompts);

}  // namespace q730

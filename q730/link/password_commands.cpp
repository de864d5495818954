#include "q730/link/password_commands.h"

#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "shared/base/password_checks.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

constexpr int kRegParamPassword = 0x0D07;
constexpr int kRegPassword2310 = 0x170A;
constexpr int kRegLadderPassword = 0xAA01;
constexpr uint32_t kWordLimit = 65535;
constexpr uint32_t kLimit2310 = 9999;

bool Refuse(int text) {
    Ui().ShowMessage(LoadString(text), MessageKind::Warning);
    return false;
}

// The number of a typed password when it lies in 0..limit; otherwise the
// range message has been shown and nothing is to be sent.
std::optional<int> InRange(const std::string& typed, uint32_t limit, int rangeText) {
    const uint32_t number = PasswordNumber(typed);
    if (number > limit) {
        Refuse(rangeText);
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// Writes a password word; with `twice`, the same value in two requests in a
// row (the second only when the first went through).
bool WritePassword(DriveSession& session, int station, int reg, int value, bool twice = false) {
    if (!session.WriteRegisterOrShow(station, reg, value)) return false;
    return !twice || session.WriteRegisterOrShow(station, reg, value);
}

// Writes the typed password, then reads the lock again: true when it opened.
bool Unlock(DriveSession& session, int station, int reg, int value, bool ladder) {
    if (!WritePassword(session, station, reg, value)) return false;
    int locked = 0;
    const bool read = ladder ? session.ReadPlcFlag(station, locked) : session.ReadLockState(station, locked);
    if (!read) return false;
    return locked == 0 || Refuse(kStrPasswordWrong);
}

// 23-10 while the ladder frame is open: a first password when it is 0, else a new one.
bool SetPassword2310(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int current = 0;
    if (!session.ReadRegisterOrShow(station, kRegPassword2310, current)) return false;
    const std::optional<std::string> typed = current == 0 ? prompts.input() : prompts.set();
    if (!typed) return false;
    const std::optional<int> value = InRange(*typed, kLimit2310, kStrPassword2310Range);
    return value && WritePassword(session, station, kRegPassword2310, *value);
}

bool SetParameterPassword(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int locked = 0;
    if (!session.ReadLockState(station, locked)) return false;
    if (locked == 0) {
        const std::optional<std::string> typed = prompts.set();
        if (!typed) return false;
        const std::optional<int> value = InRange(*typed, kWordLimit, kStrPasswordRange);
        return value && WritePassword(session, station, kRegParamPassword, *value, true);
    }
    const std::optional<PasswordChange> change = prompts.change();
    if (!change) return false;
    const std::optional<int> oldValue = InRange(change->oldPassword, kWordLimit, kStrPasswordRange);
    if (!oldValue) return false;
    const std::optional<int> newValue = InRange(change->newPassword, kWordLimit, kStrPasswordRange);
    if (!newValue || !Unlock(session, station, kRegParamPassword, *oldValue, false)) return false;
    return WritePassword(session, station, kRegParamPassword, *newValue, true);
}

bool Clear2310(DriveSession& session, int station) {
    int current = 0;
    if (!session.ReadRegisterOrShow(station, kRegPassword2310, current)) return false;
    if (current == 0) return Refuse(kStrNoPassword);
    return WritePassword(session, station, kRegPassword2310, 0);
}

// Asks for a password and unlocks with it.
bool AskAndUnlock(DriveSession& session, int station, const PasswordPrompts& prompts, bool ladder) {
    const std::optional<std::string> typed = prompts.input();
    if (!typed) return false;
    const std::optional<int> value = InRange(*typed, kWordLimit, kStrPasswordRange);
    return value && Unlock(session, station, ladder ? kRegLadderPassword : kRegParamPassword, *value, ladder);
}

}  // namespace

bool ReadParametersLocked(DriveSession& session, int station, int& locked) {
    return session.DecidingReads([&] { return session.ReadLockState(station, locked); });
}

bool UnlockParameters(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int locked = 0;
    if (!ReadParametersLocked(session, station, locked)) return false;
    if (locked == 0) return true;
    if (!Ui().AskYesNo(LoadString(kStrParametersLocked), true)) return false;
    return AskAndUnlock(session, station, prompts, false);
}

bool ParamPasswordCommand(DriveSession& session, int station, PasswordFrames frames,
                          const PasswordPrompts& prompts) {
    if (frames.ladder && !SetPassword2310(session, station, prompts)) return false;
    return !frames.parameters || SetParameterPassword(session, station, prompts);
}

bool ParamPasswordClearCommand(DriveSession& session, int station, PasswordFrames frames,
                               const PasswordPrompts& prompts) {
    if (frames.ladder && !Clear2310(session, station)) return false;
    if (!frames.parameters) return true;
    int locked = 0;
    if (!session.ReadLockState(station, locked)) return false;
    if (locked == 0) return Refuse(kStrNoPassword);
    return AskAndUnlock(session, station, prompts, false);
}

bool PlcLockCommand(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int locked = 0;
    if (!session.ReadPlcFlag(station, locked)) return false;
    if (locked == 0) {
        const std::optional<std::string> typed = prompts.set();
        if (!typed) return false;
        const std::optional<int> value = InRange(*typed, kWordLimit, kStrPasswordRange);
        return value && WritePassword(session, station, kRegLadderPassword, *value);
    }
    const std::optional<PasswordChange> change = prompts.change();
    if (!change) return false;
    const std::optional<int> oldValue = InRange(change->oldPassword, kWordLimit, kStrPasswordRange);
    if (!oldValue) return false;
    const std::optional<int> newValue = InRange(change->newPassword, kWordLimit, kStrPasswordRange);
    if (!newValue || !Unlock(session, station, kRegLadderPassword, *oldValue, true)) return false;
    return WritePassword(session, station, kRegLadderPassword, *newValue);
}

bool PlcUnlockCommand(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int locked = 0;
    if (!session.ReadPlcFlag(station, locked)) return false;
    if (locked == 0) return Refuse(kStrNoPassword);
    return AskAndUnlock(session, station, prompts, true);
}

}  // namespace q730

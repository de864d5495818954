#include "q730/link/password_commands.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "portwire/framing.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/base/password_checks.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"

namespace q730 {

namespace {

constexpr int kRegParamPassword = 0x0D07;
// Its code, as a stopped write's message names it.
constexpr const char* kParamPasswordCode = "13-07";
constexpr int kRegPassword2310 = 0x170A;
constexpr int kRegLadderPassword = 0xAA01;
constexpr uint16_t kRegLadderLockState = 0xAA03;
constexpr uint32_t kWordLimit = 65535;
constexpr uint32_t kLimit2310 = 9999;

bool WarnRefused(int text) {
    Ui().ShowMessage(LoadString(text), MessageKind::Warning);
    return false;
}

// The number of a typed password when it lies in 0..limit; otherwise the
// range message has been shown and nothing is to be sent.
std::optional<int> PasswordInRange(const std::string& typed, uint32_t limit, int rangeText) {
    const uint32_t number = PasswordNumber(typed);
    if (number > limit) {
        WarnRefused(rangeText);
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// The message of a password write that failed: the write's own failure;
// where its answer was lost and the drive cannot show whether it took it
// (`mayHaveGoneIn`), that it may have, after what of the command went in
// before (`wentOut`).
void ShowPasswordFailure(DriveSession& session, int kind, int reg, const std::vector<std::string>& wentOut,
                         bool mayHaveGoneIn) {
    std::string text = LoadString(kind == ErrTypeReply ? kStrReadFailed : session.FailureString(kind));
    text = StoppedWriteText(text, wentOut);
    if (mayHaveGoneIn && reg == kRegParamPassword) {
        text += "\n" + StoppedWriteAccount(wentOut, {kParamPasswordCode}, {}, false);
    } else if (mayHaveGoneIn) {
        if (!wentOut.empty()) text += "\n" + StoppedWriteAccount(wentOut, {}, {}, false);
        text += "\n" + LoadString(kStrLadderPasswordNotKnown);
    } else if (!wentOut.empty() && kind != ErrTypeUnproven) {
        text += "\n" + StoppedWriteAccount(wentOut, {}, {}, false);
    }
    Ui().ShowMessage(text, MessageKind::Error);
}

// A write of a password word whose answer was lost: whether the drive took
// it, as far as the drive shows it. The ladder program locks as it takes a
// password other than 0, and its lock state (read once) tells; the
// parameter password shows nothing of a word written once (0x0D07 reads the
// lock state), nor does 0 written to the ladder program's.
std::optional<bool> TakenAsShown(DriveSession& session, int station, int reg, int value) {
    if (reg != kRegLadderPassword || value == 0) return std::nullopt;
    uint8_t reply[7];
    uint16_t lock = 0;
    if (session.ExchangeRead(station, kRegLadderLockState, {&lock, 1}, reply) != ErrTypeReply ||
        reply[1] != kFnReadRegisters)
        return std::nullopt;
    return lock != 0;
}

// One write of a password word; false, its message shown, when it did not
// go through.
bool WritePasswordWord(DriveSession& session, int station, int reg, int value,
                       const std::vector<std::string>& wentOut = {}) {
    uint8_t reply[8];
    const int kind = session.ExchangeWriteOne(station, static_cast<uint16_t>(reg),
                                              static_cast<uint16_t>(value), reply);
    if (kind == ErrTypeReply && reply[1] == kFnWriteRegister) return true;
    const bool lost = kind != ErrTypeReply && session.LastWriteFate() == WriteFate::Unknown;
    const std::optional<bool> taken = lost ? TakenAsShown(session, station, reg, value) : std::nullopt;
    if (taken == true) return true;
    ShowPasswordFailure(session, kind, reg, wentOut, lost && !taken);
    return false;
}

// Runs a password command as one command of the link: a write of it that
// the drive refused behind the frame its exchange took is told, as a
// refusal in time is, before the command tells its end.
bool AsOneCommand(DriveSession& session, const std::function<bool()>& command) {
    return RunAsOneCommand(session.Transport(), command,
                           [](uint8_t) { Ui().ShowMessage(LoadString(kStrReadFailed), MessageKind::Error); });
}

// Writes a password word; with `twice`, the same value in two requests in a
// row (the second only when the first went through). `unlocked`: the old
// password went in before it.
bool WritePassword(DriveSession& session, int station, int reg, int value, bool twice = false,
                   bool unlocked = false) {
    std::vector<std::string> wentOut;
    if (unlocked && reg == kRegParamPassword) wentOut.push_back(kParamPasswordCode);
    if (!WritePasswordWord(session, station, reg, value, wentOut)) return false;
    if (wentOut.empty() && reg == kRegParamPassword) wentOut.push_back(kParamPasswordCode);
    return !twice || WritePasswordWord(session, station, reg, value, wentOut);
}

// Writes the typed password, then reads the lock again: true when it opened.
// A write whose answer was lost is judged by that read: the drive shows
// whether it opened.
bool Unlock(DriveSession& session, int station, int reg, int value, bool ladder) {
    uint8_t reply[8];
    const int kind = session.ExchangeWriteOne(station, static_cast<uint16_t>(reg),
                                              static_cast<uint16_t>(value), reply);
    const bool lost = kind != ErrTypeReply && session.LastWriteFate() == WriteFate::Unknown;
    if (!lost && (kind != ErrTypeReply || reply[1] != kFnWriteRegister)) {
        ShowPasswordFailure(session, kind, reg, {}, false);
        return false;
    }
    int locked = 0;
    const bool read = ladder ? session.ReadPlcFlag(station, locked) : session.ReadLockState(station, locked);
    if (!read) return false;
    if (locked == 0) return true;
    if (lost) {
        Ui().ShowMessage(LoadString(session.FailureString(kind)), MessageKind::Error);
        return false;
    }
    return WarnRefused(kStrPasswordWrong);
}

// 23-10 while the ladder frame is open: a first password when it is 0, else a new one.
bool SetPassword2310(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int current = 0;
    if (!session.ReadRegisterOrShow(station, kRegPassword2310, current)) return false;
    const std::optional<std::string> typed = current == 0 ? prompts.input() : prompts.set();
    if (!typed) return false;
    const std::optional<int> value = PasswordInRange(*typed, kLimit2310, kStrPassword2310Range);
    return value && WritePassword(session, station, kRegPassword2310, *value);
}

// Sets a password where none guards (`locked` 0), else changes it: the old
// one unlocks, then the new one goes in. The parameter password goes in
// twice, the ladder program's once.
bool SetOrChangePassword(DriveSession& session, int station, const PasswordPrompts& prompts, int locked,
                         bool ladder) {
    const int reg = ladder ? kRegLadderPassword : kRegParamPassword;
    if (locked == 0) {
        const std::optional<std::string> typed = prompts.set();
        if (!typed) return false;
        const std::optional<int> value = PasswordInRange(*typed, kWordLimit, kStrPasswordRange);
        return value && WritePassword(session, station, reg, *value, !ladder);
    }
    const std::optional<PasswordChange> change = prompts.change();
    if (!change) return false;
    const std::optional<int> oldValue = PasswordInRange(change->oldPassword, kWordLimit, kStrPasswordRange);
    if (!oldValue) return false;
    const std::optional<int> newValue = PasswordInRange(change->newPassword, kWordLimit, kStrPasswordRange);
    if (!newValue || !Unlock(session, station, reg, *oldValue, ladder)) return false;
    return WritePassword(session, station, reg, *newValue, !ladder, true);
}

bool SetParameterPassword(DriveSession& session, int station, const PasswordPrompts& prompts) {
    int locked = 0;
    return session.ReadLockState(station, locked) &&
           SetOrChangePassword(session, station, prompts, locked, false);
}

bool Clear2310(DriveSession& session, int station) {
    int current = 0;
    if (!session.ReadRegisterOrShow(station, kRegPassword2310, current)) return false;
    if (current == 0) return WarnRefused(kStrNoPassword);
    return WritePassword(session, station, kRegPassword2310, 0);
}

// Asks for a password and unlocks with it.
bool AskAndUnlock(DriveSession& session, int station, const PasswordPrompts& prompts, bool ladder) {
    const std::optional<std::string> typed = prompts.input();
    if (!typed) return false;
    const std::optional<int> value = PasswordInRange(*typed, kWordLimit, kStrPasswordRange);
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
    return AsOneCommand(session, [&] {
        if (frames.ladder && !SetPassword2310(session, station, prompts)) return false;
        return !frames.parameters || SetParameterPassword(session, station, prompts);
    });
}

bool ParamPasswordClearCommand(DriveSession& session, int station, PasswordFrames frames,
                               const PasswordPrompts& prompts) {
    return AsOneCommand(session, [&] {
        if (frames.ladder && !Clear2310(session, station)) return false;
        if (!frames.parameters) return true;
        int locked = 0;
        if (!session.ReadLockState(station, locked)) return false;
        if (locked == 0) return WarnRefused(kStrNoPassword);
        return AskAndUnlock(session, station, prompts, false);
    });
}

bool PlcLockCommand(DriveSession& session, int station, const PasswordPrompts& prompts) {
    return AsOneCommand(session, [&] {
        int locked = 0;
        return session.ReadPlcFlag(station, locked) &&
               SetOrChangePassword(session, station, prompts, locked, true);
    });
}

bool PlcUnlockCommand(DriveSession& session, int station, const PasswordPrompts& prompts) {
    return AsOneCommand(session, [&] {
        int locked = 0;
        if (!session.ReadPlcFlag(station, locked)) return false;
        if (locked == 0) return WarnRefused(kStrNoPassword);
        return AskAndUnlock(session, station, prompts, true);
    });
}

}  // namespace q730

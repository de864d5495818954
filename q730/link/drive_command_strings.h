// Numbers of the texts of the drive commands: Connect and its dialogs, the
// station selection, the password commands (resource bundle strings).
#pragma once

#include "shared/base/password_checks.h"

namespace q730 {

// Connect: no station typed; a drive of another model (go on?); a drive of
// another series; linked.
inline constexpr int kStrNoStation = 61489;
inline constexpr int kStrOtherModel = 61614;
inline constexpr int kStrNotQ730 = 61613;
inline constexpr int kStrLinked = 61615;
// The IP button without a module.
inline constexpr int kStrSearchIp = 61910;
// "TCPIP" chosen but no module found; a module did not take its address;
// an address that is no dotted IPv4 address; a typed port that is no device path.
inline constexpr int kStrNoModule = 62350;
inline constexpr int kStrSetIpFailed = 62351;
inline constexpr int kStrNotAnIpAddress = 62352;
inline constexpr int kStrNotAPortName = 62354;
// The station dialog closed without a station of the link.
inline constexpr int kStrChooseStation = 62353;

// Passwords: a ladder-editor password (23-10) above 9999; an empty entry; the
// lock still closed after the password was written; a non-digit; the
// parameters are locked (unlock them?); nothing to clear or unlock; the new
// password and its repetition differ; a password above 65535.
inline constexpr int kStrPassword2310Range = 61477;
inline constexpr int kStrPasswordEmpty = 61479;
inline constexpr int kStrPasswordWrong = 61480;
inline constexpr int kStrPasswordNotDigits = 61494;
inline constexpr int kStrParametersLocked = 61621;
inline constexpr int kStrNoPassword = 61623;
inline constexpr int kStrPasswordsDiffer = 61624;
inline constexpr int kStrPasswordRange = 61625;
// A ladder program password write whose answer was lost, the program's lock
// state not telling whether it took it.
inline constexpr int kStrLadderPasswordNotKnown = 62767;

// The password dialogs' refusals.
inline constexpr PasswordTexts kPasswordTexts{kStrPasswordEmpty, kStrPasswordNotDigits, kStrPasswordsDiffer};

}  // namespace q730

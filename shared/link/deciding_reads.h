// Reads whose answers decide what a command does next: the drive's model,
// firmware and variant, its lock and run state, read before a write or a
// comparison. A reply repeated or held back on the line would make the
// command act on another register's value (write another plan, refuse a
// writable parameter, ask about a model the drive does not have), so each is
// made beyond doubt as the parameter reads are.
#pragma once

#include "shared/link/line_doubt.h"

// The text (string number, the same in every program's bundle) of a write
// that the link refused, its caller's reads not proved in order
// (ErrTypeUnproven): nothing was written.
inline constexpr int kStrWriteUnproven = 62371;

// The text of a failed write: the refusal's own when the link refused it
// (nothing was written), else the window's own text `failed`.
inline int WriteFailureText(int kind, int failed) {
    return kind == ErrTypeUnproven ? kStrWriteUnproven : failed;
}

// Runs `reads` (which show their own failures) beyond doubt: once more when
// input came that no request asked for; in doubt a second time, `showDoubt`
// tells it. False when the command must end, having written nothing.
template <class Reads, class ShowDoubt>
bool DecideBeyondDoubt(CSerial& transport, Reads reads, ShowDoubt showDoubt) {
    const ReadCheck check = ReadBeyondDoubt(transport, [&](int) { return reads(); });
    if (check == ReadCheck::InDoubt) showDoubt();
    return check == ReadCheck::Clean;
}

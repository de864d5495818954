// Reads whose answers decide what a command does next: the drive's model,
// firmware and variant, its lock and run state, read before a write. A reply
// repeated or held back on the line would make the command act on another
// register's value (write another plan, refuse a writable parameter, ask
// about a model the drive does not have), so each is made beyond doubt as
// the parameter reads are. When they stay in doubt, the write they decide is
// refused as the link refuses a write on reads not proved in order: with the
// same one text.
#pragma once

#include <span>
#include <string>

#include "shared/link/line_doubt.h"

// The texts (string numbers, the same in every program's bundle: its
// strings-writes.txt) of a write refused before it went out, the reads
// before it not confirmed (in doubt, or not proved in order by the link:
// ErrTypeUnproven): nothing was written; and of the same refusal once part of
// the write had gone out (%s: what went out).
inline constexpr int kStrWriteUnproven = 62371;
inline constexpr int kStrWriteStoppedPartWay = 62372;
// The sentence that follows either on a line of its own when another device
// was heard sending on the line while the reads in doubt were made: its
// bytes may have spoilt what proves them.
inline constexpr int kStrTalkerDuringReads = 62369;

// The refusal's text (kStrWriteUnproven), followed by kStrTalkerDuringReads
// when `talkerHeard`.
std::string RefusedWriteText(bool talkerHeard = false);
// The refusal's text of a write the link refused (ErrTypeUnproven) with
// result `refused`: another device heard while its reads were made, as the
// link found (ExchangeResult::otherTalker).
inline std::string RefusedWriteText(const ExchangeResult& refused) {
    return RefusedWriteText(refused.otherTalker);
}
// Whether `text` is the refusal's text, with or without the talker's sentence.
bool IsRefusedWriteText(const std::string& text);

// The text of a failed write: the refusal's own when the link refused it
// (nothing was written), else the window's own text `failed`.
inline int WriteFailureText(int kind, int failed) {
    return kind == ErrTypeUnproven ? kStrWriteUnproven : failed;
}

// The message of a write that stopped with `error`: when that is the
// refusal (nothing of the step was written) but earlier steps of the write
// had gone out (`wentOut`: codes "05-03", or whole groups "05-XX"), the
// part-way text that names them, with the refusal's sentence on another
// device heard where it had one; else `error` as it stands.
std::string StoppedWriteText(const std::string& error, std::span<const std::string> wentOut);

// Runs `reads` (which show their own failures) beyond doubt: once more when
// input came that no request asked for. In doubt a second time, `tell` gets
// the refusal's text (kStrWriteUnproven, saying so where another device was
// heard on the line while the reads ran): the write these reads decide is
// not sent. False when the command must end, having written nothing.
template <class Reads, class Tell>
bool DecideBeyondDoubt(CSerial& transport, Reads reads, Tell tell) {
    const uint64_t noiseBefore = transport.NoiseHeard();
    const ReadCheck check = ReadBeyondDoubt(transport, [&](int) { return reads(); });
    if (check == ReadCheck::InDoubt) tell(RefusedWriteText(transport.NoiseHeard() != noiseBefore));
    return check == ReadCheck::Clean;
}

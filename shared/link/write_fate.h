// What became of a write whose answer was lost, and what a write that
// stopped had done.
//
// The link judges every write request itself (CSerial::CommandSend, see
// WriteFate in portwire/exchange.h): a write whose answer was lost is read
// back there, whoever sent it, and one the drive holds is done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "portwire/exchange.h"

class CSerial;

// Runs `command` as one command of the link (portwire/command_writes.h): a
// write of it that the drive refused behind the frame its exchange took
// fails it once it has done, told through `tellRefused` with the drive's
// exception code (0: the drive sent none and does not hold the value). A
// command that failed has told its own failure.
bool RunAsOneCommand(CSerial& transport, const std::function<bool()>& command,
                     const std::function<void(uint8_t exceptionCode)>& tellRefused);

// CommandSend, with what became of a write in `fate` (result.writeFate).
int SendWriteJudged(CSerial& transport, const uint8_t* request, uint32_t length, uint8_t* reply,
                    uint32_t expected, ExchangeResult& result, WriteFate& fate);

// The texts (string numbers of strings-writes.txt, in both bundles) that tell
// what a write that stopped had done: what went in, what may have, what not.
inline constexpr int kStrLinkClosed = 62373;
// A request the link could not send: the line never fell quiet
// (ExchangeReason::LineBusy).
inline constexpr int kStrLineBusy = 62378;
// A request that went out and drew no whole reply while another device was
// heard on the line (ExchangeResult::otherTalker).
inline constexpr int kStrOtherTalker = 62370;
// The text of a failure of result `kind` that another device on the line
// caused, as far as the link can tell: the line never fell quiet, so the
// request was not sent, or no whole reply came through while another device
// was heard; 0 for any other failure.
int LineTroubleText(int kind, const ExchangeResult& failed);
// The text of a failure of result `kind` whose cause the link found: the
// connection closed (kStrLinkClosed), or another device on the line
// (LineTroubleText); 0 where a command's own text for a failed exchange
// holds.
int LinkCauseText(int kind, const ExchangeResult& failed);
inline constexpr int kStrWrittenBeforeStop = 62374;
inline constexpr int kStrTakenNotKnown = 62375;
inline constexpr int kStrNotWritten = 62376;
inline constexpr int kStrRestNotWritten = 62377;

// What a stopped write had done, for its message: `wentOut` the codes
// ("05-03", or "05-XX" for a whole group) that went in, `inDoubt` those whose
// request went out and drew no answer that the drive could be read back for
// (WriteFate::Unknown), `left` those that were not sent (empty: "the rest",
// or nothing when `restLeft` is false: the stopped request was the last).
// Each list that is not empty makes a sentence, joined by blanks.
std::string StoppedWriteAccount(const std::vector<std::string>& wentOut,
                                const std::vector<std::string>& inDoubt,
                                const std::vector<std::string>& left = {}, bool restLeft = true);
// The message of a write of one group that stopped with `error`: the
// part-way refusal where the link refused it (StoppedWriteText), else
// `error` followed by the account of what went in and what may have, where
// anything did.
std::string StoppedGroupText(const std::string& error, const std::vector<std::string>& wentOut,
                             const std::vector<std::string>& inDoubt);

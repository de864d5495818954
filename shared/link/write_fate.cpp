/*
 * Runs link commands and writes, and turns their failures into message texts. RunAsOneCommand and
 * SendWriteJudged work through the transport, while the other functions only read results and code
 * lists already gathered. LinkCauseText falls back on LineTroubleText, and StoppedGroupText on
 * StoppedWriteAccount.
 */
#include "shared/link/write_fate.h"

#include <optional>
#include <vector>

#include "portwire/command_writes.h"
#include "portwire/serial.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/deciding_reads.h"

bool RunAsOneCommand(CSerial& transport, const std::function<bool()>& command,
                     const std::function<void(uint8_t exceptionCode)>& tellRefused) {
    // Constructed before the command runs, so that it is in place for the command's writes;
    // Conclude is asked only when the command itself succeeded.
    CommandWrites writes(transport);
    if (!command()) return false;
    const std::optional<CommandWrites::Refusal> refusal = writes.Conclude();
    if (!refusal) return true;
    tellRefused(refusal->exceptionCode);
    return false;
}

int SendWriteJudged(CSerial& transport, const uint8_t* request, uint32_t length, uint8_t* reply,
                    uint32_t expected, ExchangeResult& result, WriteFate& fate) {
    const int kind = transport.CommandSend(request, length, reply, expected, result);
    // Copied whatever `kind` is, so the caller can read the fate after a failure too.
    fate = result.writeFate;
    return kind;
}

int LineTroubleText(int kind, const ExchangeResult& failed) {
    if (kind == ErrTypeReply || kind == ErrTypeUnproven) return 0;
    // Tested before otherTalker, so a busy line wins when both hold.
    if (failed.reason == ExchangeReason::LineBusy) return kStrLineBusy;
    return failed.otherTalker ? kStrOtherTalker : 0;
}

int LinkCauseText(int kind, const ExchangeResult& failed) {
    if (kind != ErrTypeReply && kind != ErrTypeUnproven && failed.reason == ExchangeReason::LinkClosed)
        return kStrLinkClosed;
    return LineTroubleText(kind, failed);
}

std::string StoppedWriteAccount(const std::vector<std::string>& wentOut,
                                const std::vector<std::string>& inDoubt, const std::vector<std::string>& left,
                                bool restLeft) {
    std::string text;
    const auto add = [&text](const std::string& sentence) {
        if (!text.empty()) text += " ";
        text += sentence;
    };
    if (!wentOut.empty())
        add(FillText(LoadString(kStrWrittenBeforeStop), {JoinCodes(wentOut, CodeList::WentOut)}));
    if (!inDoubt.empty()) add(FillText(LoadString(kStrTakenNotKnown), {JoinCodes(inDoubt)}));
    // Named codes win over the general sentence: with `left` holding "05-03", restLeft is not
    // looked at.
    if (!left.empty()) {
        add(FillText(LoadString(kStrNotWritten), {JoinCodes(left)}));
    } else if (restLeft) {
        add(LoadString(kStrRestNotWritten));
    }
    return text;
}

std::string StoppedGroupText(const std::string& error, const std::vector<std::string>& wentOut,
                             const std::vector<std::string>& inDoubt) {
    const std::string text = StoppedWriteText(error, wentOut);
    // An unchanged text means StoppedWriteText had nothing to add, so the account is tried next.
    if (text != error) return text;
    if (wentOut.empty() && inDoubt.empty()) return error;
    // `left` and `restLeft` keep their defaults, so this account ends with the kStrRestNotWritten
    // sentence.
    return error + "\n" + StoppedWriteAccount(wentOut, inDoubt);
}

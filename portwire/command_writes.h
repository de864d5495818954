// The writes of one command that the line may still answer after their own
// exchanges have ended.
//
// A write of one register is byte for byte its reply. On a line that has not
// shown its echo, its exchange takes the first such frame for the reply; had
// that frame been the write heard back, the drive's refusal comes behind it,
// ahead of the reply to the command's next request (the drive answers in
// order). While a command holds one of these on a line, the link follows the
// command's latest such write until a later reply ends the wait for it, and
// judges a refusal found behind it by what the drive holds: one read of the
// register. A drive that holds the value took the write, and the frame (a
// relay's repeat of an earlier refusal) decides nothing; else the write was
// refused, and the command tells it (TakeRefusal). Before it tells its end,
// the command asks for the fate of its last such write (Conclude).
//
// The object lives as long as the command: what it did not tell ends with
// it. A refusal that comes after it has gone answers no request of any
// command the link runs then, and is a frame nobody asked for. Without one, a
// write of one register is told done on the frame its exchange took.
//
// A command's beginning and end are also its proof context's (see
// ReadProof::CommandBoundary): a command writes on its own reads, proved
// before its first write, and a doubt or refusal of one command is not the
// next one's. A command so creates it before its first exchange.
#pragma once

#include <cstdint>
#include <optional>

#include "portwire/followed_write.h"

class CommandWrites;
class JudgedLine;

// A write of a command that the drive did not take, though its exchange
// told it done. `exceptionCode` 0: the drive sent no refusal, and does not
// hold the value.
struct CommandRefusal {
    uint8_t station = 0;
    uint16_t reg = 0;
    uint16_t value = 0;
    uint8_t exceptionCode = 0;
};

// What a command's writes ask of the line that runs them (CSerial): only
// CommandWrites calls these.
class CommandLine {
protected:
    virtual ~CommandLine() = default;

private:
    friend class CommandWrites;
    // Makes `command` the one the calling thread runs on the line, and starts
    // its context's reads afresh; false when the line runs one already.
    virtual bool BeginCommand(CommandWrites& command) = 0;
    virtual void EndCommand(CommandWrites& command) = 0;
    // The refusal the calling thread's command has found; with `conclude`,
    // its last write of one register judged first (see Conclude).
    virtual std::optional<CommandRefusal> TakeCommandRefusal(bool conclude) = 0;
};

class CommandWrites {
public:
    using Refusal = CommandRefusal;

    // Follows the calling command's writes on `line`, and starts the calling
    // context's reads afresh. Within a command that already holds one on
    // that line, it is that one's, and does nothing.
    explicit CommandWrites(CommandLine& line);
    ~CommandWrites();
    CommandWrites(const CommandWrites&) = delete;
    CommandWrites& operator=(const CommandWrites&) = delete;

    // A write of the command refused behind the frame its exchange took,
    // found by the command's later exchanges: once, with it.
    std::optional<Refusal> TakeRefusal();
    // Before the command tells its end: the fate of its last write of one
    // register, should nothing since have answered it. Where the line has
    // echoed since the link opened, one read of the register, sent at once,
    // tells (it takes the drive's refusal that comes ahead of its reply);
    // on a line that never has, the write is what its exchange told. Then as
    // TakeRefusal.
    std::optional<Refusal> Conclude();

private:
    // What the line that runs the command asks of it, under the line's lock.
    friend class CSerial;
    // The write of one register followed past its exchange: what the line's
    // exchanges look for an answer to.
    FollowedWrite& Followed() { return m_followed; }
    // Follows a write of one register taken on its image past its exchange,
    // after judging what came behind the one followed before.
    void FollowPast(JudgedLine& line, const FollowedWrite& write);
    void JudgeRefusalBehind(JudgedLine& line);
    // The refusal found, once; with `conclude`, the last write followed is
    // judged first where the line can still be asked.
    std::optional<Refusal> TakeFound(JudgedLine& line, bool conclude);
    // The link closed: nothing followed on it is looked for any longer.
    void LinkClosed();
    void ConcludeFollowed(JudgedLine& line);
    void JudgeRefusal(JudgedLine& line, bool holds);
    void KeepRefusal(JudgedLine& line, uint8_t exceptionCode);

    CommandLine* m_line = nullptr;
    // Whether this one follows the writes (the outermost of a command).
    bool m_owner = false;
    // The latest write of one register taken on its image, followed until a
    // later reply, and the refusal judged behind one.
    FollowedWrite m_followed;
    std::optional<Refusal> m_refusal;
};

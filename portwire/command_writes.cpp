#include "portwire/command_writes.h"

#include "portwire/write_judgement.h"

CommandWrites::CommandWrites(CommandLine& line) : m_line(&line) {
    m_owner = line.BeginCommand(*this);
}

CommandWrites::~CommandWrites() {
    if (m_owner) m_line->EndCommand(*this);
}

std::optional<CommandWrites::Refusal> CommandWrites::TakeRefusal() {
    return m_line->TakeCommandRefusal(false);
}

std::optional<CommandWrites::Refusal> CommandWrites::Conclude() {
    return m_line->TakeCommandRefusal(true);
}

std::optional<CommandWrites::Refusal> CommandWrites::TakeFound(JudgedLine& line, bool conclude) {
    JudgeRefusalBehind(line);
    if (conclude && m_followed.Looking()) ConcludeFollowed(line);
    std::optional<Refusal> found;
    found.swap(m_refusal);
    return found;
}

void CommandWrites::LinkClosed() {
    m_followed = FollowedWrite{};
    m_refusal.reset();
}

// A write of one register taken on its image is followed past its exchange
// for the command that sent it, until a later reply ends the wait for its
// refusal. A write sent outside a command is what its exchange told.
void CommandWrites::FollowPast(JudgedLine& line, const FollowedWrite& write) {
    JudgeRefusalBehind(line);
    m_followed.FollowPast(write);
}

// A refusal found behind the command's write taken on its image, by an
// exchange after it: the write's own, should the frame its exchange took
// have been its echo, or a frame a relay repeated (an earlier refusal). What
// the drive holds decides, by one read of the register sent at once: a drive
// that holds the value took the write, and the frame is one nobody asked
// for; else the write was refused, and the line had echoed it. A write whose
// answer is no longer looked for is followed no longer.
void CommandWrites::JudgeRefusalBehind(JudgedLine& line) {
    if (m_followed.answer == WriteAnswer::Refused) JudgeRefusal(line, DriveHoldsWrite(line, m_followed));
    if (!m_followed.Looking()) m_followed = FollowedWrite{};
}

// The command's last write of one register taken on its image, which nothing
// since has answered: on a line that has echoed since the link opened, the
// frame its exchange took may have been its echo, with the drive's refusal
// still to come. One read of its register, sent at once, tells: the refusal
// comes ahead of the read's reply (the drive answers in order), and the value
// read tells whether the drive took it. A refusal of a drive that holds the
// value is a frame nobody asked for; a drive that sent none and does not hold
// it did not take the write. A line that never echoed sends nothing more:
// the frame was the reply.
void CommandWrites::ConcludeFollowed(JudgedLine& line) {
    if (!m_followed.Looking() || !line.EverEchoed()) return;
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(line, m_followed, read, true);
    if (m_followed.answer == WriteAnswer::Refused) {
        JudgeRefusal(line, verdict == ReadBackVerdict::Held);
    } else if (verdict == ReadBackVerdict::NotHeld) {
        KeepRefusal(line, 0);
    }
    m_followed = FollowedWrite{};
}

// A refusal frame found behind the followed write: a drive that `holds` the
// value took the write, and the frame is one nobody asked for; else it is
// the write's refusal.
void CommandWrites::JudgeRefusal(JudgedLine& line, bool holds) {
    if (holds) {
        line.NoteUnrequestedFrame();
    } else {
        KeepRefusal(line, m_followed.frame[2]);
    }
}

void CommandWrites::KeepRefusal(JudgedLine& line, uint8_t exceptionCode) {
    line.EchoFoundBehind();
    const uint8_t* image = m_followed.image;
    m_refusal = Refusal{image[0], static_cast<uint16_t>(image[2] << 8 | image[3]),
                        static_cast<uint16_t>(image[4] << 8 | image[5]), exceptionCode};
}

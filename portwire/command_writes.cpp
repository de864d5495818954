#include "portwire/command_writes.h"

#include "portwire/serial.h"

CommandWrites::CommandWrites(CSerial& line) : m_line(&line) {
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

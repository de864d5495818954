// Another thread's read watch on a link, open from its one read until the
// object goes: a background reader in the middle of its reads, as an
// auto-refresh pass is for the whole pass. Its read (three registers from
// 0x0000 of station 1) stays unproved meanwhile.
#pragma once

#include <cstdint>
#include <future>
#include <thread>

#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"

class WatchElsewhere {
public:
    explicit WatchElsewhere(CSerial& link)
        : m_thread([this, &link] {
              link.BeginReadWatch();
              uint8_t request[8];
              BuildReadRegistersFrame(1, 0x0000, 3, request);
              uint8_t reply[11];
              link.CommandSend(request, sizeof request, reply, sizeof reply);
              m_read.set_value();
              m_end.get_future().wait();
              link.CloseReadWatch();
          }) {
        m_read.get_future().wait();
    }
    ~WatchElsewhere() {
        m_end.set_value();
        m_thread.join();
    }
    WatchElsewhere(const WatchElsewhere&) = delete;
    WatchElsewhere& operator=(const WatchElsewhere&) = delete;

private:
    std::promise<void> m_read;
    std::promise<void> m_end;
    std::thread m_thread;
};

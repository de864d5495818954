// A transport holder that counts its paced sends, for the tests of which
// exchanges a program paces (CTransportHolder::SendPaced).
#pragma once

#include <cstdint>

#include "shared/link/transport_holder.h"

class PacedSendCounter : public CTransportHolder {
public:
    using CTransportHolder::SendPaced;
    int SendPaced(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                  ExchangeResult& result) override {
        ++pacedSends;
        return CTransportHolder::SendPaced(request, requestLength, reply, expectedLength, result);
    }

    int pacedSends = 0;
};

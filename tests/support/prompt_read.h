// A link's read of one register range timed as a prompt reply (see
// prompt_reply.h), for fixtures that count the frames of a write of one
// register.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/prompt_reply.h"

// Reads `count` registers from `reg` of `station` until the link has timed
// one reply within LineEvidence::kTellableReplyNs.
inline testing::AssertionResult TimeAPromptRead(CTransportHolder& link, uint8_t station, uint16_t reg,
                                                uint16_t count = 1) {
    uint8_t request[8];
    BuildReadRegistersFrame(station, reg, count, request);
    return TimeAPromptReply([&] {
        uint8_t reply[5 + 2 * 125];
        const auto length = static_cast<uint32_t>(5 + 2 * count);
        return link.CommandSend(request, sizeof request, reply, length) == ErrTypeReply;
    });
}

// The facts of a transfer as the value-form and text tests give them.
#pragma once

#include "q730/link/transfer_types.h"

inline q730::TransferContext Context(float firmware, int variant = 0, int p0102 = 600, int highFrequency = 0) {
    return {.variant = variant, .firmware = firmware, .p0102 = p0102, .highFrequency = highFrequency};
}

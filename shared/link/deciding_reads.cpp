/*
 * Builds the message of a refused or part-way write and recognises a refusal by comparing whole
 * texts, so a refusal worded anywhere but in RefusedWriteText goes unnoticed.
 */
#include "shared/link/deciding_reads.h"

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"

namespace {

std::string WithTalker(std::string text, bool talkerHeard) {
    if (talkerHeard) text += "\n" + LoadString(kStrTalkerDuringReads);
    return text;
}

}  // namespace

std::string RefusedWriteText(bool talkerHeard) {
    return WithTalker(LoadString(kStrWriteUnproven), talkerHeard);
}

bool IsRefusedWriteText(const std::string& text) {
    return text == RefusedWriteText(false) || text == RefusedWriteText(true);
}

std::string StoppedWriteText(const std::string& error, std::span<const std::string> wentOut) {
    if (wentOut.empty() || !IsRefusedWriteText(error)) return error;
    // The talker's sentence is part of the refusal's text, which is replaced here, so it has to be
    // added again after the codes.
    return WithTalker(FillText(LoadString(kStrWriteStoppedPartWay), {JoinCodes(wentOut, CodeList::WentOut)}),
                      error == RefusedWriteText(true));
}

// What a write did not write: the one rule by which the programs name the
// project's parameters that a write left out, and how a list of parameter
// codes is joined for a message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One group of a write, as the list of what was not written counts it.
struct GroupWriteAccount {
    // The codes ("05-03") of the project's entries of the group, by entry position.
    std::span<const std::string> codes;
    // The entry positions that the command writes to some drive: at any of
    // the drive's versions, and whatever the drive answers to a step that
    // asks it first. An entry the command never writes is not among them.
    std::span<const int> writable;
    // The entry positions that this write sent.
    std::span<const int> sent;
};

// Appends to `named` the code of every writable entry of the group that was
// not sent, in entry order, each once: a code that `named` holds already, or
// that `namedElsewhere` holds (another message of the same write names it),
// is not repeated. Called for the groups in project order, `named` is in
// project order too.
void NoteUnwritten(const GroupWriteAccount& group, std::span<const std::string> namedElsewhere,
                   std::vector<std::string>& named);

// A whole group in such a list: "05-XX" for group 5.
std::string WholeGroupCode(int group);

// The lists of codes that messages name, each with its one place of a line
// break: the frequencies a group's page left unwritten break after the
// eleventh code, those the Write command left unwritten, and what a write
// had sent when it stopped, after the seventeenth; the other lists not.
enum class CodeList : uint8_t { OneLine, PageFrequencies, WriteFrequencies, WentOut };

// The codes joined with ",", and with a line break after the list's count of
// codes and its comma when more codes follow. The break is the platform's
// "\n": a "\r" before it would show as a line of its own.
std::string JoinCodes(std::span<const std::string> codes, CodeList list = CodeList::OneLine);

// How long a test's link waits for the simulated drive's reply. A test that
// expects replies waits long, so that a busy machine (CI on two cores) never
// fails it: a drive that answers ends the wait at once. A test that makes the
// drive stay silent (or leave a reply unfinished) waits briefly, as each such
// exchange costs the whole wait.
#pragma once

inline constexpr int kReplyPatienceMs = 5000;
inline constexpr int kSilentDriveTimeoutMs = 150;
// The programs' own reply time-out, for tests that wait it out as a user's
// command does.
inline constexpr int kProgramsTimeoutMs = 1000;

// Makes `link` wait briefly for the replies that faults injected into the
// simulated drive `sim` withhold or cut short, and patiently for every other:
// the drive tells before each reply whether the next one will come. A test that spoils a
// reply in the middle of a command so never fails on the replies before it
// when the machine is busy (the drive's thread may wait longer than the brief
// wait for its turn). Until the drive's next reply, a request it leaves
// unanswered keeps the wait the last reply set.
template <class Drive, class Link>
void WaitBrieflyOnlyForFaults(Drive& sim, Link& link) {
    sim.SetNextReplyWatch([&link](bool withheld) {
        link.SetReplyTimeout(withheld ? kSilentDriveTimeoutMs : kReplyPatienceMs);
    });
}

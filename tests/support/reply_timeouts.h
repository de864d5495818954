// How long a test's link waits for the simulated drive's reply. A test that
// expects replies waits long, so that a busy machine (CI on two cores) never
// fails it: a drive that answers ends the wait at once. A test that makes the
// drive stay silent (or leave a reply unfinished) waits briefly, as each such
// exchange costs the whole wait.
#pragma once

inline constexpr int kReplyPatienceMs = 5000;
inline constexpr int kSilentDriveTimeoutMs = 150;

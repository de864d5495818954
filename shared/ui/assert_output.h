// The toolkit's own checks in a shipped program: a failed one is written to
// the error output as one line, never shown to the user in the toolkit's
// debug box (whose Stop button ends the program).
#pragma once

// Sends failed checks to stderr as "<program>: wx check failed: file(line) in
// function(): condition: message". The program name must outlive the program.
void SendWxChecksToErrorOutput(const char* program);

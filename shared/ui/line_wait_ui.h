// The window thread waiting on the line. The programs' commands exchange on
// the window thread; while one waits for the drive, the windows are painted,
// laid out and answered, and timers fire, in slices, while keys and clicks
// wait in their queues, so that no second command starts and nothing edits
// the project under the command.
#pragma once

class wxCloseEvent;
class wxTopLevelWindow;

// Handles the window system's events other than input, once: paint, layout,
// the window manager's requests, timers and queued calls. Nothing when the
// thread is inside such a pass already.
void RepaintWithoutInput();

// Makes every wait of the calling thread (the window thread) on the line
// hand the windows their events between slices.
void KeepWindowsDuringLineWaits();

// A close asked while the window thread waits on the line in the middle of a
// command comes once the command has ended: the command still uses the
// window and what it shows. True when the close was put off (and vetoed).
bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event);

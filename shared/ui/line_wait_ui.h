// The window thread waiting on the line. The programs' commands exchange on
// the window thread; while one waits for the drive, the windows are painted,
// laid out and answered, and timers fire, in slices, so that no second
// command starts and nothing edits the project under the command. Calls
// queued meanwhile (CallAfter, events posted by other threads) run after the
// wait, not inside it.
//
// What the user presses while a command waits (keys, clicks, the wheel,
// touches) is dropped, in every window: it never reaches a message, a
// question or a command that comes after the wait. No handler runs inside the
// wait on the user's behalf either: the windows are covered meanwhile (but a
// window that only tells the wait), as a modal dialog covers those under it,
// so a click pressed before the wait and let go during it ends without
// clicking, and a screen reader's actions and focus requests are refused; a
// menu or tool command is refused whatever sent it (a menu item acted on
// through a screen reader comes by no window). The windows keep their look
// meanwhile: nothing of them is restyled or painted again for the cover. The
// dropping
// lasts until the loop that runs after the wait (the main loop, or that of a
// question the command asks) turns once: the input sent before then is
// dropped, and then the windows take input again, so a question asked in the
// middle of a command takes the answer given once it is shown.
#pragma once

class wxCloseEvent;
class wxTopLevelWindow;

// Handles the window system's events other than input, once: paint, layout,
// the window manager's requests and timers. Nothing when the thread is inside
// such a pass already. Input made meanwhile is dropped, and the windows stay
// covered until the dropping ends (see above).
void RepaintWithoutInput();

// A window that tells the user about the wait itself (the progress window of
// a transfer): it is not covered, and changes as the command goes on, so that
// it shows which step is under way and how far it has come. It must offer
// nothing to act on: the input made meanwhile is dropped with the rest and a
// press begun before the wait ends without a click, but a screen reader's
// action on it is not refused for the wait (only where the pointer's would
// be: under a modal window that holds the input).
void KeepLiveDuringLineWaits(wxTopLevelWindow& window);

// Makes every wait of the calling thread (the window thread) on the line
// hand the windows their events between slices, and as soon as any come (the
// window system's, another thread's work for the window thread, a timer
// falling due), and asks the scheduler for short slices for the thread, so
// that it runs soon after each wait on a busy machine.
void KeepWindowsDuringLineWaits();

// A close asked while the window thread waits on the line in the middle of a
// command comes once the command has ended: the command still uses the
// window and what it shows. True when the close was put off (and vetoed).
// Each window is closed once, however often the close was asked. A window
// that a modal dialog keeps from the user (the main window under a dialog
// whose command waits) gets no close event from the toolkit; a close asked of
// it during the command comes once no dialog is up any more, that is after the
// user has closed the dialog.
bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event);

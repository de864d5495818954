// A frame of a window under way, for the programs' GUI tests: from its start
// until its painting GDK holds back the events it reads from the X server, as
// it does for each frame. A test begins one during a command's wait to hold
// the input it sends there in the program's queue until after the wait.
#pragma once

#include <wx/toplevel.h>

#include <functional>

class FrameUnderWay {
public:
    FrameUnderWay() = default;
    FrameUnderWay(const FrameUnderWay&) = delete;
    FrameUnderWay& operator=(const FrameUnderWay&) = delete;
    ~FrameUnderWay();
    // Starts a frame of the window: GDK holds back the events it reads from
    // now on. The frame ends at the first turn of a loop (at most every
    // millisecond) at which `over` holds, after what the loop runs first; or
    // when this goes. False when the window has no frame clock.
    bool Begin(wxTopLevelWindow& window, std::function<bool()> over);
    bool Ended() const { return m_ended; }

private:
    static int EndWhenOver(void* self);
    void End();

    void* m_clock = nullptr;  // the window's GdkFrameClock, a reference held
    unsigned m_source = 0;
    std::function<bool()> m_over;
    bool m_ended = false;
};

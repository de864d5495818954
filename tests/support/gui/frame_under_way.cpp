#include "support/gui/frame_under_way.h"

#include <gtk/gtk.h>

#include <utility>

FrameUnderWay::~FrameUnderWay() {
    if (m_source) g_source_remove(m_source);
    End();
}

bool FrameUnderWay::Begin(wxTopLevelWindow& window, std::function<bool()> over) {
    if (m_clock) return false;
    GtkWidget* widget = window.GetHandle();
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    GdkFrameClock* clock = own ? gdk_window_get_frame_clock(own) : nullptr;
    if (!clock) return false;
    m_clock = g_object_ref(clock);
    m_over = std::move(over);
    // What the frame clock emits at a frame's start: GDK's queue is flushed
    // and the events read afterwards are held back until the frame ends. GDK
    // answers it by asking the clock for the frame's end, which lets the
    // events go at the clock's next paint, however soon; a second hold keeps
    // them back until End lets it go.
    g_signal_emit_by_name(clock, "flush-events");
    g_signal_emit_by_name(clock, "flush-events");
    // Just below the priority of what runs first in a loop after a wait.
    m_source = g_timeout_add_full(G_PRIORITY_HIGH + 1, 1, &FrameUnderWay::EndWhenOver, this, nullptr);
    return true;
}

int FrameUnderWay::EndWhenOver(void* self) {
    auto* frame = static_cast<FrameUnderWay*>(self);
    if (!frame->m_over()) return G_SOURCE_CONTINUE;
    frame->m_source = 0;
    frame->End();
    return G_SOURCE_REMOVE;
}

void FrameUnderWay::End() {
    if (!m_clock || m_ended) return;
    m_ended = true;
    g_signal_emit_by_name(m_clock, "resume-events");
    g_object_unref(m_clock);
    m_clock = nullptr;
}

// What the Q730's live drive windows share: a link of their own on the
// program's session, the live context, and the shared live window pieces
// (shared/monitor/ui/live_window.h): station choice, Enter kept from closing
// the window, and a window opened beside another.
#pragma once

#include "q730/monitor/live_link.h"
#include "q730/monitor/ui/live_context.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/live_window.h"

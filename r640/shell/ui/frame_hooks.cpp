#include "r640/shell/ui/frame_hooks.h"

namespace r640 {

// The one place where the windows of the other parts join the frame; a slot
// left empty keeps its command grey.
FrameHooks MakeFrameHooks() {
    FrameHooks hooks;
    return hooks;
}

}  // namespace r640

#include "r640/shell/ui/frame_hooks.h"

#include "r640/shell/ui/model_select_dlg.h"

namespace r640 {

// The one place where the windows of the other parts join the frame; a slot
// left empty keeps its command grey.
FrameHooks MakeFrameHooks() {
    FrameHooks hooks;
    hooks.selectModel = SelectModel;
    return hooks;
}

}  // namespace r640

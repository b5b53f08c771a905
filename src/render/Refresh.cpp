// Refresh: the canvas reaches the screen at once, painted before this returns.
#include "render/Render.h"

void RefreshCrt(GameState& g) {
    if (g.P.shell) g.P.shell->RefreshCanvas();
    g.Crt.Dirty = false;
}

uint32_t CanvasHeldFor(DeviceState& g) {
    return g.P.shell ? g.P.shell->CanvasHeldFor() : 0;
}

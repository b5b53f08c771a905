// Refresh: the canvas reaches the screen at once, painted before this returns.
#include "render/Render.h"

void RefreshCrt(DeviceState& devices, SurfaceState& s) {
    if (devices.P.shell) devices.P.shell->RefreshCanvas();
    s.Crt.Dirty = false;
}

uint32_t CanvasHeldFor(DeviceState& g) {
    return g.P.shell ? g.P.shell->CanvasHeldFor() : 0;
}

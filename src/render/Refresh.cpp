// Placeholder until this routine is built.
#include "render/Render.h"

void RefreshCrt(GameState& g) {
    if (g.P.shell) g.P.shell->RefreshCanvas();
    g.Crt.Dirty = false;
}

#include "render/WindowPictures.h"

void LoadWindowPictures(SurfaceState& g) {
    // The canvas has a black background and prints in light blue.
    g.Crt.ForeColor = kLightBlue;
    g.Chr.SetPicture(g.Resources.Load("Chr"));
    g.MyShotPic.SetPicture(g.Resources.Load("MyShotPic"));
    g.EneShotPic.SetPicture(g.Resources.Load("EneShotPic"));
    g.BomPic.SetPicture(g.Resources.Load("BomPic"));
    g.BomPic64.SetPicture(g.Resources.Load("BomPic64"));
    g.LogoPic.SetPicture(g.Resources.Load("LogoPic"));
}

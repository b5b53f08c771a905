// The canvas shown by the X server itself, on the xcb platform: each frame's pixels go once into a
// pixmap on the server through shared memory, and one XRender composite with a scaling transform
// and the "nearest" filter enlarges them into a native child window. Our process does the same
// work at every factor; the enlarging is the server's (on a desktop with glamor, the GPU's).
// Where there is no X server with RENDER and MIT-SHM (the offscreen platform, Wayland), or where
// QT_XCB_NO_MITSHM keeps Qt off the shared memory, there is no such view and the painter shows
// the canvas.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/qt/ShowPacer.h"
#include "core/Surface.h"

class XcbCanvas : public QWidget {
public:
    // The view over `parent` for pictures of width x height, or nullptr where the X server cannot
    // show them this way.
    static XcbCanvas* Create(QWidget* parent, int width, int height);
    ~XcbCanvas() override;

    // Puts the surface's pixels on the server and shows them enlarged to the view's size (before
    // the view's window exists, at its first exposure); a picture sooner than the screen's next
    // refresh goes at that refresh, unless another comes first. From the first picture put there on, the
    // surface draws into the memory the server reads, its next drawing waiting until the server
    // has read this picture. False when they cannot be shown this way (a picture of another size,
    // a failed set-up, a broken connection): the caller paints them itself from then on.
    // Unpaced, the picture goes at once whenever it comes (its caller paces the pictures itself).
    bool Show(Surface& crt, bool paced = true);

    // False once the view has found it cannot show pictures (it hides itself then).
    bool Working() const;
    // How long a picture shown now would be held for the screen's refresh, in nanoseconds (0: it
    // would go at once).
    int64_t WouldHold() const;

    // Nothing of Qt's paints here: the server draws the window.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // An expose or a resize shows the last picture again, from the server's pixmap.
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Server;
    XcbCanvas(QWidget* parent, std::shared_ptr<Server> server);
    // The server's side is set up for the view's window as it is now.
    bool Ready();
    void Fail();
    // The last shown picture into the server's pixmap, enlarged into the window.
    void Upload();
    // The pixmap enlarged over the whole window.
    void Enlarge();
    // The pictures paced by the refresh of the screen the game's window is on.
    void FollowScreen();

    // Shared with the canvas's wait before drawing, which outlives the view when the game's window
    // goes first.
    std::shared_ptr<Server> server_;
    Surface* crt_ = nullptr;   // the picture last shown
    Surface* lent_ = nullptr;  // the surface drawing in the segment
    bool pending_ = false;     // shown, and not yet put on the server
    ShowPacer pacer_;
    QElapsedTimer clock_;
    QTimer held_;  // the next refresh, while a picture waits for it
};

// MainForm, the game's one window: the menu bar and the visible canvas Crt. Key events feed the
// key-state table; menu clicks and the close box are only noted here and are carried out by the
// next servicing of the event queue, so game code never runs inside the toolkit's event handlers.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/qt/Controls.h"
#include "core/Surface.h"
#include "platform/KeyState.h"
#include "platform/Menu.h"

class QAction;
class XcbCanvas;
class XcbKeyRepeats;

// The visible canvas: the 320 x 480 drawing area enlarged by a whole factor, every game pixel an
// exact N x N block, inside a 2-pixel sunken border; in fullscreen, the largest whole factor that
// fits, centred on black, with no border. On an X server the server enlarges the picture (see
// XcbCanvas), in a window of its own over the drawing area; elsewhere, and while the pause sign is
// up, the painter draws the canvas surface's own rows as they are kept, converting nothing and
// copying nothing first.
class CrtView : public QWidget {
public:
    explicit CrtView(QWidget* parent);
    // Shows the surface's current pixels: `now` paints them before returning; otherwise they are
    // painted at this servicing of events (pictures drawn over before then are never shown). Where
    // the X server shows the canvas, the surface is drawn in the memory it reads from (see XcbCanvas).
    // Unpaced, the server's view shows it at once even sooner than a refresh after the last (the
    // caller paces the pictures itself: smooth motion).
    void Show(Surface& crt, bool now, bool paced = true);
    // How long, in whole milliseconds, a picture shown now would wait for the screen's refresh.
    uint32_t HoldsPictureFor() const;
    void SetScale(int factor);
    int Scale() const { return scale_; }
    void SetFullScreen(bool on);
    void SetPaused(bool paused);
    // Where the drawing area lands in the widget, and at what factor.
    QRect CanvasRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintBorder(QPainter& p);
    void PaintPauseSign(QPainter& p, const QRect& canvas);
    // Whether the server's view shows the picture now, and the view put over the drawing area
    // (or hidden) to match.
    bool ServerShows() const;
    void PlaceServerView();

    Surface* crt_ = nullptr;
    XcbCanvas* server_ = nullptr;  // none where the painter alone shows the canvas
    int scale_ = 1;
    bool fullScreen_ = false;
    bool paused_ = false;
};

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MainForm(KeyStateTable& keys);
    ~MainForm() override;

    CrtView* Crt() const { return crt_; }
    // The window's display: the client area fits the canvas at `factor` plus the menu bar, or at the
    // largest factor below it whose window, frame and all, fits the screen's free area when that one
    // does not (1 at the least). The factor shown is returned; the window is kept wholly on the screen.
    int SetScale(int factor);
    // The largest factor up to `asked` whose window fits the screen's free area.
    int FittingScale(int asked) const;
    // Fullscreen hides the menu bar; leaving it brings back the window's factor and position.
    void SetFullScreen(bool on);
    // Presses of the pause key (P unless the player chose another) since the last call; the pause
    // key is the window's, not the game's.
    int TakePauseKeys() { return std::exchange(pauseKeys_, 0); }
    // Whether the window lost the focus since the last call.
    bool TakeFocusLoss() { return std::exchange(focusLost_, false); }
    // A menu or submenu of the window is open, or the menu bar has the keyboard.
    bool MenuOpen() const;
    QAction* Action(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    // Every menu caption again in the language now in use.
    void RetranslateMenus();
    // The keys the player chose for each action (the defaults until told otherwise).
    void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
    const Bindings& CurrentBindings() const { return bindings_; }
    // Menu commands chosen since the last call, in order.
    std::vector<MenuItem> TakeClicks();
    bool CloseRequested() const { return closeRequested_; }
    // Centres the window on its screen's free area unless it is minimised or maximised.
    void CentreOnScreen();
    // Moves the window, frame and all, inside its screen's free area where it reaches past an edge.
    void KeepOnScreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void BuildMenus();
    // The factor fitted and given to the canvas and the window, wherever the window stands.
    int ApplyScale(int factor);
    // What the window's frame adds to its size: the window system's own once it is shown, the
    // usual title bar and edges before.
    QSize FrameAllowance() const;
    QRect FreeArea() const;
    // A first press the window takes for itself or for the game: its repeats are not wanted.
    void NoteTaken(const QKeyEvent& event);
    // The keyboard went to a menu, a dialog or another window: the releases go there too, so every
    // key held is let go now. Back here, the keys still held from before are held again (read from
    // the server), so nothing sticks and nothing starts by itself.
    void LetGoOfKeys();
    void TakeBackKeys();

    KeyStateTable& keys_;
    CrtView* crt_ = nullptr;
    std::array<QAction*, static_cast<std::size_t>(MenuItem::Count)> actions_{};
    std::vector<MenuItem> clicks_;
    bool closeRequested_ = false;
    int pauseKeys_ = 0;
    bool focusLost_ = false;
    QRect normalArea_;                        // the client area before fullscreen
    QPoint windowPos_;                        // and the window's place, frame and all
    std::unique_ptr<XcbKeyRepeats> repeats_;  // on an X server only
    struct HeldKey {
        uint32_t Code;  // the native key code
        int Vk;
    };
    Bindings bindings_ = Bindings::Defaults();
    std::vector<HeldKey> held_;      // the game's keys held by presses the window took
    std::vector<HeldKey> heldAway_;  // those held when the keyboard went elsewhere
};

// The Windows virtual-key code of a Qt key, or 0 for keys the game has no code for.
int VirtualKeyOf(int qtKey);
// The game's virtual key for a key of the window under these bindings: the bound action's, or the
// key's own code when no action uses that code (F, which speeds up a replay); 0 for none.
int GameKeyOf(const Bindings& bindings, int qtKey);

// MainForm, the game's one window: the menu bar and the visible canvas Crt. Key events feed the
// key-state table; menu clicks and the close box are only noted here and are carried out by the
// next servicing of the event queue, so game code never runs inside the toolkit's event handlers.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <array>
#include <chrono>
#include <vector>

#include "core/Surface.h"
#include "platform/KeyState.h"
#include "platform/Menu.h"

class QAction;

// The visible canvas: a 320 x 480 drawing area inside a 2-pixel sunken border.
class CrtView : public QWidget {
public:
    explicit CrtView(QWidget* parent);
    // Takes the surface's current pixels; `now` paints them before returning. The screen gets at
    // most one picture a display refresh: one that comes sooner is shown when that time is up, at
    // the next servicing of events, so the last picture always reaches the screen.
    void Show(const Surface& crt, bool now);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Take(const Surface& crt);

    QImage picture_;
    std::chrono::steady_clock::time_point lastShown_{};
    const Surface* waiting_ = nullptr;  // a picture held back until the display refresh is up
};

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MainForm(KeyStateTable& keys);

    CrtView* Crt() const { return crt_; }
    QAction* Action(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    // Menu commands chosen since the last call, in order.
    std::vector<MenuItem> TakeClicks();
    bool CloseRequested() const { return closeRequested_; }
    // Centres the window on its screen unless it is minimised or maximised.
    void CentreOnScreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();

    KeyStateTable& keys_;
    CrtView* crt_ = nullptr;
    std::array<QAction*, static_cast<std::size_t>(MenuItem::Count)> actions_{};
    std::vector<MenuItem> clicks_;
    bool closeRequested_ = false;
};

// The Windows virtual-key code of a Qt key, or 0 for keys the game has no code for.
int VirtualKeyOf(int qtKey);

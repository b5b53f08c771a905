#include "app/qt/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kBorder = 2;
constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 480;
}  // namespace

// The picture is kept in the window system's own pixel format, so showing it is a plain copy: an image
// in another format would be converted on every refresh, on a pool of threads, many times a second.
CrtView::CrtView(QWidget* parent) : QWidget(parent), picture_(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32) {
    picture_.fill(Qt::black);
    setFixedSize(kCanvasWidth + 2 * kBorder, kCanvasHeight + 2 * kBorder);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CrtView::Show(const Surface& crt, bool now) {
    using namespace std::chrono;
    constexpr auto kDisplayRefresh = milliseconds(15);
    const auto since = steady_clock::now() - lastShown_;
    if (since < kDisplayRefresh) {
        if (!waiting_)
            QTimer::singleShot(duration_cast<milliseconds>(kDisplayRefresh - since) + milliseconds(1), this, [this] {
                if (waiting_) Show(*waiting_, false);
            });
        waiting_ = &crt;
        return;
    }
    waiting_ = nullptr;
    lastShown_ = steady_clock::now();
    Take(crt);
    if (now)
        repaint();
    else
        update();
}

void CrtView::Take(const Surface& crt) {
    // 0x00BBGGRR becomes 0xFFRRGGBB: red and blue change places.
    const int w = std::min(crt.InnerWidth(), kCanvasWidth);
    const int h = std::min(crt.InnerHeight(), kCanvasHeight);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture_.scanLine(y));
        const Color* row = crt.Row(y);
        for (int x = 0; x < w; ++x) {
            const Color c = row[x];
            line[x] = 0xFF000000u | (c & 0x00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
        }
    }
}

void CrtView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    // The classic sunken edge: shadow above and left, light below and right, two lines deep.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(QColor(212, 208, 200));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    p.drawImage(kBorder, kBorder, picture_);
}

MainForm::MainForm(KeyStateTable& keys) : keys_(keys) {
    setWindowTitle(QString::fromUtf8("ＱＵＩＬＭＡＲＥ　Ｖｅｒｓｉｏｎ１．０"));
    BuildMenus();
    crt_ = new CrtView(this);
    setCentralWidget(crt_);
    setFocusPolicy(Qt::StrongFocus);
    // The client area holds the 324 x 484 canvas below the menu bar, whatever the frame is.
    const QSize client(crt_->width(), crt_->height() + menuBar()->sizeHint().height());
    setFixedSize(client);
}

void MainForm::BuildMenus() {
    QMenu* menu = nullptr;
    for (const MenuItemInfo& info : MenuItems()) {
        const QString caption = QString::fromUtf8(info.Caption.data(), static_cast<int>(info.Caption.size()));
        QAction* action = nullptr;
        if (info.TopLevel) {
            menu = menuBar()->addMenu(caption);
            action = menu->menuAction();
        } else if (info.Caption == "-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(caption);
            action->setCheckable(info.Checkable);
            action->setChecked(info.InitiallyChecked);
            const MenuItem item = info.Item;
            connect(action, &QAction::triggered, this, [this, action, item] {
                // The toolkit has already flipped a checkable item's mark; the command's own
                // handler decides the mark, so undo the flip.
                if (action->isCheckable()) action->setChecked(!action->isChecked());
                clicks_.push_back(item);
            });
        }
        action->setObjectName(QString::fromUtf8(info.Name.data(), static_cast<int>(info.Name.size())));
        action->setEnabled(info.InitiallyEnabled);
        actions_[static_cast<std::size_t>(info.Item)] = action;
    }
}

std::vector<MenuItem> MainForm::TakeClicks() {
    return std::exchange(clicks_, {});
}

void MainForm::CentreOnScreen() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* s = screen();
    if (!s) return;
    const QRect screenRect = s->geometry();
    QSize outer = frameGeometry().size();
    if (outer.width() <= width() || outer.height() <= height())
        outer = size() + QSize(6, 24 + 20 - menuBar()->sizeHint().height());  // before the frame is known
    // May be negative on a small screen; the window goes there all the same.
    move(screenRect.x() + (screenRect.width() - outer.width()) / 2,
         screenRect.y() + (screenRect.height() - outer.height()) / 2);
}

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            break;
    }
    // Letters and digits have the same codes as their capital ASCII characters.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    return 0;
}

void MainForm::keyPressEvent(QKeyEvent* event) {
    if (int vk = VirtualKeyOf(event->key())) {
        if (!event->isAutoRepeat()) keys_.KeyDown(vk);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainForm::keyReleaseEvent(QKeyEvent* event) {
    if (int vk = VirtualKeyOf(event->key())) {
        if (!event->isAutoRepeat()) keys_.KeyUp(vk);
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Form_Unload runs at the next servicing; the window stays until the program ends.
    event->ignore();
    closeRequested_ = true;
}

void MainForm::changeEvent(QEvent* event) {
    // Keys released while another window had the focus never reach us; forget them.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keys_.ReleaseAll();
    QMainWindow::changeEvent(event);
}

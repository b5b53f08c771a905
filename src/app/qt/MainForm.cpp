#include "app/qt/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegion>
#include <QScreen>
#include <QStyleOption>
#include <QWindow>
#include <algorithm>
#include <bitset>
#include <optional>

#include "app/qt/Language.h"
#include "app/qt/XcbCanvas.h"
#include "app/qt/XcbKeyRepeats.h"
#include "app/qt/XcbKeymap.h"

namespace {
constexpr int kBorder = 2;
constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 480;

// The surface's rows seen as the window system's own image: no copy, no conversion.
QImage CanvasImage(const Surface& crt) {
    return QImage(reinterpret_cast<const uchar*>(crt.Row(0)), crt.InnerWidth(), crt.InnerHeight(),
                  crt.InnerWidth() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
}

QSize BorderedSize(int factor) {
    return {kCanvasWidth * factor + 2 * kBorder, kCanvasHeight * factor + 2 * kBorder};
}

// The toolkit's Fusion style with one picture read more directly. The menu bar is wider than the
// window, so its extension button shows, with the style's arrows from the toolkit's own PNG files.
// Read the usual way, the first of them has every image format plugin loaded (and the libraries
// behind them) just to be asked whether it reads PNG: milliseconds of the window's making, and
// memory kept for the whole run, for nothing the game shows. Read as PNG outright they are the same
// three pictures, and the button is drawn as before. Anything else is the style's own.
class WindowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // The style takes the mirrored arrows for right-to-left; those stay its own.
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        if (which == SP_ToolBarHorizontalExtensionButton && !rtl) {
            if (extension_.isNull()) extension_ = ExtensionArrows();
            if (!extension_.isNull()) return extension_;
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // Empty when the toolkit keeps other pictures than these.
    static QIcon ExtensionArrows() {
        QIcon icon;
        for (int size : {8, 16, 32}) {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.isNull()) return {};
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }

    mutable QIcon extension_;
};

// The application's style becomes the window's before the menu bar is made, where it is Fusion
// (the toolkit's choice here; a style the player chose elsewhere is left alone).
void UseWindowStyle() {
    QStyle* style = QApplication::style();
    if (!style || dynamic_cast<WindowStyle*>(style) || style->name() != QLatin1String("fusion")) return;
    QApplication::setStyle(new WindowStyle(QStringLiteral("fusion")));
}

// The captions are Japanese, and a Japanese desktop draws a whole menu in one UI font, its Latin
// letters too. So does IPA P Gothic here, in the bar and in every menu (the bar's extension menu
// and the editors' menus among them): the bar's first picture then needs that one font found and
// loaded, where the toolkit's own choice is a Latin font first and then a search through every
// font for one with the Japanese letters (about 4 ms of the window's making, and the Latin font's
// memory). Where it is not installed, the toolkit's choice stands.
void UseMenuFont() {
    for (const char* kind : {"QMenuBar", "QMenu"}) {
        QFont font = QApplication::font(kind);
        if (font.families().value(0) == QLatin1String("IPAPGothic")) continue;
        font.setFamilies({QStringLiteral("IPAPGothic"), font.family()});
        QApplication::setFont(font, kind);
    }
}
}  // namespace

CrtView::CrtView(QWidget* parent) : QWidget(parent) {
    setFixedSize(BorderedSize(1));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    server_ = XcbCanvas::Create(this, kCanvasWidth, kCanvasHeight);
    PlaceServerView();
}

bool CrtView::ServerShows() const {
    return server_ && server_->Working() && !paused_;
}

void CrtView::PlaceServerView() {
    if (!server_) return;
    server_->setGeometry(CanvasRect());
    server_->setVisible(ServerShows());
}

void CrtView::Show(Surface& crt, bool now, bool paced) {
    crt_ = crt.InnerWidth() > 0 && crt.InnerHeight() > 0 ? &crt : nullptr;
    // The server's view shows the picture at once, whether it was asked for now or for this
    // servicing: nothing is drawn over it in between.
    if (crt_ && ServerShows() && server_->Show(*crt_, paced)) return;
    PlaceServerView();  // a view that has just failed goes, and the painter takes over
    if (now)
        repaint();
    else
        update();
}

uint32_t CrtView::HoldsPictureFor() const {
    return ServerShows() ? static_cast<uint32_t>(server_->WouldHold() / 1000000) : 0;
}

void CrtView::SetScale(int factor) {
    scale_ = factor;
    if (!fullScreen_) setFixedSize(BorderedSize(factor));
    PlaceServerView();
    update();
}

void CrtView::SetFullScreen(bool on) {
    fullScreen_ = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(BorderedSize(scale_));
    }
    PlaceServerView();
    update();
}

// The pause sign is a still picture over the frozen one: the painter draws both.
void CrtView::SetPaused(bool paused) {
    paused_ = paused;
    PlaceServerView();
    // Whatever was shown while the sign was up goes to the server too.
    if (crt_ && ServerShows()) server_->Show(*crt_);
    update();
}

void CrtView::resizeEvent(QResizeEvent* event) {
    PlaceServerView();
    QWidget::resizeEvent(event);
}

QRect CrtView::CanvasRect() const {
    if (!fullScreen_) return {kBorder, kBorder, kCanvasWidth * scale_, kCanvasHeight * scale_};
    const int factor = std::max(1, std::min(width() / kCanvasWidth, height() / kCanvasHeight));
    const QSize size(kCanvasWidth * factor, kCanvasHeight * factor);
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void CrtView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect canvas = CanvasRect();
    if (fullScreen_) {
        for (const QRect& margin : QRegion(rect()).subtracted(canvas)) p.fillRect(margin, Qt::black);
    } else {
        PaintBorder(p);
    }
    // Without smooth scaling the painter repeats each pixel into its block, and on a screen of
    // two device pixels a point it does the same: the picture is never blurred.
    if (ServerShows())
        ;  // the server's view lies over the drawing area
    else if (crt_)
        p.drawImage(canvas, CanvasImage(*crt_));
    else
        p.fillRect(canvas, Qt::black);
    if (paused_) PaintPauseSign(p, canvas);
}

void CrtView::PaintBorder(QPainter& p) {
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
}

// A dark band across the middle of the frozen picture with the word in it; the rest of the
// picture stays as it was.
void CrtView::PaintPauseSign(QPainter& p, const QRect& canvas) {
    const int factor = canvas.width() / kCanvasWidth;
    const QRect band(canvas.left(), canvas.top() + (kCanvasHeight / 2 - 24) * factor, canvas.width(), 48 * factor);
    p.fillRect(band, QColor(0, 0, 0, 192));
    QFont font = p.font();
    font.setPixelSize(22 * factor);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, QString::fromUtf8("一時停止  PAUSE"));
}

MainForm::MainForm(KeyStateTable& keys) : keys_(keys) {
    UseWindowStyle();
    UseMenuFont();
    setWindowTitle(QString::fromUtf8("ＱＵＩＬＭＡＲＥ　Ｖｅｒｓｉｏｎ１．０"));
    BuildMenus();
    crt_ = new CrtView(this);
    setCentralWidget(crt_);
    setFocusPolicy(Qt::StrongFocus);
    SetScale(1);
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        repeats_ = std::make_unique<XcbKeyRepeats>(x11->connection(), *this);
}

MainForm::~MainForm() = default;

int MainForm::SetScale(int factor) {
    factor = ApplyScale(factor);
    if (!isFullScreen()) KeepOnScreen();
    return factor;
}

int MainForm::ApplyScale(int factor) {
    factor = FittingScale(factor);
    crt_->SetScale(factor);
    if (isFullScreen()) return factor;  // the window takes the factor when fullscreen ends
    // The client area holds the bordered canvas below the menu bar, whatever the frame is.
    const QSize canvas = BorderedSize(factor);
    setFixedSize(canvas.width(), canvas.height() + menuBar()->sizeHint().height());
    return factor;
}

QSize MainForm::FrameAllowance() const {
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() > 0 || frame.height() > 0 || isVisible()) return frame.expandedTo(QSize(0, 0));
    return {6, 24};
}

QRect MainForm::FreeArea() const {
    const QScreen* s = screen();
    return s ? s->availableGeometry() : QRect();
}

int MainForm::FittingScale(int asked) const {
    const QRect free = FreeArea();
    if (free.isEmpty()) return asked;
    const QSize frame = FrameAllowance();
    const int menu = menuBar()->sizeHint().height();
    int factor = asked;
    while (factor > 1) {
        const QSize canvas = BorderedSize(factor);
        if (canvas.width() + frame.width() <= free.width() && canvas.height() + menu + frame.height() <= free.height())
            break;
        --factor;
    }
    return factor;
}

void MainForm::KeepOnScreen() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect free = FreeArea();
    if (free.isEmpty()) return;
    const QSize outer = size() + FrameAllowance();
    const QPoint at = pos();  // the frame's corner
    // The left and top edges win where the window is larger than the screen: the menu bar stays
    // within reach.
    const int x = std::max(free.left(), std::min(at.x(), free.left() + free.width() - outer.width()));
    const int y = std::max(free.top(), std::min(at.y(), free.top() + free.height() - outer.height()));
    if (x != at.x() || y != at.y()) move(x, y);
}

void MainForm::SetFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on) {
        normalArea_ = geometry();
        windowPos_ = pos();
        menuBar()->hide();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        crt_->SetFullScreen(true);
        showFullScreen();
        // Without a window manager to honour the request, take the screen ourselves. The window
        // itself is given the screen's area: a widget's geometry set now would make the toolkit
        // forget that the window is fullscreen, and leaving it would then do nothing.
        if (QWindow* window = windowHandle(); window && screen()) window->setGeometry(screen()->geometry());
    } else {
        crt_->SetFullScreen(false);
        menuBar()->show();
        showNormal();
        ApplyScale(crt_->Scale());
        // And give the screen back: the window at its factor where it stood. The window itself is
        // told too, for the widget may not have heard of the screen-sized area yet (fullscreen
        // and back within one servicing) and would then take its old geometry for the current one.
        if (QWindow* window = windowHandle()) window->setGeometry(QRect(normalArea_.topLeft(), size()));
        move(windowPos_);
        KeepOnScreen();
    }
}

void MainForm::BuildMenus() {
    QMenu* top = nullptr;
    QMenu* submenu = nullptr;
    for (const MenuItemInfo& info : MenuItems()) {
        const QString caption = Caption("Menu", info.Caption);
        QMenu* menu = info.InSubmenu ? submenu : top;
        QAction* action = nullptr;
        if (info.TopLevel) {
            top = menuBar()->addMenu(caption);
            action = top->menuAction();
        } else if (info.Submenu) {
            submenu = top->addMenu(caption);
            action = submenu->menuAction();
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

bool MainForm::MenuOpen() const {
    // A menu closed with Escape leaves the bar with the keyboard, a menu title lit, until Escape
    // again (or a click) lets go: the menu is still there to choose from.
    if (QApplication::focusWidget() == menuBar()) return true;
    // A submenu's parent is its menu, a menu's the menu bar (or the bar's button for the menus
    // that do not fit), the bar's the window.
    for (const QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void MainForm::RetranslateMenus() {
    for (const MenuItemInfo& info : MenuItems())
        if (info.Caption != "-") Action(info.Item)->setText(Caption("Menu", info.Caption));
    SetScale(crt_->Scale());  // the bar's height may be another in the other language's font
}

std::vector<MenuItem> MainForm::TakeClicks() {
    return std::exchange(clicks_, {});
}

void MainForm::CentreOnScreen() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect free = FreeArea();
    if (free.isEmpty()) return;
    const QSize outer = size() + FrameAllowance();
    move(free.x() + (free.width() - outer.width()) / 2, free.y() + (free.height() - outer.height()) / 2);
    KeepOnScreen();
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
        case Qt::Key_Shift:  // either Shift: the slow key
            return 16;
        default:
            break;
    }
    // Letters and digits have the same codes as their capital ASCII characters.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    return 0;
}

int GameKeyOf(const Bindings& bindings, int qtKey) {
    if (const std::optional<GameAction> action = bindings.ActionOfKey(qtKey)) return ActionOf(*action).Vk;
    const int vk = VirtualKeyOf(qtKey);
    for (const ActionInfo& a : GameActions())
        if (a.Vk == vk) return 0;  // the action's code comes from its own key only
    return vk;
}

void MainForm::keyPressEvent(QKeyEvent* event) {
    // A press that an open menu (or the menu bar with the keyboard) did not take comes here too:
    // it is the menu's, not the game's or the window's.
    if (QApplication::activePopupWidget() || QApplication::focusWidget() == menuBar()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // The window's own keys, none of them one the game reads: the pause key (P by default) pauses,
    // the fullscreen key (F11 by default) and Alt+Enter switch fullscreen (as its menu item does, at
    // the next servicing).
    const int key = event->key();
    const std::optional<GameAction> action = bindings_.ActionOfKey(key);
    if (action == GameAction::Pause) {
        if (!event->isAutoRepeat()) ++pauseKeys_;
        NoteTaken(*event);
        event->accept();
        return;
    }
    if (action == GameAction::Fullscreen ||
        ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & Qt::AltModifier))) {
        if (!event->isAutoRepeat()) clicks_.push_back(MenuItem::FullScreen);
        NoteTaken(*event);
        event->accept();
        return;
    }
    if (int vk = GameKeyOf(bindings_, key)) {
        if (!event->isAutoRepeat()) {
            keys_.KeyDown(vk);
            std::erase_if(held_, [vk](const HeldKey& k) { return k.Vk == vk; });
            held_.push_back({event->nativeScanCode(), vk});
        }
        NoteTaken(*event);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainForm::NoteTaken(const QKeyEvent& event) {
    if (repeats_ && !event.isAutoRepeat()) repeats_->Taken(event.nativeScanCode());
}

void MainForm::keyReleaseEvent(QKeyEvent* event) {
    const std::optional<GameAction> action = bindings_.ActionOfKey(event->key());
    if (action == GameAction::Pause || action == GameAction::Fullscreen) {
        event->accept();
        return;
    }
    if (int vk = GameKeyOf(bindings_, event->key())) {
        if (!event->isAutoRepeat()) {
            keys_.KeyUp(vk);
            std::erase_if(held_, [vk](const HeldKey& k) { return k.Vk == vk; });
        }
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
    if (event->type() == QEvent::ActivationChange) {
        if (repeats_) repeats_->HaveKeyboard(isActiveWindow());
        // Play pauses: the player is looking elsewhere.
        if (!isActiveWindow()) {
            LetGoOfKeys();
            focusLost_ = true;
        }
    }
    QMainWindow::changeEvent(event);
}

// The window loses the focus to another window, to its menu bar and to every menu it opens.
void MainForm::focusOutEvent(QFocusEvent* event) {
    LetGoOfKeys();
    QMainWindow::focusOutEvent(event);
}

void MainForm::focusInEvent(QFocusEvent* event) {
    TakeBackKeys();
    QMainWindow::focusInEvent(event);
}

void MainForm::LetGoOfKeys() {
    keys_.ReleaseAll();
    heldAway_.insert(heldAway_.end(), held_.begin(), held_.end());
    held_.clear();
}

void MainForm::TakeBackKeys() {
    std::vector<HeldKey> away = std::exchange(heldAway_, {});
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::optional<std::bitset<256>> down = XcbKeysDown(x11 ? x11->connection() : nullptr);
    if (!down) return;  // no server to ask: a key still held counts again at its next press
    for (const HeldKey& key : away) {
        if (key.Code >= down->size() || !(*down)[key.Code]) continue;
        keys_.Hold(key.Vk);
        held_.push_back(key);
    }
}

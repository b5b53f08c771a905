// The main window: caption, menu bar, canvas placement and border, key events, and menu clicks and
// the close box carried out at the next servicing of the event queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <iostream>
#include <memory>

#include "app/qt/Language.h"
#include "app/qt/MainForm.h"
#include "app/qt/QtPlatform.h"
#include "editors/qt/EditorTestSupport.h"
#include "platform/VirtualClock.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

// A test game whose menu marks, shell and event servicing are the window's own.
struct WindowGame {
    TestGame t;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<QtMenuMarks> marks;
    std::unique_ptr<MenuSettings> settings;
    std::unique_ptr<QtShell> shell;
    std::unique_ptr<QtEventPump> events;
    uint64_t servicings = 0;
    WindowGame() {
        EnsureQtApp();
        form = std::make_unique<MainForm>(t.Keys);
        marks = std::make_unique<QtMenuMarks>(*form);
        shell = std::make_unique<QtShell>(*form, t.g(), t.Keys, true);
        events = std::make_unique<QtEventPump>(*form, t.g(), t.Keys, nullptr, servicings);
        settings = std::make_unique<MenuSettings>(*marks);
        t->P.menu = marks.get();
        t->P.settings = settings.get();
        t->P.shell = shell.get();
        t->P.events = events.get();
    }
};

TEST(MainForm, CaptionAndMenuBarAreTheGamesOwn) {
    WindowGame w;
    EXPECT_EQ(w.form->windowTitle().toStdString(), "ＱＵＩＬＭＡＲＥ　Ｖｅｒｓｉｏｎ１．０");

    // Walk the menu bar as shown and compare with the item table, in order.
    std::vector<std::string> shown;
    for (QAction* top : w.form->menuBar()->actions()) {
        shown.push_back("[" + top->text().toStdString() + "]");
        for (QAction* a : top->menu()->actions()) {
            shown.push_back(a->isSeparator() ? "-"
                            : a->menu()      ? ">" + a->text().toStdString()
                                             : a->text().toStdString());
            if (a->menu())
                for (QAction* in : a->menu()->actions())
                    shown.push_back(in->isSeparator() ? "  -" : "  " + in->text().toStdString());
        }
    }
    std::vector<std::string> want{"[ｹﾞｰﾑ]",
                                  "ﾀｲﾄﾙへ戻る",
                                  "-",
                                  "Quilmareの終了",
                                  "[OPTION]",
                                  "Wait",
                                  "無敵モード",
                                  "-",
                                  "効果音",
                                  "BGM",
                                  "-",
                                  "ジョイスティック使用可能",
                                  "[難易度]",
                                  "Easy",
                                  "Nomal",
                                  "Hard",
                                  "[DIGEST]",
                                  "NoDigestPlay",
                                  "Stage2",
                                  "Stage3",
                                  "ScoreAttack",
                                  "[Editor]",
                                  "出現エディタ",
                                  "敵データ",
                                  "敵移動データ",
                                  "[その他]",
                                  ">表示",
                                  "  1×",
                                  "  2×",
                                  "  3×",
                                  "  4×",
                                  "  -",
                                  "  フルスクリーン",
                                  "  なめらかな動き",
                                  ">リプレイ",
                                  "  直前のゲームを保存...",
                                  "  リプレイを見る...",
                                  "  リプレイを検証...",
                                  "操作の設定...",
                                  ">Language / 言語",
                                  "  日本語",
                                  "  English",
                                  "点滅を抑える",
                                  "ステージ背景",
                                  "遊び方"};
    EXPECT_EQ(shown, want);

    for (const MenuItemInfo& info : MenuItems()) {
        QAction* a = w.form->Action(info.Item);
        ASSERT_NE(a, nullptr) << info.Name;
        EXPECT_EQ(a->objectName().toStdString(), info.Name);
        EXPECT_EQ(w.marks->Checked(info.Item), info.InitiallyChecked) << info.Name;
        EXPECT_EQ(a->isCheckable(), info.Checkable) << info.Name;
        EXPECT_EQ(w.marks->Enabled(info.Item), info.Item != M::Invincible && info.Item != M::EditorMenu) << info.Name;
    }
}

// Where the bar is wider than its window, its extension button shows the arrows Fusion itself gives
// it, at every size, device pixel ratio and state the button may ask for, though the window reads
// them its own way.
TEST(MainForm, TheMenuBarsExtensionButtonShowsTheStylesOwnArrows) {
    WindowGame w;
    w.form->show();
    QApplication::processEvents();
    const auto* button = w.form->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(button, nullptr);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_NE(fusion, nullptr);
    const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (const int side : {8, 12, 16, 24, 32})
        for (const qreal ratio : {1.0, 2.0})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QSize size(side, side);
                const QImage shown =
                    button->icon().pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage expected = own.pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
                EXPECT_FALSE(shown.isNull());
                EXPECT_EQ(shown, expected) << side << " px at " << ratio << ", mode " << mode;
            }
}

// The bar and every menu under it are drawn in the one Japanese UI font, Latin captions too.
// At 1x every menu of the bar lies wholly inside the window, in one row, and the extension arrow
// (where nobody looks) stays hidden: in Japanese and in English.
TEST(MainForm, TheWholeMenuBarFitsTheWindowAtOneTimesInBothLanguages) {
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        EnsureQtApp();
        ASSERT_TRUE(UseLanguage(language));
        WindowGame w;
        w.form->show();
        QApplication::processEvents();
        QMenuBar* bar = w.form->menuBar();
        ASSERT_EQ(w.form->width(), 324);
        const auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());
        int right = 0;
        for (QAction* top : bar->actions()) {
            const QRect at = bar->actionGeometry(top);
            EXPECT_TRUE(bar->rect().contains(at)) << top->text().toStdString();
            EXPECT_EQ(at.top(), bar->actionGeometry(bar->actions().front()).top()) << top->text().toStdString();
            right = std::max(right, at.right());
        }
        std::cout << "menu bar at 1x, " << LanguageCode(language) << ": " << right + 1 << " of " << bar->width()
                  << " pixels\n";
    }
    ASSERT_TRUE(UseLanguage(Language::Japanese));
}

TEST(MainForm, TheMenusAreDrawnInIpaPGothicThroughout) {
    WindowGame w;
    if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))) GTEST_SKIP() << "IPA P Gothic is missing";
    w.form->show();
    QApplication::processEvents();
    EXPECT_EQ(QFontInfo(w.form->menuBar()->font()).family().toStdString(), "IPAPGothic");
    const QList<QMenu*> menus = w.form->menuBar()->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (const QMenu* menu : menus) {
        menu->ensurePolished();
        EXPECT_EQ(QFontInfo(menu->font()).family().toStdString(), "IPAPGothic") << menu->title().toStdString();
    }
}

TEST(MainForm, CanvasSitsAtTheTopLeftBelowTheMenuBarInASunkenBorder) {
    WindowGame w;
    w.form->show();
    QApplication::processEvents();
    CrtView* crt = w.form->Crt();
    const int menuHeight = w.form->menuBar()->height();
    EXPECT_EQ(crt->geometry(), QRect(0, menuHeight, 324, 484));
    EXPECT_EQ(w.form->size(), QSize(324, 484 + menuHeight));

    Surface& canvas = w.t->Crt;
    SetPixelV(canvas, 0, 0, kRed);
    SetPixelV(canvas, 319, 479, kBlue);
    SetPixelV(canvas, 100, 200, 0x123456);
    w.t->Crt.Dirty = true;  // a print or clear: shown at the next servicing
    w.events->DoEvents();
    QImage shown = crt->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(321, 481), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(102, 202), QColor(0x56, 0x34, 0x12));
    // Two lines of shadow above and to the left, two of light below and to the right.
    EXPECT_EQ(shown.pixelColor(0, 100), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(1, 100), QColor(64, 64, 64));
    EXPECT_EQ(shown.pixelColor(100, 483), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(322, 100), QColor(212, 208, 200));
    EXPECT_FALSE(w.t->Crt.Dirty);
}

TEST(MainForm, AClickMovesTheMarkOnceAtTheNextServicing) {
    WindowGame w;
    w.form->Action(M::Wait)->trigger();
    w.form->Action(M::Hard)->trigger();
    // Nothing has run yet: the toolkit's own flip of the mark is undone.
    EXPECT_TRUE(w.marks->Checked(M::Wait));
    EXPECT_FALSE(w.marks->Checked(M::Hard));
    w.events->DoEvents();
    EXPECT_FALSE(w.marks->Checked(M::Wait));
    EXPECT_TRUE(w.marks->Checked(M::Hard));
    EXPECT_FALSE(w.marks->Checked(M::Normal));
    EXPECT_EQ(w.t->Difficulty, DifficultyLevel::Hard);
    EXPECT_EQ(w.events->Servicings(), 1u);
    // A greyed item cannot be chosen.
    w.form->Action(M::Invincible)->trigger();
    w.events->DoEvents();
    EXPECT_FALSE(w.marks->Checked(M::Invincible));
}

TEST(MainForm, TheCloseBoxEndsTheProgramAtTheNextServicingAfterClosingTheMusic) {
    WindowGame w;
    w.form->show();
    EXPECT_FALSE(w.form->close());  // the window stays until the program ends
    EXPECT_TRUE(w.form->CloseRequested());
    EXPECT_TRUE(w.t.Music.Commands.empty());
    EXPECT_THROW(w.events->DoEvents(), ProgramEnd);
    EXPECT_EQ(w.t.Music.Commands, std::vector<std::string>{"close MIDI notify"});
}

TEST(MainForm, KeyEventsFeedTheKeyStateWordsWithoutAutoRepeat) {
    WindowGame w;
    auto send = [&](QEvent::Type type, int key, bool repeat) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(w.form.get(), &e);
    };
    send(QEvent::KeyPress, Qt::Key_Space, false);
    EXPECT_EQ(w.t.Keys.GetAsyncKeyState(VK_SPACE), 0x8001);
    send(QEvent::KeyPress, Qt::Key_Space, true);  // auto-repeat is not a fresh press
    EXPECT_EQ(w.t.Keys.GetAsyncKeyState(VK_SPACE), 0x8000);
    send(QEvent::KeyRelease, Qt::Key_Space, true);
    EXPECT_EQ(w.t.Keys.GetAsyncKeyState(VK_SPACE), 0x8000);
    send(QEvent::KeyRelease, Qt::Key_Space, false);
    EXPECT_EQ(w.t.Keys.GetAsyncKeyState(VK_SPACE), 0);
    for (auto [qt, vk] : {std::pair{Qt::Key_Escape, VK_ESCAPE},
                          {Qt::Key_X, VK_X},
                          {Qt::Key_Z, VK_Z},
                          {Qt::Key_Left, VK_LEFT},
                          {Qt::Key_Up, VK_UP},
                          {Qt::Key_Right, VK_RIGHT},
                          {Qt::Key_Down, VK_DOWN}}) {
        send(QEvent::KeyPress, qt, false);
        EXPECT_EQ(w.t.Keys.GetAsyncKeyState(vk), 0x8001) << vk;
        send(QEvent::KeyRelease, qt, false);
    }
}

// Key events still waiting in the queue are taken before the first query of each millisecond
// answers; the queries later in the same millisecond, and those straight after a servicing, answer
// from the table. No menu command is carried out by a query: a click waits for the next servicing.
TEST(MainForm, AQueryTakesTheKeyEventsDeliveredUpToItsMillisecond) {
    WindowGame w;
    VirtualClock clock(100);
    QtKeyboard keyboard(w.t.Keys, clock);
    w.events->SetKeyboard(&keyboard);
    auto post = [&](QEvent::Type type, int key) {
        QCoreApplication::postEvent(w.form.get(), new QKeyEvent(type, key, Qt::NoModifier));
    };
    enum When { NextTick, SameTick, AfterServicing };
    struct Step {
        When when;
        std::vector<std::pair<QEvent::Type, int>> delivered;
        uint16_t word;
    } steps[] = {
        {NextTick, {{QEvent::KeyPress, Qt::Key_Escape}}, 0x8001},                                   // pressed, held
        {NextTick, {}, 0x8000},                                                                     // still held
        {NextTick, {{QEvent::KeyRelease, Qt::Key_Escape}}, 0},                                      // let go
        {NextTick, {{QEvent::KeyPress, Qt::Key_Escape}, {QEvent::KeyRelease, Qt::Key_Escape}}, 1},  // a tap between
        {NextTick, {}, 0},                                                                          // counted once
        {SameTick, {{QEvent::KeyPress, Qt::Key_Escape}}, 0},               // delivered within the millisecond just read
        {NextTick, {}, 0x8001},                                            // seen at the next one
        {AfterServicing, {{QEvent::KeyRelease, Qt::Key_Escape}}, 0x8000},  // this millisecond's are taken
        {NextTick, {}, 0},
    };
    for (const Step& s : steps) {
        if (s.when != SameTick) clock.Advance(1);
        if (s.when == AfterServicing) w.events->DoEvents();
        for (auto [type, key] : s.delivered) post(type, key);
        EXPECT_EQ(keyboard.GetAsyncKeyState(VK_ESCAPE), s.word) << &s - steps;
    }
    w.form->Action(M::SoundEffects)->trigger();
    clock.Advance(1);
    keyboard.GetAsyncKeyState(VK_SPACE);
    EXPECT_TRUE(w.form->Action(M::SoundEffects)->isChecked());  // the click is carried out at a servicing
    w.events->DoEvents();
    EXPECT_FALSE(w.form->Action(M::SoundEffects)->isChecked());
}

TEST(MainForm, AMessageInAScriptedSessionIsPrinted) {
    WindowGame w;
    ::testing::internal::CaptureStdout();
    w.shell->ShowMessage("ジョイスティックを検出出来ませんでした");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "message: ジョイスティックを検出出来ませんでした\n");
}
// Centred by its outer size, frame included; a maximised window stays where the window system
// put it.
TEST(MainForm, OpensCentredOnTheScreenUnlessMaximised) {
    WindowGame w;
    w.form->show();
    QApplication::processEvents();
    w.form->CentreOnScreen();
    const QRect screen = w.form->screen()->geometry();
    const QRect outer = w.form->frameGeometry();
    EXPECT_EQ(outer.topLeft(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                      screen.y() + (screen.height() - outer.height()) / 2));

    WindowGame big;
    big.form->move(7, 9);
    big.form->setWindowState(Qt::WindowMaximized);
    big.form->CentreOnScreen();
    EXPECT_EQ(big.form->pos(), QPoint(7, 9));
}

// A canvas with a different colour in every pixel of a small patch, and a few far corners.
void PaintPattern(Surface& canvas) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixelV(canvas, 100 + x, 200 + y, static_cast<Color>(0x10203 * (x + 8 * y + 1)));
    SetPixelV(canvas, 0, 0, kRed);
    SetPixelV(canvas, 319, 479, kBlue);
}

// Every game pixel of the pattern is an exact factor x factor block at `origin` of the picture.
void ExpectBlocks(const QImage& shown, const Surface& canvas, QPoint origin, int factor) {
    int wrong = 0;
    for (int y : {0, 479})
        for (int x : {0, 319})
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    wrong += shown.pixel(origin.x() + x * factor + dx, origin.y() + y * factor + dy) !=
                             ToPixel(canvas.PixelAt(x, y));
    for (int y = 200; y < 208; ++y)
        for (int x = 100; x < 108; ++x)
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    wrong += shown.pixel(origin.x() + x * factor + dx, origin.y() + y * factor + dy) !=
                             ToPixel(canvas.PixelAt(x, y));
    EXPECT_EQ(wrong, 0) << "factor " << factor;
}

TEST(MainForm, EachFactorShowsEveryGamePixelAsAnExactBlockAndTheWindowFitsIt) {
    WindowGame w;
    PaintPattern(w.t->Crt);
    w.form->show();
    for (int factor : {2, 3, 1, 4}) {
        w.shell->ShowScale(factor);
        w.shell->RefreshCanvas();
        QApplication::processEvents();
        const int menuHeight = w.form->menuBar()->height();
        EXPECT_EQ(w.form->size(), QSize(320 * factor + 4, 480 * factor + 4 + menuHeight)) << factor;
        EXPECT_EQ(w.form->Crt()->geometry(), QRect(0, menuHeight, 320 * factor + 4, 480 * factor + 4)) << factor;
        ExpectBlocks(w.form->Crt()->grab().toImage(), w.t->Crt, QPoint(2, 2), factor);
    }
}

// On a screen of two device pixels a point, 1x is 320 x 480 points, each game pixel 2 x 2 device
// pixels of its own colour: no blur at the edges between them.
TEST(MainForm, TwoDevicePixelsAPointGiveCrispBlocks) {
    WindowGame w;
    PaintPattern(w.t->Crt);
    w.shell->RefreshCanvas();
    CrtView* crt = w.form->Crt();
    QImage device(crt->size() * 2, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    crt->render(&device);
    ExpectBlocks(device, w.t->Crt, QPoint(4, 4), 2);
}

// A refresh reaches the screen before it returns, however soon after the one before; a print or
// clear at the next servicing.
TEST(MainForm, ARefreshIsOnTheScreenAtOnce) {
    WindowGame w;
    w.form->show();
    QApplication::processEvents();
    auto onScreen = [&](int x, int y) {
        QImage shown = w.form->screen()->grabWindow(w.form->winId()).toImage();
        const QPoint at = w.form->Crt()->mapTo(w.form.get(), QPoint(2 + x, 2 + y));
        return shown.pixel(at) & 0xFFFFFFu;
    };
    for (Color c : {kRed, kBlue, kWhite, kRed}) {
        w.t->Crt.SetBackColor(c);
        w.t->Crt.Dirty = false;
        w.shell->RefreshCanvas();
        EXPECT_EQ(onScreen(10, 10), ToPixel(c) & 0xFFFFFFu) << std::hex << c;
    }
    w.t->Crt.SetBackColor(0x123456);  // a clear: shown at the servicing
    w.events->DoEvents();
    EXPECT_EQ(onScreen(319, 479), ToPixel(0x123456) & 0xFFFFFFu);
}

TEST(MainForm, ThePauseSignLiesOverTheFrozenPictureAndLeavesTheRestAsItWas) {
    WindowGame w;
    PaintPattern(w.t->Crt);
    for (int y = 0; y < 480; ++y) SetPixelV(w.t->Crt, 50, y, 0x00FF00);
    w.shell->ShowScale(2);
    w.shell->RefreshCanvas();
    const QImage before = w.form->Crt()->grab().toImage();
    w.shell->ShowPaused(true);
    const QImage paused = w.form->Crt()->grab().toImage();
    // The band across the middle (rows 216 to 263 of the canvas) carries white letters and dims
    // what lies under it (the green line at x = 50); everything above and below it is the picture
    // unchanged.
    int white = 0, dimmed = 0;
    for (int y = 2 + 216 * 2; y < 2 + 264 * 2; ++y) {
        for (int x = 2; x < 2 + 640; ++x) white += paused.pixelColor(x, y).lightness() > 200;
        const int green = paused.pixelColor(2 + 100, y).green();
        dimmed += green > 0 && green < 0xFF;
    }
    EXPECT_GT(white, 500);
    EXPECT_EQ(dimmed, 96);
    EXPECT_EQ(paused.copy(0, 0, 644, 2 + 216 * 2), before.copy(0, 0, 644, 2 + 216 * 2));
    EXPECT_EQ(paused.copy(0, 2 + 264 * 2, 644, 964 - (2 + 264 * 2)),
              before.copy(0, 2 + 264 * 2, 644, 964 - (2 + 264 * 2)));
    w.shell->ShowPaused(false);
    EXPECT_EQ(w.form->Crt()->grab().toImage(), before);
}

TEST(MainForm, FullscreenCentresTheLargestWholeFactorOnBlackAndLeavingItRestoresTheWindow) {
    WindowGame w;
    PaintPattern(w.t->Crt);
    w.shell->ShowScale(2);
    w.form->show();
    w.form->move(30, 40);
    QApplication::processEvents();
    const QSize windowed = w.form->size();
    const QPoint where = w.form->pos();

    w.shell->ShowFullScreen(true);
    w.shell->RefreshCanvas();
    QApplication::processEvents();
    const QRect screen = w.form->screen()->geometry();
    EXPECT_TRUE(w.form->isFullScreen());
    EXPECT_FALSE(w.form->menuBar()->isVisible());
    CrtView* crt = w.form->Crt();
    EXPECT_EQ(crt->size(), screen.size());
    const int factor = std::max(1, std::min(screen.width() / 320, screen.height() / 480));
    const QRect canvas = crt->CanvasRect();
    EXPECT_EQ(canvas.size(), QSize(320 * factor, 480 * factor));
    EXPECT_EQ(canvas.center(), crt->rect().center());
    const QImage shown = crt->grab().toImage();
    ExpectBlocks(shown, w.t->Crt, canvas.topLeft(), factor);
    for (QPoint margin :
         {QPoint(0, 0), QPoint(canvas.left() - 1, canvas.center().y()), QPoint(shown.width() - 1, shown.height() - 1)})
        if (!canvas.contains(margin)) {
            EXPECT_EQ(shown.pixel(margin), 0xFF000000u) << margin.x() << "," << margin.y();
        }

    w.shell->ShowFullScreen(false);
    QApplication::processEvents();
    EXPECT_FALSE(w.form->isFullScreen());
    EXPECT_TRUE(w.form->menuBar()->isVisible());
    EXPECT_EQ(w.form->size(), windowed);
    EXPECT_EQ(w.form->pos(), where);
}

// P, F11 and Alt+Enter are the window's: they never reach the game's key states. P is a pause
// request at the next servicing; F11 and Alt+Enter choose the fullscreen item.
TEST(MainForm, WindowKeysAreKeptFromTheGame) {
    WindowGame w;
    w.t->Where = Scene::Game;
    auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent down(QEvent::KeyPress, key, mods, QString(), repeat);
        QApplication::sendEvent(w.form.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, QString(), repeat);
        QApplication::sendEvent(w.form.get(), &up);
    };
    press(Qt::Key_P);
    press(Qt::Key_P, Qt::NoModifier, true);  // a held key does not flicker the pause
    EXPECT_EQ(w.t.Keys.GetAsyncKeyState('P'), 0);
    EXPECT_EQ(w.form->TakePauseKeys(), 1);

    std::vector<MenuItem> want{M::FullScreen, M::FullScreen, M::FullScreen};
    press(Qt::Key_F11);
    press(Qt::Key_Return, Qt::AltModifier);
    press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    press(Qt::Key_Return);  // Enter alone is nothing
    EXPECT_EQ(w.form->TakeClicks(), want);
}
}  // namespace

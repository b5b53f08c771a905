// Every control of the three editor windows: name, kind, place, caption or initial text.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>

#include "EditorTestSupport.h"

namespace {

// Builds the three editor windows and compares their child controls with hand-written tables of
// name, kind, place and text. For each row, CheckLayout finds the widget through FindControl,
// compares its geometry, then reads its caption or contents back through TextOf. The tables prove
// only that the listed controls exist, so ranges, counts and parentage are asserted separately
// after the call. The last test uses no table and checks where the windows open. Each test calls
// EnsureQtApp first, because Qt widgets cannot be made without an application object.
enum Kind { Label, Box_, Button, HBar, VBar, Frame, Line };

// One table row. The default on the last member lets a row stop after the text, so only boxes that
// share a name spell out an index.
struct Control {
    const char* name;
    Kind kind;
    // Left and top are relative to the control's direct parent, which is the group box for
    // controls inside one. A given width is a lower bound, not an exact size.
    int left, top, width;  // width 0: not given
    // Null skips the text check, while "" would demand an empty text.
    const char* text;      // caption or initial text; nullptr: none
    // Tells apart boxes with the same object name by their "index" property; -1 takes the first
    // box of that name.
    int index = -1;
};

// The array is indexed by the enum value, so its order must match Kind; a new kind needs its entry
// at the same position.
const char* KindName(Kind k) {
    static const char* names[] = {"label", "box", "button", "hbar", "vbar", "frame", "line"};
    return names[k];
}

// The lookup is by name and widget class together, so a control of the right name but the wrong
// class comes back as null, just like a missing one. findChild searches recursively, which is how
// controls inside a group box are found from the window.
QWidget* FindControl(QWidget* w, const Control& c) {
    switch (c.kind) {
        case Label:
            return w->findChild<QLabel*>(c.name);
        case Box_:
            return Box(w, c.name, c.index);
        case Button:
            return w->findChild<QPushButton*>(c.name);
        // Both bars are the same class, so the orientation is left for CheckLayout to tell apart.
        case HBar:
        case VBar:
            return w->findChild<QScrollBar*>(c.name);
        case Frame:
            return w->findChild<QGroupBox*>(c.name);
        case Line:
            return w->findChild<QFrame*>(c.name);
    }
    return nullptr;
}

// Tries each class that carries text in turn. A scroll bar or plain line gives an empty string, so
// rows for those pass nullptr as their text.
QString TextOf(QWidget* control) {
    if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
    if (auto* b = qobject_cast<QLineEdit*>(control)) return b->text();
    if (auto* b = qobject_cast<QPushButton*>(control)) return b->text();
    if (auto* f = qobject_cast<QGroupBox*>(control)) return f->title();
    return {};
}

// A missing control ends the walk, leaving later rows unchecked, while a wrong place or text is
// recorded and the walk goes on. The fatal assertion leaves only this function; the calling test
// continues with its next statement.
void CheckLayout(QWidget* w, const std::vector<Control>& controls) {
    for (const Control& c : controls) {
        // Puts the row's name into every failure below, with the index where there is one, as in
        // "Text1(2)".
        SCOPED_TRACE(std::string(c.name) + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : ""));
        QWidget* control = FindControl(w, c);
        ASSERT_NE(control, nullptr) << KindName(c.kind);
        QRect r = control->geometry();
        // Labels with right-aligned captions may grow to the left; everything else keeps its left edge.
        if (!(c.kind == Label && (control->property("alignment").toInt() & Qt::AlignRight))) {
            // The alignment is read as a property because the control is held as a plain QWidget
            // here. A right-aligned caption that needs more room keeps its right edge and moves
            // its left one, so its left edge is not compared.
            EXPECT_EQ(r.left(), c.left);
        }
        EXPECT_EQ(r.top(), c.top);
        // Text can need more room than the table gives, so a label listed with 25 passes at 30 and
        // fails at 24.
        if (c.width > 0) {
            EXPECT_GE(r.width(), c.width);
        }
        if (c.text) {
            EXPECT_EQ(TextOf(control).toStdString(), c.text);
        }
        // The cast holds because FindControl returns nothing but a QScrollBar for the two bar
        // kinds.
        if (c.kind == HBar) {
            EXPECT_EQ(static_cast<QScrollBar*>(control)->orientation(), Qt::Horizontal);
        }
        if (c.kind == VBar) {
            EXPECT_EQ(static_cast<QScrollBar*>(control)->orientation(), Qt::Vertical);
        }
    }
}

}  // namespace

TEST(EditorLayout, Editor1HasEveryControl) {
    EnsureQtApp();
    TestGame game;
    Editor1 w(game.g());
    EXPECT_EQ(w.objectName(), "Editor1");
    EXPECT_EQ(w.windowTitle().toStdString(), "敵出現テーブルエディタ");
    EXPECT_GE(w.width(), 210);
    EXPECT_GE(w.height(), 219);
    CheckLayout(&w, {
                        {"Label1", Label, 8, 8, 25, "Ｎｏ"},
                        {"Label2", Label, 32, 8, 49, "0"},
                        {"Label3", Label, 8, 40, 0, "X"},
                        {"Text1", Box_, 24, 32, 41, "0"},
                        {"Label4", Label, 72, 40, 0, "Y"},
                        {"Text2", Box_, 88, 32, 41, "0"},
                        {"Label5", Label, 136, 40, 0, "No"},
                        {"Text3", Box_, 152, 32, 41, "0"},
                        {"Label6", Label, 40, 72, 0, "Counter"},
                        {"Text4", Box_, 88, 64, 105, "0"},
                        {"Label7", Label, 40, 104, 0, "Power"},
                        {"Text5", Box_, 88, 96, 105, "0"},
                        {"HScroll1", HBar, 8, 128, 193, nullptr},
                        {"Command3", Button, 8, 152, 193, "変更"},
                        {"Line1", Line, 8, 183, 192, nullptr},
                        {"Command1", Button, 8, 192, 65, "読み込み"},
                        {"Command2", Button, 80, 192, 65, "保存"},
                    });
    // The table has no column for a bar's range. The maximum is itself a reachable value, so 0 to
    // 512 makes 513 positions.
    QScrollBar* bar = w.findChild<QScrollBar*>("HScroll1");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 512);
    EXPECT_EQ(bar->singleStep(), 1);
}

TEST(EditorLayout, EnemyDataEditHasEveryControl) {
    EnsureQtApp();
    TestGame game;
    CapturedMessages messages;  // the missing EnemyData.DAT is reported
    // The reporter keeps a pointer to messages, so messages is declared before the window and
    // outlives it.
    EnemyDataEdit w(game.g(), messages.Reporter());
    EXPECT_EQ(w.objectName(), "EnemyDataEdit");
    EXPECT_EQ(w.windowTitle().toStdString(), "敵データ編集");
    EXPECT_GE(w.width(), 312);
    EXPECT_GE(w.height(), 229);
    // Seven boxes share the name Text1 and are told apart by index. The rows follow the window
    // from top to bottom, so the indexes run 0, 2, 1, 3, 4, 6, 5.
    CheckLayout(&w, {
                        {"Label7", Label, 8, 8, 49, "No"},
                        {"Label8", Label, 32, 8, 49, "0"},
                        {"Label1", Label, 24, 32, 25, "X"},
                        {"Text1", Box_, 56, 32, 81, "0", 0},
                        {"Label3", Label, 160, 32, 41, "Height"},
                        {"Text1", Box_, 208, 32, 81, "0", 2},
                        {"Label2", Label, 32, 56, 17, "Y"},
                        {"Text1", Box_, 56, 56, 81, "0", 1},
                        {"Label4", Label, 160, 56, 41, "Width"},
                        {"Text1", Box_, 208, 56, 81, "0", 3},
                        {"Label5", Label, -8, 88, 57, "BomType"},
                        {"Text1", Box_, 56, 88, 81, "0", 4},
                        {"Label9", Label, 160, 88, 81, "MoveNo"},
                        {"Text1", Box_, 208, 88, 81, "0", 6},
                        {"Label6", Label, 8, 112, 41, "Score"},
                        {"Text1", Box_, 56, 112, 81, "0", 5},
                        {"HScroll1", HBar, 8, 144, 297, nullptr},
                        {"Command1", Button, 8, 168, 297, "変更"},
                        {"Command2", Button, 8, 200, 65, "読み込み"},
                        {"Command3", Button, 80, 200, 65, "保存"},
                    });
    // Catches an extra box of that name, which the table alone would let through.
    EXPECT_EQ(w.findChildren<QLineEdit*>("Text1").size(), 7);
    EXPECT_EQ(w.findChild<QScrollBar*>("HScroll1")->maximum(), 49);
    // The captions of members 0 to 5 end at the right edge given for them.
    for (auto [name, right] : {std::pair{"Label1", 24 + 25}, {"Label5", -8 + 57}, {"Label6", 8 + 41}}) {
        QLabel* l = w.findChild<QLabel*>(name);
        EXPECT_TRUE(l->alignment() & Qt::AlignRight) << name;
        // Left plus width is used because QRect::right() gives one less. All three sums come to
        // 49, for example -8 + 57, just short of the boxes that start at 56.
        EXPECT_EQ(l->geometry().left() + l->geometry().width(), right) << name;
    }
}

TEST(EditorLayout, EnemyMoveEditHasEveryControl) {
    EnsureQtApp();
    TestGame game;
    CapturedMessages messages;
    EnemyMoveEdit w(game.g(), messages.Reporter());
    EXPECT_EQ(w.objectName(), "EnemyMoveEdit");
    EXPECT_EQ(w.windowTitle().toStdString(), "EnemyMoveEditor");
    EXPECT_GE(w.width(), 429);
    EXPECT_GE(w.height(), 262);
    // The rows from Text5 to Text8 are measured from Frame1: Text5 at 8, 16 lies at 96, 112 in the
    // window, since the frame is at 88, 96. The doubled ampersand in "Past && Inc" is Qt's escape
    // for one visible ampersand, and text() returns both.
    CheckLayout(&w, {
                        {"Label1", Label, 0, 8, 25, "No"},
                        {"Label2", Label, 24, 8, 25, "0"},
                        {"VScroll1", VBar, 64, 0, 17, nullptr},
                        {"Command1", Button, 0, 32, 57, "Copy"},
                        {"Command2", Button, 0, 56, 57, "Past"},
                        {"Label3", Label, 88, 8, 33, "No"},
                        {"Label4", Label, 112, 8, 49, "0"},
                        {"Label9", Label, 192, 8, 65, "相対位置Ｘ："},
                        {"Label11", Label, 264, 8, 25, nullptr},
                        {"Label10", Label, 304, 8, 73, "相対位置Ｙ："},
                        {"Label12", Label, 376, 8, 25, nullptr},
                        {"Label5", Label, 96, 40, 0, "X増加量"},
                        {"Text1", Box_, 144, 32, 57, "0"},
                        {"Label6", Label, 96, 72, 0, "Y増加量"},
                        {"Text2", Box_, 144, 64, 57, "0"},
                        {"Label7", Label, 208, 40, 0, "ｱﾆﾒﾌﾚｰﾑ"},
                        {"Text3", Box_, 264, 32, 57, "0"},
                        {"Label8", Label, 216, 72, 0, "ﾌﾗｸﾞ"},
                        {"Text4", Box_, 264, 64, 57, "0"},
                        {"Command5", Button, 352, 32, 73, "Copy"},
                        {"Command6", Button, 352, 48, 73, "Past"},
                        {"Command7", Button, 352, 72, 73, "Past && Inc"},
                        {"Frame1", Frame, 88, 96, 337, "特殊編集"},
                        {"Text5", Box_, 8, 16, 0, "0"},
                        {"Label13", Label, 80, 16, 0, "から"},
                        {"Text6", Box_, 112, 16, 0, "0"},
                        {"Label14", Label, 176, 16, 0, "まで"},
                        {"Command8", Button, 8, 40, 137, "現在データを範囲ｺﾋﾟｰ"},
                        {"Command9", Button, 8, 72, 89, "ｱﾆﾒｰｼｮﾝｾｯﾄ"},
                        {"Label15", Label, 104, 80, 0, "最高ﾌﾚｰﾑ"},
                        {"Text7", Box_, 160, 72, 33, "0"},
                        {"Label16", Label, 200, 80, 0, "1ﾌﾚｰﾑ時間"},
                        {"Text8", Box_, 264, 72, 33, "0"},
                        {"HScroll1", HBar, 88, 208, 337, nullptr},
                        {"Command4", Button, 64, 232, 73, "読み込み"},
                        {"Command3", Button, 144, 232, 73, "保存"},
                    });
    EXPECT_EQ(w.findChild<QScrollBar*>("VScroll1")->maximum(), 49);
    EXPECT_EQ(w.findChild<QScrollBar*>("VScroll1")->height(), 177);
    EXPECT_EQ(w.findChild<QScrollBar*>("HScroll1")->maximum(), 255);
    // The controls of the frame sit inside it.
    auto* frame = w.findChild<QGroupBox*>("Frame1");
    // The recursive lookup would also accept a box placed directly on the window at the same
    // coordinates, so the parent is checked by itself.
    for (const char* name : {"Text5", "Text6", "Text7", "Text8"}) EXPECT_EQ(Box(&w, name)->parentWidget(), frame);
    EXPECT_EQ(frame->geometry().height(), 105);
}

TEST(EditorLayout, EditorsOpenCentredOnTheScreen) {
    EnsureQtApp();
    TestGame game;
    CapturedMessages messages;
    // The windows are never shown, so their position must already be set once they are
    // constructed.
    std::unique_ptr<EditorWindow> windows[] = {std::make_unique<Editor1>(game.g(), messages.Reporter()),
                                               std::make_unique<EnemyDataEdit>(game.g(), messages.Reporter()),
                                               std::make_unique<EnemyMoveEdit>(game.g(), messages.Reporter())};
    for (auto& w : windows) {
        QRect screen = w->screen()->geometry();
        // The screen's own origin is added because it need not be 0 with several monitors. Halves
        // are cut off: on a screen 1920 wide, a frame of 429 gives 745.
        EXPECT_EQ(w->x(), screen.x() + (screen.width() - w->frameGeometry().width()) / 2)
            << w->objectName().toStdString();
        EXPECT_EQ(w->y(), screen.y() + (screen.height() - w->frameGeometry().height()) / 2)
            << w->objectName().toStdString();
    }
}

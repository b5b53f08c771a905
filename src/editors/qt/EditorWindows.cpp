/*
 * Builds the three editor windows from Qt controls at fixed pixel positions and ties them to their
 * logic objects. Signals from the controls call the logic, and the logic reads and writes the
 * controls through EditorWindow's lookups by object name, so those names are a contract between
 * the two. Each constructor creates its controls first, then connects them, then runs Form_Load;
 * the enemy and movement editors add a preview pane after that. Messages go to the reporter if
 * there is one, otherwise to a message box, and wait in a list while the window is not visible.
 */
#include "editors/qt/EditorWindows.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <memory>

#include "data/Tables.h"
#include "editors/qt/PreviewPane.h"

namespace {

constexpr int kBoxHeight = 22;
// Doubles as a switch in AddLabel: a label of exactly this height has its text at the top, one of
// another height has it centred vertically.
constexpr int kLabelHeight = 14;
constexpr int kButtonHeight = 25;
constexpr int kBarThickness = 17;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A caption in the language in use (the game's Japanese unless English was chosen).
QString Tr(const char* caption) {
    // translate returns the source text when it finds no translation, so a caption must match the
    // translation's source string exactly or it stays Japanese.
    return QCoreApplication::translate("Editor", caption);
}

// The editors' Japanese captions that their messages name the boxes by.
constexpr const char* kNamedInMessages[] = {"X増加量",  "Y増加量",   "ｱﾆﾒﾌﾚｰﾑ",   "ﾌﾗｸﾞ",
                                            "最高ﾌﾚｰﾑ", "1ﾌﾚｰﾑ時間", "ｱﾆﾒｰｼｮﾝｾｯﾄ"};

// A message of the editors' own, naming the boxes by their captions as the window shows them.
QString MessageText(const std::string& message) {
    QString text = Q(message);
    // Replaces a caption wherever it occurs in the message. None of the listed captions is part of
    // another; a new one that contains another would have to stand before it in the list.
    for (const char* caption : kNamedInMessages) text.replace(QString::fromUtf8(caption), Tr(caption));
    return text;
}

// The editors' own font: a 12-pixel Gothic that carries the half-width kana of their captions.
QFont EditorFont() {
    QFont font("IPAGothic");
    // Sized in pixels, not points, because the controls are laid out in pixels too.
    font.setPixelSize(12);
    return font;
}

// Widens a control whose text our font does not fit into its given width; the left edge stays,
// so the arrangement stays.
int FitWidth(QWidget* w, const QString& text, int width, int padding) {
    // Measured with the font the control inherits from its window, so the window's font must be
    // set before controls are added. A text 70 pixels wide with padding 8 turns a width of 65 into
    // 78; a text of 40 keeps the 65.
    int needed = w->fontMetrics().horizontalAdvance(text) + padding;
    return needed > width ? needed : width;
}

// A label beside a box at the box's own top is as tall as the box, its text centred on the box's line.
QLabel* AddLabel(QWidget* parent, const char* name, const char* source, int left, int top, int width = 0,
                 Qt::Alignment align = Qt::AlignLeft, int height = kLabelHeight) {
    const QString caption = Tr(source);
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(align | (height == kLabelHeight ? Qt::AlignTop : Qt::AlignVCenter));
    // A width of 0 stands for the caption's own width plus 2.
    int w = width > 0 ? width : label->fontMetrics().horizontalAdvance(caption) + 2;
    if (align & Qt::AlignRight) {
        // Keeps the right edge at left + w. With left 24 and width 25 that edge is 49; if the text
        // needs 30, the label starts at 19 and still ends at 49.
        int fitted = FitWidth(label, caption, w, 2);
        label->setGeometry(left + w - fitted, top, fitted, height);  // grow to the left, text ends where it did
    } else {
        label->setGeometry(left, top, FitWidth(label, caption, w, 2), height);
    }
    return label;
}

QLineEdit* AddBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int index = -1) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    // Boxes that share one name form a group, and this property tells its members apart for
    // FindBox.
    if (index >= 0) box->setProperty("index", index);
    box->setGeometry(left, top, width, kBoxHeight);
    return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* source, int left, int top, int width,
                       int height = kButtonHeight) {
    const QString caption = Tr(source);
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);  // Enter in a box must not press a button
    // A button draws && as a single &, so the width is measured on the text as it appears: "Past
    // && Inc" counts as "Past & Inc".
    QString shown = caption;
    shown.replace("&&", "&");
    button->setGeometry(left, top, FitWidth(button, shown, width, 8), height);
    return button;
}

QScrollBar* AddBar(QWidget* parent, const char* name, Qt::Orientation orientation, int left, int top, int length,
                   int maximum, int pageStep) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    // Both ends of the range can be reached, so callers pass their record count minus 1.
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(pageStep);
    if (orientation == Qt::Horizontal)
        bar->setGeometry(left, top, length, kBarThickness);
    else
        bar->setGeometry(left, top, kBarThickness, length);
    return bar;
}

template <typename T>
T* Find(QWidget* root, const std::string& name) {
    // findChild searches the whole tree below root, so controls inside a group box are found from
    // the window as well. The result is null when no control of type T has the name.
    return root->findChild<T*>(Q(name));
}

QLineEdit* FindBox(QWidget* root, const std::string& name, int index) {
    for (QLineEdit* box : root->findChildren<QLineEdit*>(Q(name))) {
        // A negative index takes the first box found with the name. A box without the property
        // reads as 0, so index 0 also matches a box that was added without an index.
        if (index < 0 || box->property("index").toInt() == index) return box;
    }
    return nullptr;
}

template <typename Handler>
void OnClick(QPushButton* button, Handler handler) {
    // The button is also the context of the connection, which therefore ends with it. The lambda
    // drops the checked argument that clicked carries.
    QObject::connect(button, &QPushButton::clicked, button, [handler] { handler(); });
}

// The pane sits right of the editor's own controls; whatever the editor's buttons and bars do to
// the tables or the choice, the pane plays it again from the start afterwards.
PreviewPane* AddPreview(QDialog* window, EditorScope g, int left, std::function<PreviewChoice()> choose, bool showCell,
                        bool showPath) {
    auto* pane = new PreviewPane(g.T, g.ProgramDir, std::move(choose), showCell, showPath, window);
    // Qt calls slots in the order they were connected, so AddPreview must come after the editor's
    // own connections; otherwise the pane would replay before the logic had changed the tables.
    // Controls added later would not restart the pane at all.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        // The pane is already a child of the window here, so the search also returns its own
        // buttons. They are left out by their parent, which works for buttons placed directly on
        // the pane.
        if (b->parent() != pane) QObject::connect(b, &QPushButton::clicked, pane, &PreviewPane::Restart);
    }
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        QObject::connect(bar, &QScrollBar::valueChanged, pane, &PreviewPane::Restart);
    pane->move(left, 8);
    // Leaves a margin of 8 pixels around the pane and grows the height only when needed: a pane
    // 240 high turns a window height of 229 into 256.
    window->setFixedSize(left + pane->width() + 8, std::max(window->height(), 8 + pane->height() + 8));
    return pane;
}

}  // namespace

EditorWindow::EditorWindow(const char* name, const char* caption, int clientWidth, int clientHeight,
                           EditorReporter reporter, QWidget* parent)
    : QDialog(parent), reporter_(std::move(reporter)) {
    setObjectName(name);
    setWindowTitle(Tr(caption));
    // Has to happen in this base constructor, before the derived ones add controls, because
    // AddLabel and AddButton measure their captions with the inherited font.
    setFont(EditorFont());
    setFixedSize(clientWidth, clientHeight);
    // ShowEditorModal owns the window through a unique_ptr; if closing deleted it too, it would be
    // destroyed twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

std::string EditorWindow::Text(const std::string& box, int index) {
    QLineEdit* edit = FindBox(this, box, index);
    // An unknown name gives an empty string, and the setters below do nothing for one, so the
    // logic gets no error from a name that matches no control.
    return edit ? edit->text().toStdString() : std::string();
}

void EditorWindow::SetText(const std::string& box, const std::string& text, int index) {
    if (QLineEdit* edit = FindBox(this, box, index)) edit->setText(Q(text));
}

std::string EditorWindow::Caption(const std::string& label) {
    QLabel* l = Find<QLabel>(this, label);
    return l ? l->text().toStdString() : std::string();
}

void EditorWindow::SetCaption(const std::string& label, const std::string& text) {
    if (QLabel* l = Find<QLabel>(this, label)) l->setText(Q(text));
}

int EditorWindow::Value(const std::string& scrollBar) {
    QScrollBar* bar = Find<QScrollBar>(this, scrollBar);
    return bar ? bar->value() : 0;
}

void EditorWindow::SetValue(const std::string& scrollBar, int value) {
    // setValue stops at the bar's range and emits valueChanged, which runs the change handler.
    if (QScrollBar* bar = Find<QScrollBar>(this, scrollBar)) bar->setValue(value);
}

void EditorWindow::Mark(const std::string& box, int index, BoxMark mark, const std::string& why) {
    QLineEdit* edit = FindBox(this, box, index);
    if (!edit) return;
    switch (mark) {
        case BoxMark::None:
            // An empty style sheet takes the colour off again and gives the box back its normal
            // look.
            edit->setStyleSheet(QString());
            break;
        case BoxMark::Warning:
            edit->setStyleSheet("QLineEdit { background-color: #fff0a0; }");
            break;
        case BoxMark::Refused:
            edit->setStyleSheet("QLineEdit { background-color: #ffb0b0; }");
            break;
    }
    // An empty reason leaves the box without a tooltip, so clearing a mark with an empty text
    // removes the old explanation too.
    edit->setToolTip(MessageText(why));
    edit->setProperty("mark", static_cast<int>(mark));
}

void EditorWindow::Report(const std::string& message) {
    // A reporter gets the message at once, whether the window is visible or not; the waiting list
    // and the message box are then not used.
    if (reporter_) {
        reporter_(message);
        return;
    }
    // Form_Load runs inside the constructors, before the window can be visible, so a message
    // raised there waits here until showEvent.
    if (!isVisible()) {
        pending_.push_back(message);
        return;
    }
    // A message raised while an arrow of a scroll bar is held takes the mouse: the bar would never
    // hear the button go up and would keep stepping on its own. It is let go here, as a release would.
    for (QScrollBar* bar : findChildren<QScrollBar*>()) {
        // Sent to all the bars, since nothing here tells which one is held. The arguments describe
        // the left button going up with no other button still down. sendEvent delivers at once, so
        // the bar has let go before the box opens.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), bar->mapToGlobal(QPointF(-1, -1)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    }
    // Window-modal and not waiting: a message raised inside a scroll bar's change does not start a
    // nested event loop under the scroll bar's feet.
    auto* box = new QMessageBox(QMessageBox::Warning, "Quilmare", MessageText(message), QMessageBox::Ok, this);
    // open returns immediately, so the box has to delete itself when closed; otherwise closed
    // boxes would pile up as children until the window is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void EditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (pending_.empty()) return;
    // Waits for the event loop, so the show is complete and Report finds the window visible. With
    // this as the context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        std::vector<std::string> messages;
        // Emptying pending_ before reporting lets Report add to it again, should the window be
        // hidden by then, without disturbing the list being walked.
        messages.swap(pending_);
        for (const std::string& m : messages) Report(m);
    });
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler would close the dialog on Escape. Accepting the event also keeps it
    // from travelling on to the parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditorWindow::CentreIfNormal() {
    if (windowState() != Qt::WindowNoState) return;
    QScreen* s = screen();
    if (!s) return;
    QRect area = s->geometry();
    QSize outer = frameGeometry().size();
    // A frame smaller than the window inside it cannot be right, so the window's own size is used
    // instead.
    if (outer.width() < width() || outer.height() < height()) outer = size();
    // The screen's own offset is added so that the window stays on its screen when there are
    // several. On a screen of 1920 by 1080 at 0, 0, an outer size of 210 by 219 is placed at 855,
    // 430.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

Editor1::Editor1(EditorScope g, EditorReporter reporter, QWidget* parent)
    : EditorWindow("Editor1", "敵出現テーブルエディタ", 210, 219, std::move(reporter), parent), logic_(g, *this) {
    AddLabel(this, "Label1", "Ｎｏ", 8, 8, 25);
    AddLabel(this, "Label2", "0", 32, 8, 49);
    AddLabel(this, "Label3", "X", 8, 40);
    AddBox(this, "Text1", "0", 24, 32, 41);
    AddLabel(this, "Label4", "Y", 72, 40);
    AddBox(this, "Text2", "0", 88, 32, 41);
    AddLabel(this, "Label5", "No", 136, 40);
    AddBox(this, "Text3", "0", 152, 32, 41);
    AddLabel(this, "Label6", "Counter", 40, 72);
    AddBox(this, "Text4", "0", 88, 64, 105);
    AddLabel(this, "Label7", "Power", 40, 104);
    AddBox(this, "Text5", "0", 88, 96, 105);
    QScrollBar* bar = AddBar(this, "HScroll1", Qt::Horizontal, 8, 128, 193, kStageRecords - 1, 16);
    // Command numbers change their role from window to window: Command3 applies the boxes here,
    // but saves the table in the other two editors.
    QPushButton* apply = AddButton(this, "Command3", "変更", 8, 152, 193);
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 183, 193, 2);
    QPushButton* load = AddButton(this, "Command1", "読み込み", 8, 192, 65);
    QPushButton* save = AddButton(this, "Command2", "保存", 80, 192, 65);

    connect(bar, &QScrollBar::valueChanged, this, [this] { logic_.HScroll1_Change(); });
    OnClick(apply, [this] { logic_.ApplyBoxes(); });
    OnClick(load, [this] { logic_.LoadTable(); });
    OnClick(save, [this] { logic_.SaveTable(); });

    CentreIfNormal();
    // The logic received this window as its form before any control existed, so loading has to
    // wait until the controls are in place. Run earlier, its lookups by name would find nothing.
    logic_.Form_Load();
}

void Editor1::contextMenuEvent(QContextMenuEvent* event) {
    // The window's own layout has no room for it: the appearance table is chosen from a menu on
    // the window, each stage's file by its name, the one in use checked.
    QMenu menu(this);
    menu.setObjectName("TableMenu");
    for (StartKind mode : {StartKind::Normal, StartKind::Stage2, StartKind::Stage3, StartKind::ScoreAttack}) {
        QAction* action = menu.addAction(Q(StageFileName(mode)));
        action->setCheckable(true);
        action->setChecked(logic_.TableMode() == mode);
        // The mode is captured by value because the loop variable is gone by the time an action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, mode] { logic_.ChooseTable(mode); });
    }
    // exec returns once the menu is closed, so the menu and its actions can live on the stack.
    menu.exec(event->globalPos());
}

EnemyDataEdit::EnemyDataEdit(EditorScope g, EditorReporter reporter, QWidget* parent)
    : EditorWindow("EnemyDataEdit", "敵データ編集", 312, 229, std::move(reporter), parent), logic_(g, *this) {
    constexpr Qt::Alignment right = Qt::AlignRight;
    AddLabel(this, "Label7", "No", 8, 8, 49);
    AddLabel(this, "Label8", "0", 32, 8, 49);
    // The members of the Text1 group in index order, each after its caption.
    AddLabel(this, "Label1", "X", 24, 32, 25, right, kBoxHeight);
    AddBox(this, "Text1", "0", 56, 32, 81, 0);
    AddLabel(this, "Label2", "Y", 32, 56, 17, right, kBoxHeight);
    AddBox(this, "Text1", "0", 56, 56, 81, 1);
    AddLabel(this, "Label3", "Height", 160, 32, 41, right, kBoxHeight);
    AddBox(this, "Text1", "0", 208, 32, 81, 2);
    AddLabel(this, "Label4", "Width", 160, 56, 41, right, kBoxHeight);
    AddBox(this, "Text1", "0", 208, 56, 81, 3);
    // Begins left of the window's edge, yet its text ends in line with the column: -8 + 57 is 49,
    // as are 24 + 25, 32 + 17 and 8 + 41 for the other captions.
    AddLabel(this, "Label5", "BomType", -8, 88, 57, right, kBoxHeight);
    AddBox(this, "Text1", "0", 56, 88, 81, 4);
    AddLabel(this, "Label6", "Score", 8, 112, 41, right, kBoxHeight);
    AddBox(this, "Text1", "0", 56, 112, 81, 5);
    // Reaches to 241 and so passes under the box that starts at 208. The box must be created after
    // the label, since later siblings are drawn on top.
    AddLabel(this, "Label9", "MoveNo", 160, 88, 81, Qt::AlignLeft, kBoxHeight);
    AddBox(this, "Text1", "0", 208, 88, 81, 6);
    QScrollBar* bar = AddBar(this, "HScroll1", Qt::Horizontal, 8, 144, 297, kEnemyTypes - 1, 5);
    QPushButton* apply = AddButton(this, "Command1", "変更", 8, 168, 297);
    QPushButton* load = AddButton(this, "Command2", "読み込み", 8, 200, 65);
    QPushButton* save = AddButton(this, "Command3", "保存", 80, 200, 65);

    connect(bar, &QScrollBar::valueChanged, this, [this] { logic_.HScroll1_Change(); });
    OnClick(apply, [this] { logic_.ApplyBoxes(); });
    OnClick(load, [this] { logic_.LoadTable(); });
    OnClick(save, [this] { logic_.SaveTable(); });

    logic_.Form_Load();
    preview_ = AddPreview(
        this, g, 320,
        [this] {
            // Read again at each replay, so the pane follows the bar; -1 lets the type move by the
            // MoveNo its table record holds at that moment.
            return PreviewChoice{Value("HScroll1"), -1};
        },
        true, false);
    // Comes last because AddPreview has just widened the window; centring before that would leave
    // it off to the right.
    CentreIfNormal();
}

EnemyMoveEdit::EnemyMoveEdit(EditorScope g, EditorReporter reporter, QWidget* parent)
    : EditorWindow("EnemyMoveEdit", "EnemyMoveEditor", 429, 262, std::move(reporter), parent), logic_(g, *this) {
    AddLabel(this, "Label1", "No", 0, 8, 25);
    AddLabel(this, "Label2", "0", 24, 8, 25);
    QScrollBar* patternBar = AddBar(this, "VScroll1", Qt::Vertical, 64, 0, 177, kPatterns - 1, 5);
    QPushButton* patternCopy = AddButton(this, "Command1", "Copy", 0, 32, 57);
    QPushButton* patternPaste = AddButton(this, "Command2", "Past", 0, 56, 57);
    AddLabel(this, "Label3", "No", 88, 8, 33);
    AddLabel(this, "Label4", "0", 112, 8, 49);
    AddLabel(this, "Label9", "相対位置Ｘ：", 192, 8, 65);
    AddLabel(this, "Label11", "000", 264, 8, 39);  // room for a longer sum, up to the next caption
    AddLabel(this, "Label10", "相対位置Ｙ：", 304, 8, 73);
    AddLabel(this, "Label12", "000", 376, 8, 53);
    AddLabel(this, "Label5", "X増加量", 96, 40);
    AddBox(this, "Text1", "0", 144, 32, 57);
    AddLabel(this, "Label6", "Y増加量", 96, 72);
    AddBox(this, "Text2", "0", 144, 64, 57);
    AddLabel(this, "Label7", "ｱﾆﾒﾌﾚｰﾑ", 208, 40);
    AddBox(this, "Text3", "0", 264, 32, 57);
    AddLabel(this, "Label8", "ﾌﾗｸﾞ", 216, 72);
    AddBox(this, "Text4", "0", 264, 64, 57);
    QPushButton* stepCopy = AddButton(this, "Command5", "Copy", 352, 32, 73, 16);
    QPushButton* stepPaste = AddButton(this, "Command6", "Past", 352, 48, 73, 16);
    QPushButton* pasteInc = AddButton(this, "Command7", "Past && Inc", 352, 72, 73, 16);

    auto* frame = new QGroupBox(Tr("特殊編集"), this);
    frame->setObjectName("Frame1");
    // Positions inside the group box count from its own corner: Text5 at 8, 16 appears at 96, 112
    // in the window.
    frame->setGeometry(88, 96, 337, 105);
    AddBox(frame, "Text5", "0", 8, 16, 65);
    AddLabel(frame, "Label13", "から", 80, 16, 0, Qt::AlignLeft, kBoxHeight);
    AddBox(frame, "Text6", "0", 112, 16, 57);
    AddLabel(frame, "Label14", "まで", 176, 16, 0, Qt::AlignLeft, kBoxHeight);
    AddButton(frame, "Command8", "現在データを範囲ｺﾋﾟｰ", 8, 40, 137);  // laid out, no action
    QPushButton* animate = AddButton(frame, "Command9", "ｱﾆﾒｰｼｮﾝｾｯﾄ", 8, 72, 89);
    AddLabel(frame, "Label15", "最高ﾌﾚｰﾑ", 104, 80);
    AddBox(frame, "Text7", "0", 160, 72, 33);
    AddLabel(frame, "Label16", "1ﾌﾚｰﾑ時間", 200, 80);
    AddBox(frame, "Text8", "0", 264, 72, 33);

    QScrollBar* stepBar = AddBar(this, "HScroll1", Qt::Horizontal, 88, 208, 337, kPatternSteps - 1, 16);
    QPushButton* load = AddButton(this, "Command4", "読み込み", 64, 232, 73);
    QPushButton* save = AddButton(this, "Command3", "保存", 144, 232, 73);

    // The pattern bar and the step bar share one handler, which is not told which of them moved.
    connect(patternBar, &QScrollBar::valueChanged, this, [this] { logic_.Scroll_Change(); });
    connect(stepBar, &QScrollBar::valueChanged, this, [this] { logic_.Scroll_Change(); });
    OnClick(patternCopy, [this] { logic_.CopyPattern(); });
    OnClick(patternPaste, [this] { logic_.PastePattern(); });
    OnClick(save, [this] { logic_.SaveTable(); });
    OnClick(load, [this] { logic_.LoadTable(); });
    OnClick(stepCopy, [this] { logic_.CopyStep(); });
    OnClick(stepPaste, [this] { logic_.PasteStep(); });
    OnClick(pasteInc, [this] { logic_.PasteStepAndMoveOn(); });
    OnClick(animate, [this] { logic_.SetAnimation(); });

    logic_.Form_Load();
    preview_ = AddPreview(
        this, g, 437,
        [this, tables = &g.T] {
            // The pattern moves the first type that plays it, so it is seen with that type's sprite.
            int pattern = Value("VScroll1");
            // The lowest matching type wins: if types 3 and 9 both have MoveNo 7, pattern 7 is
            // shown with type 3. When no type uses the pattern, type 0 stands in, and the pattern
            // passed along still decides how it moves.
            int kind = 0;
            for (int k = 0; k < kEnemyTypes; ++k) {
                if (tables->EnemyType[static_cast<std::size_t>(k)].MoveNo == pattern) {
                    kind = k;
                    break;
                }
            }
            return PreviewChoice{kind, pattern};
        },
        false, true);
    CentreIfNormal();
}

void ShowEditorModal(EditorKind kind, EditorScope g, QWidget* parent) {
    // Built anew for each call and destroyed on return, so unsaved text in the boxes does not
    // carry over to the next opening. The empty reporter passed below sends messages to message
    // boxes.
    std::unique_ptr<EditorWindow> window;
    switch (kind) {
        case EditorKind::Stage:
            window = std::make_unique<Editor1>(g, EditorReporter{}, parent);
            break;
        case EditorKind::Enemy:
            window = std::make_unique<EnemyDataEdit>(g, EditorReporter{}, parent);
            break;
        case EditorKind::Move:
            window = std::make_unique<EnemyMoveEdit>(g, EditorReporter{}, parent);
            break;
    }
    window->exec();
}

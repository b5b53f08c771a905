/*
 * Lets the player rebind keys and pad buttons on a private copy, chosen_, which the caller reads
 * back through Chosen(). A click on a binding's button starts a question by setting askingKey_ or
 * askingPad_ to the action's index, and clears the other one. Keys answer through eventFilter or
 * keyPressEvent into TakeKey; pad buttons answer through a timer that polls LookAtPad. A usable
 * answer goes through Swap, and Show then redraws every caption from the new state.
 */
#include "app/qt/ControlsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/qt/Language.h"

namespace {
QString Tr(const char* text) {
    return Caption("Controls", text);
}
}  // namespace

ControlsDialog::ControlsDialog(const Bindings& bindings, std::function<uint32_t()> padButtonsHeld, QWidget* parent)
    : QDialog(parent), chosen_(bindings), padButtonsHeld_(std::move(padButtonsHeld)) {
    setObjectName(QStringLiteral("ControlsDialog"));
    setWindowTitle(Tr("操作の設定"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("キー"), this), 0, 1);
    grid->addWidget(new QLabel(Tr("パッド"), this), 0, 2);
    int row = 1;
    for (const ActionInfo& a : GameActions()) {
        const std::size_t i = Index(a.Action);
        grid->addWidget(new QLabel(Tr(a.Caption), this), row, 0);
        // A button that asks for this action's key or pad button; its keys pass the dialog's filter,
        // so Space, Escape and the arrows can be asked for.
        auto button = [&](const char* kind, int column, void (ControlsDialog::*ask)(GameAction)) {
            auto* b = new QPushButton(this);
            b->setObjectName(QString::fromLatin1(kind) + a.Name);
            // An auto-default button would take Return while it has the focus; with this off,
            // Return stays with OK.
            b->setAutoDefault(false);
            b->installEventFilter(this);
            connect(b, &QPushButton::clicked, this, [this, action = a.Action, ask] { (this->*ask)(action); });
            grid->addWidget(b, row, column);
            return b;
        };
        keyButtons_[i] = button("Key", 1, &ControlsDialog::AskKey);
        // A null DefaultPad leaves a null pointer here, so Show tests it before use; an empty name
        // still gets a button.
        if (a.DefaultPad) padButtons_[i] = button("Pad", 2, &ControlsDialog::AskPadButton);
        ++row;
    }
    note_ = new QLabel(
        Tr("ボタンをクリックしてから、キーかパッドのボタンを押します。他の操作が使っているものとは入れ替わります。"),
        this);
    note_->setObjectName(QStringLiteral("Note"));
    note_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* defaults = buttons->addButton(Tr("初期設定に戻す"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("Defaults"));
    defaults->setAutoDefault(false);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Ok"));
    QPushButton* cancel = buttons->addButton(Tr("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
    ok->setDefault(true);  // Return, when no key is being asked for
    connect(defaults, &QPushButton::clicked, this, [this] {
        chosen_ = Bindings::Defaults();
        // A question still open would let the next press change the defaults just restored.
        askingKey_ = askingPad_ = -1;
        Show();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    padTimer_ = new QTimer(this);
    padTimer_->setInterval(30);
    connect(padTimer_, &QTimer::timeout, this, [this] { LookAtPad(); });
    Show();
    keyButtons_[0]->setFocus();
}

// Brings the captions and the timer in line with chosen_ and the two asking indices, so it must
// follow every change to them. The pad is polled only while a pad button is asked for.
void ControlsDialog::Show() {
    for (const ActionInfo& a : GameActions()) {
        const std::size_t i = Index(a.Action);
        keyButtons_[i]->setText(askingKey_ == static_cast<int>(i) ? Tr("キーを押してください")
                                                                  : KeyName(chosen_.Keys[i]));
        if (padButtons_[i]) {
            const QString name = PadButtonName(chosen_.Pad[i]);
            padButtons_[i]->setText(askingPad_ == static_cast<int>(i) ? Tr("ボタンを押してください")
                                    : name.isEmpty()                  ? QStringLiteral("-")
                                                                      : name);
            padButtons_[i]->setEnabled(static_cast<bool>(padButtonsHeld_));
        }
    }
    if (askingPad_ >= 0)
        padTimer_->start();
    else
        padTimer_->stop();
}

void ControlsDialog::AskKey(GameAction action) {
    // A second click on the same button withdraws the question: for Down (index 1) the first click
    // sets 1, the next sets -1.
    askingKey_ = askingKey_ == static_cast<int>(Index(action)) ? -1 : static_cast<int>(Index(action));
    askingPad_ = -1;
    Show();
}

void ControlsDialog::AskPadButton(GameAction action) {
    askingPad_ = askingPad_ == static_cast<int>(Index(action)) ? -1 : static_cast<int>(Index(action));
    askingKey_ = -1;
    // Buttons already down at the click are remembered, so one must be newly pressed to count as
    // the answer.
    padBefore_ = padButtonsHeld_ ? padButtonsHeld_() : 0;
    Show();
}

// Gives value to action and hands the old value to each other action that had it, unless the two
// may share a pad button. With Up on A and Fire on X, asking A for Fire leaves Up on X and Fire on
// A.
void ControlsDialog::Swap(std::array<int, kGameActions>& values, GameAction action, int value, bool pad) {
    const std::size_t i = Index(action);
    for (const ActionInfo& other : GameActions()) {
        const std::size_t j = Index(other.Action);
        if (j == i || values[j] != value) continue;
        if (pad && MaySharePadButton(action, other.Action)) continue;
        values[j] = values[i];  // the other action takes this one's old key or button
    }
    // Comes after the loop, which still needs the old value.
    values[i] = value;
}

void ControlsDialog::TakeKey(int qtKey) {
    if (askingKey_ < 0) return;
    const auto action = static_cast<GameAction>(askingKey_);
    // Only a key that survives the trip to its name and back is taken, as the settings keep keys
    // by name; another ends the question with nothing changed.
    if (const auto key = KeyNamed(KeyName(qtKey))) Swap(chosen_.Keys, action, *key, false);
    askingKey_ = -1;
    Show();
}

void ControlsDialog::LookAtPad() {
    if (askingPad_ < 0 || !padButtonsHeld_) return;
    const uint32_t held = padButtonsHeld_();
    // Bits set now but not at the last look: 0101 held after 0001 gives 0100.
    const uint32_t pressed = held & ~padBefore_;
    padBefore_ = held;
    if (!pressed) return;
    // Of several buttons pressed between two looks, the lowest number wins. The search ends
    // because pressed is not zero here.
    int button = 0;
    while (!(pressed & PadBit(button))) ++button;
    Swap(chosen_.Pad, static_cast<GameAction>(askingPad_), button, true);
    askingPad_ = -1;
    Show();
}

// While a key is asked for, every key is the answer, Escape, Space and the arrows among them.
bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && askingKey_ >= 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Repeats of a held key are swallowed without being taken as an answer.
        if (!key->isAutoRepeat()) TakeKey(key->key());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Catches presses that come to the dialog without passing the filter, which only the binding
// buttons have. Returning early keeps Escape from closing the dialog while a key is asked for.
void ControlsDialog::keyPressEvent(QKeyEvent* event) {
    if (askingKey_ >= 0) {
        if (!event->isAutoRepeat()) TakeKey(event->key());
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "app/qt/QtPlatform.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>
#include <utility>

#include "app/App.h"
#include "app/qt/ControlsDialog.h"
#include "app/qt/HowToPlay.h"
#include "app/qt/Language.h"
#include "editors/qt/EditorWindows.h"
#include "game/BetweenFrames.h"
#include "platform/Services.h"

namespace {
constexpr auto kScaleKey = "display/scale";
constexpr auto kFullScreenKey = "display/fullscreen";
constexpr auto kLanguageKey = "Language";              // in [General]
constexpr auto kSmoothMotionKey = "SmoothMotion";      // in [General]
constexpr auto kReduceFlashingKey = "ReduceFlashing";  // in [General]
constexpr auto kStagePicturesKey = "StagePictures";    // in [General]
}  // namespace

bool QtMenuMarks::Checked(MenuItem item) {
    return form_.Action(item)->isChecked();
}
void QtMenuMarks::SetChecked(MenuItem item, bool checked) {
    form_.Action(item)->setChecked(checked);
}
bool QtMenuMarks::Enabled(MenuItem item) {
    return form_.Action(item)->isEnabled();
}
void QtMenuMarks::SetEnabled(MenuItem item, bool enabled) {
    form_.Action(item)->setEnabled(enabled);
}

void QtKeyboard::TakeEvents() {
    if (!taken_ || clock_.Now() != takenAt_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        EventsTaken();
    }
}

uint16_t QtKeyboard::GetAsyncKeyState(int vk) {
    TakeEvents();
    return table_.GetAsyncKeyState(vk);
}

bool QtKeyboard::HeldNow(int vk) {
    TakeEvents();
    return table_.HeldNow(vk);
}

void QtKeyboard::EventsTaken() {
    taken_ = true;
    takenAt_ = clock_.Now();
}

void QtShell::ShowMessage(const std::string& text) {
    const QString shown = Caption("Message", text);
    if (scripted_) {
        // Nobody is there to press OK: the box is said on stdout and dismissed at once.
        std::cout << "message: " << shown.toStdString() << std::endl;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilmare"), shown, QMessageBox::Ok, &form_);
    box.exec();
    keys_.ReleaseAll();
    form_.TakeFocusLoss();  // the box had the focus, and play waited for it: it goes on as it was
}

std::optional<std::filesystem::path> QtShell::AskFile(FileQuestion question) {
    if (scripted_) {
        auto answer = script_ ? script_->TakeFileAnswer() : std::nullopt;
        if (!answer) return std::nullopt;
        return std::filesystem::path(*answer);
    }
    const QString filter = QStringLiteral("Quilmare replay (*.qrp);;All files (*)");
    const QString file =
        question == FileQuestion::SaveReplay
            ? QFileDialog::getSaveFileName(&form_, Caption("Dialog", "リプレイを保存"), QStringLiteral("replay.qrp"),
                                           filter)
            : QFileDialog::getOpenFileName(&form_, Caption("Dialog", "リプレイを開く"), QString(), filter);
    keys_.ReleaseAll();     // key releases went to the dialog
    form_.TakeFocusLoss();  // and so did the focus: a replay chosen here starts at once, not paused
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

void QtShell::OpenEditor(EditorKind kind) {
    ShowEditorModal(kind, g_, &form_);
    keys_.ReleaseAll();  // key releases went to the editor
    form_.TakeFocusLoss();
}

void QtShell::EndProgram() {
    std::cout.flush();
    std::cerr.flush();
    throw ProgramEnd{};
}

void QtShell::RefreshCanvas() {
    form_.Crt()->Show(WindowPicture(g_, g_, g_), true, !smooth_);
}

// A scripted session's screen refreshes 60 times a second, on its own clock.
uint32_t QtShell::RefreshPeriodUs() {
    constexpr uint32_t kUnknown = 16667;
    if (scripted_) return kUnknown;
    const QWindow* window = form_.windowHandle();
    const QScreen* screen = window ? window->screen() : nullptr;
    const qreal hz = screen ? screen->refreshRate() : 0;
    return hz >= 20 && hz <= 1000 ? static_cast<uint32_t>(1e6 / hz) : kUnknown;
}

void QtShell::ShowAtOnce(Surface& picture) {
    form_.Crt()->Show(picture, true, false);
}

void QtShell::SetSmoothMotion(bool on, bool keep) {
    smooth_ = on;
    if (keep && prefs_) prefs_->setValue(kSmoothMotionKey, on);
}

// A scripted session looks at every picture it asks for: none is ever taken for unseen.
uint32_t QtShell::CanvasHeldFor() {
    return scripted_ ? 0 : form_.Crt()->HoldsPictureFor();
}

DisplayChoice LoadDisplayChoice(QSettings& prefs) {
    DisplayChoice choice;
    bool ok = false;
    const int scale = prefs.value(kScaleKey, 1).toInt(&ok);
    if (ok && scale >= 1 && scale <= 4) choice.Scale = scale;  // anything else found there means 1
    choice.FullScreen = prefs.value(kFullScreenKey).toString() == QStringLiteral("true");
    choice.SmoothMotion = prefs.value(kSmoothMotionKey).toString() == QStringLiteral("true");
    choice.ReduceFlashing = prefs.value(kReduceFlashingKey).toString() == QStringLiteral("true");
    choice.StagePictures = prefs.value(kStagePicturesKey).toString() == QStringLiteral("true");
    return choice;
}

std::string LoadLanguageCode(QSettings& prefs) {
    const std::string code = prefs.value(kLanguageKey).toString().toStdString();
    if (code.empty() || LanguageNamed(code)) return code.empty() ? "ja" : code;
    std::cerr << "quilmare: " << prefs.fileName().toStdString() << ": [General] Language=" << code
              << " is neither ja nor en; the captions stay Japanese\n";
    return "ja";
}

int ShowFittingScale(MainForm& form, int asked) {
    const int shown = form.SetScale(asked);
    if (shown != asked)
        std::cerr << "quilmare: the window at " << asked << "x does not fit the screen; it is shown at " << shown
                  << "x\n";
    constexpr MenuItem kScaleItems[] = {MenuItem::Scale1x, MenuItem::Scale2x, MenuItem::Scale3x, MenuItem::Scale4x};
    for (int factor = 1; factor <= 4; ++factor) form.Action(kScaleItems[factor - 1])->setChecked(factor == shown);
    return shown;
}

void QtShell::ShowScale(int factor) {
    const int shown = ShowFittingScale(form_, factor);
    if (prefs_) prefs_->setValue(kScaleKey, shown);
}

void QtShell::ShowFullScreen(bool on) {
    form_.SetFullScreen(on);
    if (prefs_) prefs_->setValue(kFullScreenKey, on);
}

void QtShell::UseLanguage(const std::string& code) {
    const auto language = LanguageNamed(code);
    if (!language) return;
    if (!::UseLanguage(*language)) std::cerr << "quilmare: the English captions cannot be loaded\n";
    form_.RetranslateMenus();
    if (prefs_) prefs_->setValue(kLanguageKey, QString::fromLatin1(LanguageCode(*language)));
}

void QtShell::ShowHowToPlay() {
    const QString text = HowToPlayText(form_.CurrentBindings());
    if (scripted_) {
        std::cout << "how to play:\n" << text.toStdString() << std::endl;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Caption("Menu", "遊び方"), text, QMessageBox::Ok, &form_);
    box.exec();
    keys_.ReleaseAll();
    form_.TakeFocusLoss();  // as after any message box: play goes on as it was
}

void QtShell::KeepReduceFlashing(bool on) {
    if (prefs_) prefs_->setValue(kReduceFlashingKey, on);
}

void QtShell::KeepStagePictures(bool on) {
    if (prefs_) prefs_->setValue(kStagePicturesKey, on);
}

void QtShell::OpenControls() {
    std::function<uint32_t()> padButtons;
    if (pad_ && padLayout_ && g_.JoyEnabled)
        padButtons = [this] { return PadPlugged(g_, *pad_) ? padLayout_->Seen : 0u; };
    ControlsDialog dialog(form_.CurrentBindings(), padButtons, &form_);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    keys_.ReleaseAll();     // key releases went to the dialog
    form_.TakeFocusLoss();  // and so did the focus
    if (!chosen) return;
    form_.SetBindings(dialog.Chosen());
    if (padLayout_) *padLayout_ = dialog.Chosen().Layout();
    if (prefs_) {
        WriteBindings(*prefs_, dialog.Chosen());
        prefs_->sync();
    }
}

void QtShell::ShowPaused(bool paused) {
    form_.Crt()->SetPaused(paused);
}

void QtEventPump::DoEvents() {
    ++servicings_;
    if (script_) script_->Run(g_, keys_, servicings_);
    // A print or clear shows the canvas at the next processing of events.
    if (g_.Crt.Dirty) {
        const bool smooth = g_.P.shell && g_.P.shell->SmoothMotion();
        form_.Crt()->Show(WindowPicture(g_, g_, g_), false, !smooth);
        g_.Crt.Dirty = false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (keyboard_) keyboard_->EventsTaken();
    for (int n = form_.TakePauseKeys(); n > 0; --n) TogglePause(g_, g_);
    if (pad_ && padPause_.Pressed(g_, g_, *pad_)) TogglePause(g_, g_);
    // The pad's abandon button, when the player has given it one, is Escape to the game.
    if (pad_) {
        const bool abandon = PadRoleHeld(g_, *pad_, JOY_PAD_ABANDON);
        if (abandon && !padAbandonHeld_) keys_.KeyDown(VK_ESCAPE);
        if (!abandon && padAbandonHeld_) keys_.KeyUp(VK_ESCAPE);
        padAbandonHeld_ = abandon;
    }
    if (pad_ && padLoss_.PulledOut(g_, g_, *pad_)) PauseOnFocusLoss(g_, g_);
    if (form_.TakeFocusLoss()) {
        PauseOnFocusLoss(g_, g_);
        menuHolds_ = false;  // the pause is the lost focus's now: it waits for the pause key
    }
    for (MenuItem item : form_.TakeClicks()) MenuClick(g_, item);
    // A menu open during play holds it still; once the menu has closed, and its command (if one
    // was chosen) has run just now, play goes on. A pause made before the menu opened stays.
    if (form_.MenuOpen()) {
        if (!g_.Paused) {
            PauseOnFocusLoss(g_, g_);
            menuHolds_ = g_.Paused;
        }
    } else if (std::exchange(menuHolds_, false)) {
        g_.Paused = false;
    }
    if (form_.CloseRequested()) Form_Unload(g_);
    if (afterFirst_) std::exchange(afterFirst_, nullptr)();
}

void QtEventPump::WaitForEvents() {
    if (script_ && !script_->Done()) return;
    // A pad tells the window nothing: while one is in use, the wait gives way often enough for its
    // Start to end a pause.
    constexpr int kPadLookMs = 20;
    if (pad_ && g_.JoyEnabled) QTimer::singleShot(kPadLookMs, &form_, [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (keyboard_) keyboard_->EventsTaken();
}

void QtEventPump::WaitForEventsAtMost(uint32_t ms) {
    if (!realClock_ || (script_ && !script_->Done()) || ms == 0) return;
    if (!timeout_) {
        // One timer for every wait, precise: a coarse one may end a six-second wait 300 ms late.
        timeout_ = new QTimer(&form_);
        timeout_->setSingleShot(true);
        timeout_->setTimerType(Qt::PreciseTimer);
    }
    timeout_->start(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    timeout_->stop();
    if (keyboard_) keyboard_->EventsTaken();
}

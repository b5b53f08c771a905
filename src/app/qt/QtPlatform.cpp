#include "app/qt/QtPlatform.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "editors/qt/EditorWindows.h"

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

uint16_t QtKeyboard::GetAsyncKeyState(int vk) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return table_.GetAsyncKeyState(vk);
}

void QtShell::ShowMessage(const std::string& text) {
    if (scripted_) {
        // Nobody is there to press OK: the box is said on stdout and dismissed at once.
        std::cout << "message: " << text << std::endl;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilmare"), QString::fromStdString(text), QMessageBox::Ok,
                    &form_);
    box.exec();
    keys_.ReleaseAll();
}

void QtShell::OpenEditor(EditorKind kind) {
    ShowEditorModal(kind, g_, &form_);
    keys_.ReleaseAll();  // key releases went to the editor
}

void QtShell::EndProgram() {
    std::cout.flush();
    std::cerr.flush();
    throw ProgramEnd{};
}

void QtShell::RefreshCanvas() {
    form_.Crt()->Show(g_.Crt, true);
}

void QtEventPump::DoEvents() {
    ++servicings_;
    if (script_) script_->Run(g_, keys_, servicings_);
    // A print or clear shows the canvas at the next processing of events.
    if (g_.Crt.Dirty) {
        form_.Crt()->Show(g_.Crt, false);
        g_.Crt.Dirty = false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (MenuItem item : form_.TakeClicks()) MenuClick(g_, item);
    if (form_.CloseRequested()) Form_Unload(g_);
}

// The entry point the main window's shell uses: the editor shown modally, its messages in message
// boxes, and the call returning only when the window is closed.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "EditorTestSupport.h"

namespace {

// Runs `step` on the modal widget each time one is up, until `step` returns true.
void WhileModal(std::function<bool(QWidget*)> step) {
    // Returns at once, so it must be called before the modal window opens; the ticks then arrive
    // inside that window's event loop. Whatever the step captures by reference has to outlive the
    // modal call.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && step(modal)) {
            timer->stop();
            // Deletion is deferred because this code runs inside the timer's own signal.
            timer->deleteLater();
        }
    });
    timer->start();
}

// Needs strong red with both other channels held down: white fails on its green of 255, while a
// pink of 255, 128, 128 passes.
bool Reddish(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 200 && qBlue(c) < 200;
}

}  // namespace

TEST(EditorModal, StageEditorShowsModallyMarksARefusedBoxAndSaysWhy) {
    EnsureQtApp();
    TestGame game;
    game->StageData[0].X = 4;
    // Puts the 4 into the file, so the editor still has it after reading the table on opening.
    StageFileFromMemory(game);
    std::string title, message, editorName;
    bool marked = false, unmarkedBefore = false;
    int stage = 0;
    WhileModal([&](QWidget* modal) {
        if (stage == 0) {
            editorName = modal->objectName().toStdString();
            QImage before = modal->grab().toImage();
            QLineEdit* box = Box(modal, "Text1");
            // Six pixels in from the right edge, at half height, to sample the background rather
            // than the short text at the left.
            QPoint inside = box->geometry().topLeft() + QPoint(box->width() - 6, box->height() / 2);
            unmarkedBefore = !Reddish(before.pixel(inside));
            Type(modal, "Text1", "abc");
            Click(modal, "Command3");
            QImage after = modal->grab().toImage();
            marked = Reddish(after.pixel(inside));
            // Set last, so typing and clicking happen once and later ticks deal with the message
            // box.
            stage = 1;
            return false;
        }
        if (QMessageBox* box = qobject_cast<QMessageBox*>(modal)) {
            title = box->windowTitle().toStdString();
            message = box->text().toStdString();
            box->accept();
            return false;
        }
        // A stored message means the box has been seen and accepted, so the modal widget is now
        // the editor again.
        if (!message.empty()) {
            modal->close();
            return true;
        }
        return false;
    });
    ShowEditorModal(EditorKind::Stage, game.g(), nullptr);  // returns once the editor is closed
    EXPECT_EQ(editorName, "Editor1");
    EXPECT_TRUE(unmarkedBefore);
    EXPECT_TRUE(marked);
    EXPECT_EQ(title, "Quilmare");
    EXPECT_NE(message.find("X: \"abc\" is not a number"), std::string::npos) << message;
    // The refused text must leave the value in memory as it was.
    EXPECT_EQ(game->StageData[0].X, 4.0f);
}

TEST(EditorModal, OpeningOnAMissingFileSaysSoOnceTheWindowIsUp) {
    EnsureQtApp();
    TestGame game;  // an empty program folder: no EneMove.DAT
    std::string message;
    bool editorVisible = false;
    WhileModal([&](QWidget* modal) {
        if (QMessageBox* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text().toStdString();
            // Read before accept(), while the box is still up, to prove that the editor was
            // already visible behind it.
            editorVisible = box->parentWidget() && box->parentWidget()->isVisible();
            box->accept();
            return false;
        }
        if (!message.empty()) {
            modal->close();
            return true;
        }
        return false;
    });
    ShowEditorModal(EditorKind::Move, game.g(), nullptr);
    EXPECT_EQ(message, "EneMove.DAT could not be opened; the table in memory is unchanged.");
    EXPECT_TRUE(editorVisible);
}

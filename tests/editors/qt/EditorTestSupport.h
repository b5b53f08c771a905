// Driving the editor windows as a designer would: typing into boxes, scrolling, clicking.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "editors/qt/EditorWindows.h"
#include "support/Fakes.h"

// One QApplication for the whole test program, made on first use.
inline void EnsureQtApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quilmare_qt_tests";
    static char* argv[] = {name, nullptr};
    UseLargeOffscreenScreen();
    new QApplication(argc, argv);
}

// The appearance table as set up in memory, written to the start mode's file: the stage editor
// reads that file when it opens.
inline void StageFileFromMemory(TestGame& game) {
    WriteStageTable(game.Dir / StageFileName(game->StartMode), game->StageData);
}

// Messages the editor would have shown in a message box.
struct CapturedMessages {
    std::vector<std::string> Lines;
    EditorReporter Reporter() {
        return [this](const std::string& m) { Lines.push_back(m); };
    }
};

inline QLineEdit* Box(QWidget* w, const char* name, int index = -1) {
    for (QLineEdit* box : w->findChildren<QLineEdit*>(name)) {
        if (index < 0 || box->property("index").toInt() == index) return box;
    }
    return nullptr;
}

inline QString BoxText(QWidget* w, const char* name, int index = -1) {
    QLineEdit* box = Box(w, name, index);
    return box ? box->text() : QString("<no box %1>").arg(name);
}

inline QString LabelText(QWidget* w, const char* name) {
    QLabel* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QString("<no label %1>").arg(name);
}

// Replaces the box's text by typing, as the designer would.
inline void Type(QWidget* w, const char* name, const QString& text, int index = -1) {
    QLineEdit* box = Box(w, name, index);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

inline void Click(QWidget* w, const char* name) {
    QPushButton* b = w->findChild<QPushButton*>(name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// One press of the bar's arrow (forward when steps > 0), |steps| times.
inline void Arrow(QWidget* w, const char* bar, int steps) {
    QScrollBar* b = w->findChild<QScrollBar*>(bar);
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        b->triggerAction(steps > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    }
}

inline void ScrollTo(QWidget* w, const char* bar, int value) {
    w->findChild<QScrollBar*>(bar)->setValue(value);
}

inline int BarValue(QWidget* w, const char* bar) {
    return w->findChild<QScrollBar*>(bar)->value();
}

inline int MarkOf(QWidget* w, const char* name, int index = -1) {
    return Box(w, name, index)->property("mark").toInt();
}

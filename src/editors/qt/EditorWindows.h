// The three editor windows, shown modally over the main window.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/State.h"
#include "editors/EditorForm.h"
#include "editors/EditorLogic.h"

class QWidget;
class PreviewPane;

// Creates the editor window of that kind and shows it modally; returns when it is closed.
void ShowEditorModal(EditorKind kind, EditorScope g, QWidget* parent);

// Where an editor's messages go. Empty: a message box over the window, titled "Quilmare".
using EditorReporter = std::function<void(const std::string& message)>;

// An editor window: its controls found by their names, as the editor logic addresses them.
class EditorWindow : public QDialog, public EditorForm {
public:
    EditorWindow(const char* name, const char* caption, int clientWidth, int clientHeight, EditorReporter reporter,
                 QWidget* parent);

    std::string Text(const std::string& box, int index) override;
    void SetText(const std::string& box, const std::string& text, int index) override;
    std::string Caption(const std::string& label) override;
    void SetCaption(const std::string& label, const std::string& text) override;
    int Value(const std::string& scrollBar) override;
    void SetValue(const std::string& scrollBar, int value) override;
    void Mark(const std::string& box, int index, BoxMark mark, const std::string& why) override;
    void Report(const std::string& message) override;

protected:
    // An editor moves to the centre of the screen when it opens, if it is in its normal state.
    void CentreIfNormal();
    void showEvent(QShowEvent* event) override;
    // An editor is closed with its close box only; Escape does not throw the window away.
    void keyPressEvent(QKeyEvent* event) override;

private:
    EditorReporter reporter_;
    std::vector<std::string> pending_;  // messages from before the window was shown
};

// "敵出現テーブルエディタ": the appearance table, record by record.
class Editor1 : public EditorWindow {
public:
    explicit Editor1(EditorScope g, EditorReporter reporter = {}, QWidget* parent = nullptr);
    Editor1Logic& Logic() { return logic_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Editor1Logic logic_;
};

// "敵データ編集": the 50 enemy types.
class EnemyDataEdit : public EditorWindow {
public:
    explicit EnemyDataEdit(EditorScope g, EditorReporter reporter = {}, QWidget* parent = nullptr);
    EnemyDataEditLogic& Logic() { return logic_; }
    PreviewPane& Preview() { return *preview_; }

private:
    EnemyDataEditLogic logic_;
    PreviewPane* preview_ = nullptr;
};

// "EnemyMoveEditor": the 50 movement patterns, step by step.
class EnemyMoveEdit : public EditorWindow {
public:
    explicit EnemyMoveEdit(EditorScope g, EditorReporter reporter = {}, QWidget* parent = nullptr);
    EnemyMoveEditLogic& Logic() { return logic_; }
    PreviewPane& Preview() { return *preview_; }

private:
    EnemyMoveEditLogic logic_;
    PreviewPane* preview_ = nullptr;
};

// The three editors' behaviour, handler by handler, over an EditorForm. A button's handler is
// named for what the button does; the scroll bars' and the form's keep their event names
// (HScroll1_Change, Form_Load).
#pragma once

#include <optional>
#include <string>

#include "core/State.h"
#include "editors/EditorForm.h"

// Editor1: the appearance table of the current start mode, record by record.
class Editor1Logic {
public:
    Editor1Logic(EditorScope g, EditorForm& form) : g_(g), form_(form) {}
    void Form_Load();        // reads the start mode's file, shows the record at the scroll bar
    void HScroll1_Change();  // shows the record chosen
    void ApplyBoxes();       // "変更": the boxes into the record
    void LoadTable();        // "読み込み": the start mode's file into the table
    void SaveTable();        // "保存": the table into the start mode's file
    // Works on the appearance file of that start mode from now on (0, 2, 3 or 4), and loads it.
    void ChooseTable(StartKind startMode);
    // The start mode whose file load and save use: the one chosen here, else the game's.
    StartKind TableMode() const;

private:
    void ShowRecord();
    void MarkNo(int16_t no);
    // The start mode's appearance file name; empty (and said) when the mode has none.
    std::string StageFile(const char* action);
    EditorScope g_;
    EditorForm& form_;
    std::optional<StartKind> chosenMode_;
};

// EnemyDataEdit: the 50 enemy types.
class EnemyDataEditLogic {
public:
    EnemyDataEditLogic(EditorScope g, EditorForm& form) : g_(g), form_(form) {}
    void Form_Load();        // reads EnemyData.DAT, shows type 0
    void HScroll1_Change();  // LoadData
    void ApplyBoxes();       // "変更": UpLoad
    void LoadTable();        // "読み込み"
    void SaveTable();        // "保存", then LoadData
    void LoadData();
    void UpLoad();

private:
    bool ReadFile();
    void MarkMoveNo(uint8_t moveNo);
    EditorScope g_;
    EditorForm& form_;
};

// EnemyMoveEdit: the 50 movement patterns, step by step. The boxes reach the table whenever the
// designer moves to another step or pattern, and by the step paste buttons.
class EnemyMoveEditLogic {
public:
    EnemyMoveEditLogic(EditorScope g, EditorForm& form) : g_(g), form_(form) {}
    void Form_Load();           // reads EneMove.DAT, shows pattern 0 step 0
    void Scroll_Change();       // either scroll bar: UpLoad, then Load
    void CopyPattern();         // pattern "Copy"
    void PastePattern();        // pattern "Past"
    void SaveTable();           // "保存"
    void LoadTable();           // "読み込み"
    void CopyStep();            // step "Copy"
    void PasteStep();           // step "Past"
    void PasteStepAndMoveOn();  // "Past && Inc"
    void SetAnimation();        // "ｱﾆﾒｰｼｮﾝｾｯﾄ"
    void Load();
    void UpLoad();

private:
    int Pattern() { return form_.Value("VScroll1"); }
    int Step() { return form_.Value("HScroll1"); }
    void ShowPosition();
    void SetBoxes(const EneMoveRec& rec);
    // The four boxes as a step; refused boxes keep the field of `old`.
    EneMoveRec ReadBoxes(const EneMoveRec& old, const std::string& where);
    bool ReadFile();
    EditorScope g_;
    EditorForm& form_;
    EneMoveRec shown_{};  // the step the four boxes were last filled from
};

// The relative position after step s of pattern p: the increments of steps 0 to s summed in double
// precision, the running sum written as text (15 significant digits) and read back at every step.
std::string RelativePositionText(const EneMoveTable& table, int p, int s, bool yAxis);

// Fills the animation frames of pattern p: each frame number on hold + 1 consecutive steps, the
// numbers running 0 .. highest and starting again at 0. hold must be a whole number 0 to 255.
void AnimationSet(EneMoveTable& table, int p, double highest, int hold);

// Whether an appearance entry's No names something: an enemy type (0 to 49), a command of the
// stage script or a pure wait. Below 0 and 50 to 238 it would spawn a type that does not exist.
bool StageNoNamesSomething(int16_t no);

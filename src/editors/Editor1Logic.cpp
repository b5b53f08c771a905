// The appearance table editor: one record of StageData at a time, applied with "変更", and the
// whole table loaded from or saved to the file of the start mode chosen at that moment.

#include "core/Vocabulary.h"
#include "data/Tables.h"
#include "editors/EditorLogic.h"
#include "editors/Fields.h"
#include "editors/NumberText.h"
#include "editors/TableFiles.h"

namespace {

// The five boxes of a record, with the captions the designer sees beside them.
constexpr const char* kBoxes[5] = {"Text1", "Text2", "Text3", "Text4", "Text5"};

// Keeps the index inside StageData whatever the scroll bar reports: -1 becomes 0, and
// kStageRecords becomes kStageRecords - 1.
int ClampRecord(int k) {
    return k < 0 ? 0 : (k >= kStageRecords ? kStageRecords - 1 : k);
}

}  // namespace

// The gap runs from kEnemyTypes up to, but not including, kFirstCommand: 49 and 239 pass, while
// 50, 238 and -1 do not.
bool StageNoNamesSomething(int16_t no) {
    return no >= 0 && !(no >= kEnemyTypes && no < kFirstCommand);
}

void Editor1Logic::Form_Load() {
    // The designer sees the file, not whatever the last game left in the table: a save right after
    // opening then writes back exactly what was read.
    if (std::string name = StageFile("loaded"); !name.empty())
        LoadTableFile(form_, g_.TableToLoad(name), g_.T.StageData, kStageFileSize, ReadStageTable);
    // Runs even when nothing was loaded, so the boxes then show the table already in memory.
    ShowRecord();
}

void Editor1Logic::ChooseTable(StartKind startMode) {
    // A mode without a file is ignored without a message, and the earlier choice stays in force.
    if (StageFileName(startMode).empty()) return;
    // Must be set before LoadTable, which finds its file through TableMode.
    chosenMode_ = startMode;
    LoadTable();
}

// Tests whether a choice was made, not its value: start mode 0 is a real choice and must win over
// the game's mode.
StartKind Editor1Logic::TableMode() const {
    return chosenMode_ ? *chosenMode_ : g_.StartMode;
}

void Editor1Logic::HScroll1_Change() {
    ShowRecord();
}

// Fills the boxes from the table without storing them first, so typed text that was not applied is
// lost on scrolling.
void Editor1Logic::ShowRecord() {
    int k = ClampRecord(form_.Value("HScroll1"));
    const StageRec& rec = g_.T.StageData[static_cast<std::size_t>(k)];
    form_.SetCaption("Label2", IntText(k));
    form_.SetText("Text1", FloatText(rec.X));
    form_.SetText("Text2", FloatText(rec.Y));
    form_.SetText("Text3", IntText(rec.No));
    form_.SetText("Text4", IntText(rec.Counter));
    form_.SetText("Text5", IntText(rec.Power));
    // Old marks go first; clearing them after MarkNo would wipe its warning.
    for (const char* box : kBoxes) form_.Mark(box, -1, BoxMark::None, {});
    MarkNo(rec.No);
}

// Only ever adds a warning, so callers clear the mark of Text3 beforehand.
void Editor1Logic::MarkNo(int16_t no) {
    if (StageNoNamesSomething(no)) return;
    form_.Mark("Text3", -1, BoxMark::Warning,
               "No " + IntText(no) + " names no enemy type (0 to 49) and no command of the stage script");
}

// Each box stands alone: a refused one keeps its field while the others are stored, and all
// refusals share one message at the end.
void Editor1Logic::ApplyBoxes() {
    int k = ClampRecord(form_.Value("HScroll1"));
    StageRec& rec = g_.T.StageData[static_cast<std::size_t>(k)];
    Refusals refusals;
    auto mark = [&](const char* box, bool refused) {
        // Lines.back() is the refusal just noted, so each box must be marked before the next Note.
        form_.Mark(box, -1, refused ? BoxMark::Refused : BoxMark::None, refused ? refusals.Lines.back() : "");
    };

    std::string text = form_.Text("Text1");
    auto x = ToFloat(text, rec.X);
    // Note comes before the assignment because its message quotes the old value.
    bool refused = refusals.Note(x, "X", text, kFloatRange, FloatText(rec.X));
    rec.X = x.Value;
    mark("Text1", refused);

    text = form_.Text("Text2");
    auto y = ToFloat(text, rec.Y);
    refused = refusals.Note(y, "Y", text, kFloatRange, FloatText(rec.Y));
    rec.Y = y.Value;
    mark("Text2", refused);

    text = form_.Text("Text3");
    auto no = ToInt16(text, rec.No);
    refused = refusals.Note(no, "No", text, kInt16Range, IntText(rec.No));
    rec.No = no.Value;
    mark("Text3", refused);
    // 100 fits the field, so it is stored and gets a warning; 40000 does not fit, and its refusal
    // mark must not be replaced by one.
    if (!refused) MarkNo(rec.No);

    text = form_.Text("Text4");
    auto counter = ToInt16(text, rec.Counter);
    refused = refusals.Note(counter, "Counter", text, kInt16Range, IntText(rec.Counter));
    rec.Counter = counter.Value;
    mark("Text4", refused);

    text = form_.Text("Text5");
    auto power = ToByte(text, rec.Power);
    refused = refusals.Note(power, "Power", text, kByteRange, IntText(rec.Power));
    rec.Power = power.Value;
    mark("Text5", refused);

    if (!refusals.Empty()) form_.Report(refusals.Message("Record " + IntText(k) + ": not every box was applied."));
}

std::string Editor1Logic::StageFile(const char* action) {
    std::string name = StageFileName(TableMode());
    if (name.empty())
        form_.Report("No appearance file belongs to start mode " + IntText(static_cast<int>(TableMode())) +
                     "; nothing was " + action + ".");
    return name;
}

void Editor1Logic::LoadTable() {
    std::string name = StageFile("loaded");
    if (name.empty()) return;
    // After a failed load the table is unchanged, so the boxes are left alone along with anything
    // typed in them.
    if (LoadTableFile(form_, g_.TableToLoad(name), g_.T.StageData, kStageFileSize, ReadStageTable)) ShowRecord();
}

void Editor1Logic::SaveTable() {
    std::string name = StageFile("saved");
    if (name.empty()) return;
    // Writes the table, not the boxes: text not yet applied does not reach the file.
    SaveTableFile(form_, g_.TableToSave(name), g_.T.StageData, kStageFileSize, WriteStageTable);
}

// The enemy type editor: the seven boxes of the Text1 group against one EnemyTypeRec.
#include "data/Tables.h"
#include "editors/EditorLogic.h"
#include "editors/Fields.h"
#include "editors/NumberText.h"
#include "editors/TableFiles.h"

namespace {

// Keeps the index inside EnemyType: -1 becomes 0, and 50 becomes 49.
int ClampType(int k) {
    return k < 0 ? 0 : (k >= kEnemyTypes ? kEnemyTypes - 1 : k);
}

// Members of Text1, in order, with the caption beside each.
constexpr const char* kCaptions[7] = {"X", "Y", "Height", "Width", "BomType", "Score", "MoveNo"};

// Null means the member is not a 16-bit field; LoadData and UpLoad use that to turn to ByteField.
int16_t* WordField(EnemyTypeRec& rec, int member) {
    switch (member) {
        case 0:
            return &rec.X;
        case 1:
            return &rec.Y;
        case 2:
            return &rec.Height;
        case 3:
            return &rec.Width;
        default:
            return nullptr;
    }
}

// Covers exactly the members WordField leaves out of 0 to 6, so a caller that tried WordField
// first may dereference the result unchecked. A new member needs a case in one of the two.
uint8_t* ByteField(EnemyTypeRec& rec, int member) {
    switch (member) {
        case 4:
            return &rec.BomType;
        case 5:
            return &rec.Score;
        case 6:
            return &rec.MoveNo;
        default:
            return nullptr;
    }
}

}  // namespace

void EnemyDataEditLogic::Form_Load() {
    ReadFile();
    LoadData();
}

void EnemyDataEditLogic::HScroll1_Change() {
    LoadData();
}

void EnemyDataEditLogic::ApplyBoxes() {
    UpLoad();
}

void EnemyDataEditLogic::LoadTable() {
    // A failed read leaves both the table and the boxes as they were.
    if (ReadFile()) LoadData();
}

void EnemyDataEditLogic::SaveTable() {
    SaveTableFile(form_, g_.TableToSave(kEnemyDataFile), g_.T.EnemyType, kEnemyTypeFileSize, WriteEnemyTypeTable);
    // Runs whether or not the save succeeded: the boxes return to the table's values, and typed
    // text that was not applied is dropped, having reached neither table nor file.
    LoadData();
}

void EnemyDataEditLogic::LoadData() {
    int k = ClampType(form_.Value("HScroll1"));
    EnemyTypeRec& rec = g_.T.EnemyType[static_cast<std::size_t>(k)];
    for (int member = 0; member < 7; ++member) {
        long value = WordField(rec, member) ? *WordField(rec, member) : *ByteField(rec, member);
        form_.SetText("Text1", IntText(value), member);
        form_.Mark("Text1", member, BoxMark::None, {});
    }
    // Comes after the loop, which clears the mark of box 6 and would erase the warning.
    MarkMoveNo(rec.MoveNo);
    form_.SetCaption("Label8", IntText(k));
}

// Stores the boxes one by one into the type at the scroll bar; a refused box leaves its own field
// alone and does not stop the rest.
void EnemyDataEditLogic::UpLoad() {
    int k = ClampType(form_.Value("HScroll1"));
    EnemyTypeRec& rec = g_.T.EnemyType[static_cast<std::size_t>(k)];
    Refusals refusals;
    for (int member = 0; member < 7; ++member) {
        std::string text = form_.Text("Text1", member);
        bool refused;
        if (int16_t* word = WordField(rec, member)) {
            auto c = ToInt16(text, *word);
            // The old value is quoted here, so this must precede the assignment. When refused,
            // c.Value is that old value and storing it changes nothing.
            refused = refusals.Note(c, kCaptions[member], text, kInt16Range, IntText(*word));
            *word = c.Value;
        } else {
            uint8_t* byte = ByteField(rec, member);
            auto c = ToByte(text, *byte);
            refused = refusals.Note(c, kCaptions[member], text, kByteRange, IntText(*byte));
            *byte = c.Value;
        }
        form_.Mark("Text1", member, refused ? BoxMark::Refused : BoxMark::None, refused ? refusals.Lines.back() : "");
        // Follows the Mark above, which would otherwise clear the warning. A refused box keeps its
        // refusal mark instead.
        if (member == 6 && !refused) MarkMoveNo(rec.MoveNo);
    }
    form_.SetCaption("Label8", IntText(k));
    if (!refusals.Empty()) form_.Report(refusals.Message("Type " + IntText(k) + ": not every box was applied."));
}

// A warning only, since the value is already in the table: 49 passes, while 50 is kept but marked.
void EnemyDataEditLogic::MarkMoveNo(uint8_t moveNo) {
    if (moveNo < kPatterns) return;
    form_.Mark("Text1", 6, BoxMark::Warning, "MoveNo " + IntText(moveNo) + " names no movement pattern (0 to 49)");
}

bool EnemyDataEditLogic::ReadFile() {
    return LoadTableFile(form_, g_.TableToLoad(kEnemyDataFile), g_.T.EnemyType, kEnemyTypeFileSize, ReadEnemyTypeTable);
}

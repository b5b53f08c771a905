// The movement pattern editor. Label2 and Label4 do double duty: they show the pattern and step
// on display and they remember which element the four boxes belong to, so UpLoad stores the boxes
// into the element the labels name even while the scroll bars already point elsewhere.
#include "core/Numeric.h"
#include "data/Tables.h"
#include "editors/EditorLogic.h"
#include "editors/Fields.h"
#include "editors/NumberText.h"
#include "editors/TableFiles.h"

namespace {

// A label's number, or -1 when it is not a whole number in 0..limit-1.
int LabelNumber(const std::string& caption, int limit) {
    std::optional<double> number = ReadNumber(caption);
    if (!number || !(*number >= 0 && *number < limit)) return -1;
    return RoundToInt32(*number);
}

}  // namespace

std::string RelativePositionText(const EneMoveTable& table, int p, int s, bool yAxis) {
    double sum = 0;
    std::string text = "0";
    for (int i = 0; i <= s; ++i) {
        const EneMoveRec& rec = table(p, i);
        sum += static_cast<double>(yAxis ? rec.YInc : rec.XInc);
        text = DoubleText(sum);
        // The next step adds to the rounded text, not to the exact sum.
        if (std::optional<double> back = ReadNumber(text)) sum = *back;
    }
    return text;
}

void AnimationSet(EneMoveTable& table, int p, double highest, int hold) {
    uint8_t frame = 0;
    uint8_t tick = 0;
    for (int s = 0; s < kPatternSteps; ++s) {
        table(p, s).AnimFrame = frame;
        if (tick == hold) {
            // 256 steps hold at most frames 0..255; a frame past 255 could only follow the last
            // step and is never written, so it starts again at 0 instead of wrapping.
            int next = frame + 1;
            frame = (highest < next || next > 255) ? 0 : static_cast<uint8_t>(next);
            tick = 0;
        } else {
            ++tick;
        }
    }
}

void EnemyMoveEditLogic::Form_Load() {
    ReadFile();
    Load();
}

void EnemyMoveEditLogic::Scroll_Change() {
    UpLoad();
    Load();
}

void EnemyMoveEditLogic::ShowPosition() {
    form_.SetCaption("Label2", IntText(Pattern()));
    form_.SetCaption("Label4", IntText(Step()));
}

void EnemyMoveEditLogic::SetBoxes(const EneMoveRec& rec) {
    shown_ = rec;
    form_.SetText("Text1", FloatText(rec.XInc));
    form_.SetText("Text2", FloatText(rec.YInc));
    form_.SetText("Text3", IntText(rec.AnimFrame));
    form_.SetText("Text4", IntText(rec.Flag));
}

void EnemyMoveEditLogic::Load() {
    int p = Pattern();
    int s = Step();
    SetBoxes(g_.T.EneMove(p, s));
    for (const char* box : {"Text1", "Text2", "Text3", "Text4"}) form_.Mark(box, -1, BoxMark::None, {});
    ShowPosition();
    form_.SetCaption("Label11", RelativePositionText(g_.T.EneMove, p, s, false));
    form_.SetCaption("Label12", RelativePositionText(g_.T.EneMove, p, s, true));
}

EneMoveRec EnemyMoveEditLogic::ReadBoxes(const EneMoveRec& old, const std::string& where) {
    EneMoveRec rec = old;
    Refusals refusals;
    auto mark = [&](const char* box, bool refused) {
        form_.Mark(box, -1, refused ? BoxMark::Refused : BoxMark::None, refused ? refusals.Lines.back() : "");
    };
    // A box still showing what it was filled with gives back those very bits: seven digits of
    // text cannot carry a float whole, and a pasted step must land exactly as it was copied.
    auto exact = [](const std::string& text, float shown, float kept) {
        return text == FloatText(shown) ? shown : kept;
    };
    std::string text = form_.Text("Text1");
    auto x = ToFloat(text, exact(text, shown_.XInc, old.XInc));
    mark("Text1", refusals.Note(x, "X増加量", text, kFloatRange, FloatText(old.XInc)));
    rec.XInc = x.Value;

    text = form_.Text("Text2");
    auto y = ToFloat(text, exact(text, shown_.YInc, old.YInc));
    mark("Text2", refusals.Note(y, "Y増加量", text, kFloatRange, FloatText(old.YInc)));
    rec.YInc = y.Value;

    text = form_.Text("Text3");
    auto frame = ToByte(text, old.AnimFrame);
    mark("Text3", refusals.Note(frame, "ｱﾆﾒﾌﾚｰﾑ", text, kByteRange, IntText(old.AnimFrame)));
    rec.AnimFrame = frame.Value;

    text = form_.Text("Text4");
    auto flag = ToByte(text, old.Flag);
    mark("Text4", refusals.Note(flag, "ﾌﾗｸﾞ", text, kByteRange, IntText(old.Flag)));
    rec.Flag = flag.Value;

    if (!refusals.Empty()) form_.Report(refusals.Message(where));
    return rec;
}

void EnemyMoveEditLogic::UpLoad() {
    int q = LabelNumber(form_.Caption("Label2"), kPatterns);
    int t = LabelNumber(form_.Caption("Label4"), kPatternSteps);
    if (q >= 0 && t >= 0) {
        EneMoveRec& rec = g_.T.EneMove(q, t);
        rec = ReadBoxes(rec, "Pattern " + IntText(q) + ", step " + IntText(t) + ": not every box was stored.");
    }
    ShowPosition();
}

void EnemyMoveEditLogic::CopyPattern() {
    int p = Pattern();
    for (int s = 0; s < kPatternSteps; ++s)
        g_.Clipboards.PatternBuffer[static_cast<std::size_t>(s)] = g_.T.EneMove(p, s);
}

void EnemyMoveEditLogic::PastePattern() {
    int p = Pattern();
    for (int s = 0; s < kPatternSteps; ++s)
        g_.T.EneMove(p, s) = g_.Clipboards.PatternBuffer[static_cast<std::size_t>(s)];
    Load();
}

void EnemyMoveEditLogic::CopyStep() {
    // The step as shown, stored or not; a refused box copies what the step holds.
    g_.Clipboards.StepBuffer = ReadBoxes(g_.T.EneMove(Pattern(), Step()), "Step copy of pattern " + IntText(Pattern()) +
                                                                              ", step " + IntText(Step()) + ":");
    ShowPosition();
}

void EnemyMoveEditLogic::PasteStep() {
    SetBoxes(g_.Clipboards.StepBuffer);
    UpLoad();
    ShowPosition();
}

void EnemyMoveEditLogic::PasteStepAndMoveOn() {
    SetBoxes(g_.Clipboards.StepBuffer);
    UpLoad();
    // At step 255 the bar cannot go further: the paste stays on the last step.
    form_.SetValue("HScroll1", Step() + 1);
    ShowPosition();
}

void EnemyMoveEditLogic::SetAnimation() {
    std::string highestText = form_.Text("Text7");
    std::string holdText = form_.Text("Text8");
    std::optional<double> highest = ReadNumber(highestText);
    std::optional<double> hold = ReadNumber(holdText);
    // The hold is counted in an 8-bit tick, which can only ever match a whole number 0..255.
    bool holdOk = hold && *hold >= 0 && *hold <= 255 && *hold == RoundHalfEven(*hold);
    std::string highestWhy = "最高ﾌﾚｰﾑ: \"" + highestText + "\" is not a number.";
    std::string holdWhy = "1ﾌﾚｰﾑ時間: \"" + holdText + "\" is not a whole number from 0 to 255.";
    form_.Mark("Text7", -1, highest ? BoxMark::None : BoxMark::Refused, highest ? "" : highestWhy);
    form_.Mark("Text8", -1, holdOk ? BoxMark::None : BoxMark::Refused, holdOk ? "" : holdWhy);
    if (!highest || !holdOk) {
        Refusals refusals;
        if (!highest) refusals.Lines.push_back(highestWhy);
        if (!holdOk) refusals.Lines.push_back(holdWhy);
        form_.Report(refusals.Message("ｱﾆﾒｰｼｮﾝｾｯﾄ: nothing was changed."));
        return;
    }
    AnimationSet(g_.T.EneMove, Pattern(), *highest, static_cast<int>(*hold));
    Load();
}

void EnemyMoveEditLogic::SaveTable() {
    SaveTableFile(form_, g_.TableToSave(kEneMoveFile), g_.T.EneMove, kEneMoveFileSize, WriteEneMoveTable);
}

void EnemyMoveEditLogic::LoadTable() {
    if (ReadFile()) Load();
}

bool EnemyMoveEditLogic::ReadFile() {
    return LoadTableFile(form_, g_.TableToLoad(kEneMoveFile), g_.T.EneMove, kEneMoveFileSize, ReadEneMoveTable);
}

// What the editor logic sees of its window: boxes, labels and scroll bars by their control names,
// a way to mark a box and a way to tell the designer something. The Qt windows implement it over
// their real controls; nothing here knows the toolkit.
#pragma once

#include <string>

enum class BoxMark { None, Warning, Refused };

struct EditorForm {
    virtual ~EditorForm() = default;
    // index is the member of a text box group (EnemyDataEdit's Text1); -1 for a single box.
    virtual std::string Text(const std::string& box, int index = -1) = 0;
    virtual void SetText(const std::string& box, const std::string& text, int index = -1) = 0;
    virtual std::string Caption(const std::string& label) = 0;
    virtual void SetCaption(const std::string& label, const std::string& text) = 0;
    virtual int Value(const std::string& scrollBar) = 0;
    // A value beyond the bar's range stops at its end. Whenever the value really changes, the
    // bar's change handler runs before this returns, as it does for the user's own scrolling.
    virtual void SetValue(const std::string& scrollBar, int value) = 0;
    // Colours a box and explains why in its tooltip; BoxMark::None takes the mark away.
    virtual void Mark(const std::string& box, int index, BoxMark mark, const std::string& why) = 0;
    // A message for the designer (a message box with an OK button).
    virtual void Report(const std::string& message) = 0;
};

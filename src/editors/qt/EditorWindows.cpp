// Placeholder until the editor windows are built.
#include "editors/qt/EditorWindows.h"

void ShowEditorModal(EditorKind, GameState&, QWidget*) {}

// The three editor windows, shown modally over the main window.
#pragma once

#include "game/GameState.h"

class QWidget;

// Creates the editor window of that kind and shows it modally; returns when it is closed.
void ShowEditorModal(EditorKind kind, GameState& g, QWidget* parent);

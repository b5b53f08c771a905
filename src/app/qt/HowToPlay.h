// "遊び方" (How to play): each action's key and pad button as the player has them now, and the
// rules in a few lines, in the captions' language.
#pragma once

#include <QString>

#include "app/qt/Controls.h"

QString HowToPlayText(const Bindings& bindings);

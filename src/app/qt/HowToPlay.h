// "遊び方" (How to play): the keys and the pad's buttons, and the rules in a few lines, in the
// captions' language.
#pragma once

#include <QString>

QString HowToPlayText();

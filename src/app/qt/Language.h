// The language of every caption outside the canvas: the game's own Japanese, or English through
// the toolkit's translation of them (translations/quilmare_en.ts, built into the program). The
// window's title and whatever the canvas shows are the same in both.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

enum class Language { Japanese, English };

// "ja" and "en", as --lang and the settings file spell them.
std::optional<Language> LanguageNamed(std::string_view code);
const char* LanguageCode(Language language);
// Installs the English translation, or takes it away; false when the translation cannot be loaded
// (the captions then stay Japanese).
bool UseLanguage(Language language);
Language CurrentLanguage();
// A caption in the current language: `context` is the translation's ("Menu", "Message", "Dialog",
// "Controls"); a text without a translation is shown as it is.
QString Caption(const char* context, std::string_view text);

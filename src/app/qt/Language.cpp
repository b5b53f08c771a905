/*
 * Switches captions between the source Japanese and English by installing or removing one Qt
 * translator. UseLanguage changes the shared state and CurrentLanguage reads it. Caption
 * translates with whatever is installed at the call, so text fetched earlier must be fetched again
 * after a switch.
 */
#include "app/qt/Language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>
#include <string>

namespace {
// One translator for the run, made the first time English is asked for.
struct Translation {
    std::unique_ptr<QTranslator> English;
    bool Installed = false;
};

Translation& TheTranslation() {
    static Translation t;
    return t;
}
}  // namespace

std::optional<Language> LanguageNamed(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

const char* LanguageCode(Language language) {
    return language == Language::English ? "en" : "ja";
}

bool UseLanguage(Language language) {
    Translation& t = TheTranslation();
    if (language == Language::Japanese) {
        // The translator is removed but stays loaded for the next switch to English.
        if (t.Installed) QCoreApplication::removeTranslator(t.English.get());
        t.Installed = false;
        return true;
    }
    if (t.Installed) return true;
    if (!t.English) {
        auto english = std::make_unique<QTranslator>();
        // A failed load leaves English empty, so a later call tries again.
        if (!english->load(QStringLiteral(":/i18n/quilmare_en.qm"))) return false;
        t.English = std::move(english);
    }
    t.Installed = QCoreApplication::installTranslator(t.English.get());
    return t.Installed;
}

Language CurrentLanguage() {
    return TheTranslation().Installed ? Language::English : Language::Japanese;
}

QString Caption(const char* context, std::string_view text) {
    // A string_view need not end in a null character, which translate() needs.
    const std::string source(text);
    return QCoreApplication::translate(context, source.c_str());
}

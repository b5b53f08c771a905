// The captions in English: every menu, editor and message the player reads outside the canvas, with
// no Japanese left in any and none missing from the translation's source; and back in Japanese,
// every caption exactly as the game has always shown it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/qt/ControlsDialog.h"
#include "app/qt/HowToPlay.h"
#include "app/qt/Language.h"
#include "app/qt/MainForm.h"
#include "app/qt/QtPlatform.h"
#include "editors/qt/EditorTestSupport.h"
#include "editors/qt/EditorWindows.h"
#include "support/Fakes.h"

namespace {

// Kana, kanji, the Japanese punctuation and the full- and half-width forms.
bool HasJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// The two captions that are the same in both languages on purpose: the language item names itself
// in both, and Japanese is chosen by its own name.
const std::set<std::string> kBothLanguages = {"Language / 言語", "日本語"};

struct Shown {
    std::string Context;
    QString Text;
};

void AddMenu(std::vector<Shown>& out, QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        out.push_back({"Menu", a->text()});
        if (a->menu()) AddMenu(out, a->menu());
    }
}

// Every caption of the window's menu bar, in order.
std::vector<Shown> MenuCaptions(MainForm& form) {
    std::vector<Shown> out;
    for (QAction* top : form.menuBar()->actions()) {
        out.push_back({"Menu", top->text()});
        AddMenu(out, top->menu());
    }
    return out;
}

// The window's title and every label, button and frame caption of each editor.
std::vector<Shown> EditorCaptions(TestGame& game) {
    std::vector<Shown> out;
    std::vector<std::unique_ptr<EditorWindow>> windows;
    windows.push_back(std::make_unique<Editor1>(game.g()));
    windows.push_back(std::make_unique<EnemyDataEdit>(game.g()));
    windows.push_back(std::make_unique<EnemyMoveEdit>(game.g()));
    for (const auto& w : windows) {
        out.push_back({"Editor", w->windowTitle()});
        for (QLabel* l : w->findChildren<QLabel*>()) out.push_back({"Editor", l->text()});
        for (QPushButton* b : w->findChildren<QPushButton*>()) out.push_back({"Editor", b->text()});
        for (QGroupBox* f : w->findChildren<QGroupBox*>()) out.push_back({"Editor", f->title()});
    }
    return out;
}

// The controls dialog's title, labels and buttons.
std::vector<Shown> ControlsCaptions() {
    ControlsDialog dialog(Bindings::Defaults(), nullptr, nullptr);
    std::vector<Shown> out{{"Controls", dialog.windowTitle()}};
    for (QLabel* l : dialog.findChildren<QLabel*>()) out.push_back({"Controls", l->text()});
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) out.push_back({"Controls", b->text()});
    return out;
}

// The messages the game's own code raises in Japanese, as the box shows them.
std::vector<Shown> MessageCaptions(QtShell& shell) {
    std::vector<Shown> out;
    for (const char* text :
         {"ジョイスティックを検出出来ませんでした", "ハイスコアを保存出来ませんでした", "保存するゲームがありません"}) {
        ::testing::internal::CaptureStdout();
        shell.ShowMessage(text);
        std::string said = ::testing::internal::GetCapturedStdout();
        said = said.substr(std::string("message: ").size());
        if (!said.empty() && said.back() == '\n') said.pop_back();
        out.push_back({"Message", QString::fromStdString(said)});
    }
    return out;
}

// The translation's source: each context's Japanese sources with their English, and whether every
// one is finished.
struct TsFile {
    std::map<std::string, std::map<QString, QString>> Messages;
    std::vector<std::string> Unfinished;
};

TsFile ReadTs() {
    TsFile ts;
    QFile file(QStringLiteral(QUILMARE_SOURCE_DIR "/translations/quilmare_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::string context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText().toStdString();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString english = xml.readElementText();
            if (unfinished || english.isEmpty()) ts.Unfinished.push_back(context + ": " + source.toStdString());
            ts.Messages[context][source] = english;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ts;
}

struct Window {
    TestGame t;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<QtShell> shell;
    Window() {
        EnsureQtApp();
        form = std::make_unique<MainForm>(t.Keys);
        shell = std::make_unique<QtShell>(*form, t.g(), t.Keys, true);
    }
};

std::vector<Shown> Everything(Window& w) {
    std::vector<Shown> all = MenuCaptions(*w.form);
    for (const std::vector<Shown>& part : {EditorCaptions(w.t), ControlsCaptions(), MessageCaptions(*w.shell)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(Language, InEnglishNoCaptionIsJapaneseAndEveryJapaneseOneIsInTheTranslation) {
    const TsFile ts = ReadTs();
    EXPECT_TRUE(ts.Unfinished.empty()) << ts.Unfinished.front();

    // The Japanese window: every caption with Japanese in it has its English in the translation.
    ASSERT_TRUE(UseLanguage(Language::Japanese));
    {
        Window w;
        for (const Shown& s : Everything(w)) {
            if (!HasJapanese(s.Text) || kBothLanguages.count(s.Text.toStdString())) continue;
            const auto context = ts.Messages.find(s.Context);
            EXPECT_TRUE(context != ts.Messages.end() && context->second.count(s.Text))
                << s.Context << ": " << s.Text.toStdString() << " has no English";
        }
    }

    // The English window: no Japanese anywhere, but in the two captions that are both.
    ASSERT_TRUE(UseLanguage(Language::English));
    {
        Window w;
        std::set<QString> english;
        for (const auto& [context, messages] : ts.Messages)
            for (const auto& [source, translation] : messages) english.insert(translation);
        int translated = 0;
        for (const Shown& s : Everything(w)) {
            if (kBothLanguages.count(s.Text.toStdString())) continue;
            EXPECT_FALSE(HasJapanese(s.Text)) << s.Context << ": " << s.Text.toStdString();
            translated += english.count(s.Text) > 0;
        }
        EXPECT_GT(translated, 30) << "the English shown is the translation's";
        // 遊び方 too: the keys' names, the notes and the rules.
        for (const QString& line : HowToPlayText(Bindings::Defaults()).split(QLatin1Char('\n')))
            EXPECT_FALSE(HasJapanese(line)) << "How to play: " << line.toStdString();
        EXPECT_EQ(w.form->windowTitle().toStdString(), "ＱＵＩＬＭＡＲＥ　Ｖｅｒｓｉｏｎ１．０") << "the title stays";
    }
    ASSERT_TRUE(UseLanguage(Language::Japanese));
}

// English chosen from the menu, then Japanese again: the captions are the game's own once more,
// and the choice is kept in [General] Language.
TEST(Language, ChosenFromTheMenuItIsKeptAndJapaneseComesBackExactly) {
    ASSERT_TRUE(UseLanguage(Language::Japanese));
    Window w;
    const std::string conf = (w.t.Dir / "quilmare.conf").string();
    QSettings prefs(QString::fromStdString(conf), QSettings::IniFormat);
    QtShell shell(*w.form, w.t.g(), w.t.Keys, true, &prefs);
    std::vector<QString> japanese;
    for (const Shown& s : MenuCaptions(*w.form)) japanese.push_back(s.Text);

    shell.UseLanguage("en");
    EXPECT_EQ(w.form->Action(MenuItem::Quit)->text().toStdString(), "Quit Quilmare");
    EXPECT_EQ(w.form->Action(MenuItem::Normal)->text().toStdString(), "Normal");
    prefs.sync();
    EXPECT_EQ(LoadLanguageCode(prefs), "en");

    shell.UseLanguage("ja");
    std::vector<QString> again;
    for (const Shown& s : MenuCaptions(*w.form)) again.push_back(s.Text);
    EXPECT_EQ(again, japanese);
    for (const MenuItemInfo& info : MenuItems())
        if (info.Caption != "-") {
            EXPECT_EQ(w.form->Action(info.Item)->text().toStdString(), info.Caption) << info.Name;
        }
    prefs.sync();
    EXPECT_EQ(LoadLanguageCode(prefs), "ja");
}

}  // namespace

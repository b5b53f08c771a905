// The captions' language chosen for a run: by --lang, by [General] Language in the settings file
// (which --lang outweighs), chosen from the menu and kept for the next run; a value that is neither
// language is said in one line and the captions stay Japanese. What the game's own message says
// shows which language was in use.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Session.h"

namespace {

const std::string kJapanese = "message: ジョイスティックを検出出来ませんでした";
const std::string kEnglish = "message: No joystick was detected.";

TEST(LanguageSession, TheLanguageComesFromTheCommandLineOrTheSettingsFile) {
    struct Case {
        const char* Name;
        const char* Kept;  // quilmare.conf
        std::vector<std::string> Args;
        const std::string& Said;
        bool Complaint;
    };
    const Case cases[] = {
        {"nothing chosen", "", {}, kJapanese, false},
        {"--lang en", "", {"--lang", "en"}, kEnglish, false},
        {"kept en", "[General]\nLanguage=en\n", {}, kEnglish, false},
        {"kept en, --lang ja", "[General]\nLanguage=en\n", {"--lang", "ja"}, kJapanese, false},
        {"kept fr", "[General]\nLanguage=fr\n", {}, kJapanese, true},
        {"kept empty", "[General]\nLanguage=\n", {}, kJapanese, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Session s;
        std::ofstream(s.File("quilmare.conf")) << c.Kept;
        // No pad in the session: asking for the joystick says so in the box.
        SessionResult r = s.Run("2 menu Menu008\n3 quit\n", c.Args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_NE(r.Out.find(c.Said), std::string::npos) << r.Out;
        EXPECT_EQ(r.Err.find("Language=fr") != std::string::npos, c.Complaint) << r.Err;
    }
}

TEST(LanguageSession, EnglishChosenFromTheMenuIsKeptForTheNextRun) {
    Session s;
    SessionResult first = s.Run("2 menu Menu704\n3 menu Menu008\n4 state chosen.json\n5 quit\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_NE(first.Out.find(kEnglish), std::string::npos) << first.Out;
    EXPECT_EQ(s.State("chosen.json")["Menu"]["Menu704"]["Checked"], true);
    EXPECT_EQ(s.State("chosen.json")["Menu"]["Menu703"]["Checked"], false);
    const std::string conf = s.ReadFile("quilmare.conf");
    EXPECT_NE(conf.find("Language=en"), std::string::npos) << conf;

    SessionResult second = s.Run("2 menu Menu008\n3 state start.json\n4 quit\n");
    EXPECT_NE(second.Out.find(kEnglish), std::string::npos) << second.Out;
    EXPECT_EQ(s.State("start.json")["Menu"]["Menu704"]["Checked"], true);
    SessionResult refused = s.Run("1 quit\n", {"--lang", "de"});
    EXPECT_EQ(refused.ExitCode, 2) << "--lang takes ja or en";
}

}  // namespace

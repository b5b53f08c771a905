// The player's controls in scripted sessions: every kept replay verifies beside a settings file
// that moves every key and pad button; a hand-edited file's unusable entries are each said once at
// the start; and the controls item rests during a game, as the replays do.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Session.h"
#include "support/KeptReplays.h"

namespace {
namespace fs = std::filesystem;

const char* kMoved =
    "[Keys]\nUp=W\nDown=S\nLeft=A\nRight=D\nFire=J\nShotMode=K\nSlow=Tab\nStart=Return\nPause=O\nAbandon=Backspace\n"
    "Fullscreen=F10\n[Pad]\nFire=b\nShotMode=y\nSlow=rightshoulder\nStart=back\nPause=back\nAbandon=leftshoulder\n";

TEST(ControlsSession, EveryKeptReplayVerifiesWithEveryKeyMoved) {
    for (const auto& entry : fs::directory_iterator(kKeptReplays)) {
        if (entry.path().extension() != ".qrp") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Session s;
        std::ofstream(s.File("quilmare.conf")) << kMoved;
        // In the window, through its menu, with the moved keys read at start-up.
        SessionResult r = s.Run("2 file " + entry.path().string() + "\n3 menu Menu603\n4 quit\n");
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_NE(r.Out.find("message: replay: ok"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Err.find("default is kept"), std::string::npos) << r.Err;
    }
}

TEST(ControlsSession, EachUnusableEntryIsSaidOnceAtTheStart) {
    Session s;
    std::ofstream(s.File("quilmare.conf")) << "[Keys]\nFire=Banana\nStart=\nShotMode=X\n[Pad]\nPause=trigger\n";
    SessionResult r = s.Run("2 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    for (const char* entry : {"Keys/Fire=Banana", "Keys/Start=", "Keys/ShotMode=X", "Pad/Pause=trigger"}) {
        const auto at = r.Err.find(entry);
        EXPECT_NE(at, std::string::npos) << entry << "\n" << r.Err;
        EXPECT_EQ(r.Err.find(entry, at + 1), std::string::npos) << entry << " said twice";
    }
}

TEST(ControlsSession, TheControlsItemRestsDuringAGame) {
    Session s;
    SessionResult r = s.Run("2 state title.json\n5 tap Space\n60 state game.json\n61 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.State("title.json")["Menu"]["Menu701"]["Enabled"], true);
    EXPECT_EQ(s.State("game.json")["Menu"]["Menu701"]["Enabled"], false);
}

}  // namespace

// その他 ▸ 遊び方 (How to play) says each action's key and pad button as the player has them now,
// and the rules, in the captions' language, and leaves the title as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Session.h"

namespace {

TEST(HowToPlaySession, TheItemSaysTheBindingsAndTheRulesInEitherLanguage) {
    const struct {
        const char* Lang;
        const char* Keys;  // the settings file's [Keys], if any
        std::vector<std::string> Said;
    } cases[] = {
        {"ja",
         "",
         {"上: Up", "ショット: X / パッド a", "ショット切り替え: Z / パッド x", "低速移動: Shift / パッド leftshoulder",
          "一時停止: P / パッド start", "ゲームをやめる: Esc", "当たり判定", "パワーゲージ", "POWER 1",
          "スコアアタック"}},
        {"en",
         "",
         {"Up: Up", "Fire: X / pad a", "Slow: Shift / pad leftshoulder", "Pause: P / pad start", "hit box",
          "power gauge", "POWER 1", "Score attack"}},
        // The player's own keys are the ones said.
        {"ja", "[Keys]\nFire=C\nSlow=A\n", {"ショット: C / パッド a", "低速移動: A / パッド leftshoulder"}},
    };
    for (const auto& c : cases) {
        Session s;
        if (*c.Keys) std::ofstream(s.File("quilmare.conf")) << c.Keys;
        SessionResult r = s.Run("3 menu Menu706\n4 state after.json\n5 quit\n", {"--lang", c.Lang});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const std::size_t at = r.Out.find("how to play:\n");
        ASSERT_NE(at, std::string::npos) << c.Lang << ": " << r.Out;
        for (const std::string& said : c.Said)
            EXPECT_NE(r.Out.find(said, at), std::string::npos) << c.Lang << ": " << said << "\n" << r.Out;
        EXPECT_EQ(s.State("after.json")["where"], "title") << c.Lang;
    }
}

}  // namespace

// その他 ▸ 遊び方 (How to play) says the keys, the pad's buttons and the rules, in the captions'
// language, and leaves the title as it was.
#include <gtest/gtest.h>

#include "e2e/Session.h"

namespace {

TEST(HowToPlaySession, TheItemSaysTheKeysThePadAndTheRulesInEitherLanguage) {
    const struct {
        const char* Lang;
        std::vector<std::string> Said;
    } cases[] = {
        {"ja",
         {"矢印キー", "ショット: X", "Z", "低速移動 (当たり判定を表示): Shift / パッドの左ショルダー", "一時停止: P",
          "パワーゲージ", "POWER 1", "スコアアタック"}},
        {"en",
         {"Move: the arrow keys", "Fire: X / the pad's bottom button", "Switch the shot mode: Z",
          "Move slowly (the hit box shows): Shift / the pad's left shoulder", "Pause: P", "power gauge", "POWER 1",
          "Score attack"}},
    };
    for (const auto& c : cases) {
        Session s;
        SessionResult r = s.Run("3 menu Menu706\n4 state after.json\n5 quit\n", {"--lang", c.Lang});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const std::size_t at = r.Out.find("how to play:\n");
        ASSERT_NE(at, std::string::npos) << c.Lang << ": " << r.Out;
        for (const std::string& said : c.Said)
            EXPECT_NE(r.Out.find(said, at), std::string::npos) << c.Lang << ": " << said;
        EXPECT_EQ(s.State("after.json")["where"], "title") << c.Lang;
    }
}

}  // namespace

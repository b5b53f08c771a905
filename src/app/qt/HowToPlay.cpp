#include "app/qt/HowToPlay.h"

#include <QStringList>

#include "app/qt/Language.h"

namespace {
// What each control does, with its key and the pad's button; then the rules. One line each, each
// its own message for the translation.
constexpr const char* kControls[] = {
    "移動: 矢印キー / パッドのスティックか十字キー",
    "ショット: X / パッドの下のボタン",
    "ショットの切り替え: Z / パッドの左か右のボタン",
    "低速移動 (当たり判定を表示): Shift / パッドの左ショルダー",
    "一時停止: P / パッドの Start (メニューを開いている間も止まります)",
    "ゲームをやめる: Esc",
    "フルスクリーン: F11 か Alt+Enter",
    "タイトルからゲーム開始: Space / パッドの Start",
};
constexpr const char* kRules[] = {
    "左上のパワーゲージは弾に当たるたびに減り、空になると自機は墜ちてゲームオーバーです。"
    "ステージの始めに満タンに戻ります。",
    "ショットは二種類: POWER 0 は前への連射、POWER 1 は扇形に広がります (Z で切り替え)。",
    "スコアアタック (DIGEST ▸ ScoreAttack): 専用のステージで得点を競います。被弾で減るパワーは少なめです。",
};
}  // namespace

QString HowToPlayText() {
    QStringList lines;
    for (const char* line : kControls) lines << Caption("HowToPlay", line);
    lines << QString();
    for (const char* line : kRules) lines << Caption("HowToPlay", line);
    return lines.join(QLatin1Char('\n'));
}

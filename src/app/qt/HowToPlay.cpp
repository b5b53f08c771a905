#include "app/qt/HowToPlay.h"

#include <QStringList>

#include "app/qt/Language.h"

namespace {
// After the controls, one line each, each its own message for the translation.
constexpr const char* kNotes[] = {
    "パッドのスティックと十字キーでも移動できます。低速移動の間は当たり判定が白い枠で見えます。"
    "メニューを開いている間はゲームが止まります。",
    "その他 ▸ ステージ背景: ステージごとに専用の背景が付き、ボスは弱るにつれて傷つき、燃えていきます。",
};
constexpr const char* kRules[] = {
    ("左上のパワーゲージは弾に当たるたびに減り、空になると自機は墜ちてゲームオーバーです。"
     "ステージの始めに満タンに戻ります。"),
    "ショットは二種類: POWER 0 は前への連射、POWER 1 は扇形に広がります (ショット切り替えで交代)。",
    "スコアアタック (DIGEST ▸ ScoreAttack): 専用のステージで得点を競います。被弾で減るパワーは少なめです。",
};
}  // namespace

QString HowToPlayText(const Bindings& bindings) {
    QStringList lines;
    // Each action with the key and the pad button the player has given it now.
    for (const ActionInfo& action : GameActions()) {
        const std::size_t i = Index(action.Action);
        QString line = Caption("Controls", action.Caption) + QStringLiteral(": ") +
                       (bindings.Keys[i] ? KeyName(bindings.Keys[i]) : Caption("HowToPlay", "なし"));
        if (bindings.Pad[i] >= 0)
            line += QStringLiteral(" / ") + Caption("HowToPlay", "パッド") + QLatin1Char(' ') +
                    PadButtonName(bindings.Pad[i]);
        lines << line;
    }
    for (const char* note : kNotes) lines << Caption("HowToPlay", note);
    lines << QString();
    for (const char* rule : kRules) lines << Caption("HowToPlay", rule);
    return lines.join(QLatin1Char('\n'));
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Menu</name>
    <message>
        <source>ｹﾞｰﾑ</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>ﾀｲﾄﾙへ戻る</source>
        <translation>Return to Title</translation>
    </message>
    <message>
        <source>Quilmareの終了</source>
        <translation>Quit Quilmare</translation>
    </message>
    <message>
        <source>無敵モード</source>
        <translation>Invincible</translation>
    </message>
    <message>
        <source>効果音</source>
        <translation>Sound Effects</translation>
    </message>
    <message>
        <source>ジョイスティック使用可能</source>
        <translation>Use Joystick</translation>
    </message>
    <message>
        <source>難易度</source>
        <translation>Difficulty</translation>
    </message>
    <message>
        <source>Nomal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>出現エディタ</source>
        <translation>Appearance Editor</translation>
    </message>
    <message>
        <source>敵データ</source>
        <translation>Enemy Data</translation>
    </message>
    <message>
        <source>敵移動データ</source>
        <translation>Enemy Movement Data</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>More</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>フルスクリーン</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>なめらかな動き</source>
        <translation>Smooth Motion</translation>
    </message>
    <message>
        <source>リプレイ</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>直前のゲームを保存...</source>
        <translation>Save Last Game...</translation>
    </message>
    <message>
        <source>リプレイを見る...</source>
        <translation>Watch Replay...</translation>
    </message>
    <message>
        <source>リプレイを検証...</source>
        <translation>Verify Replay...</translation>
    </message>
    <message>
        <source>点滅を抑える</source>
        <translation>Reduce flashing</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>ジョイスティックを検出出来ませんでした</source>
        <translation>No joystick was detected.</translation>
    </message>
    <message>
        <source>ハイスコアを保存出来ませんでした</source>
        <translation>The high scores could not be saved.</translation>
    </message>
    <message>
        <source>保存するゲームがありません</source>
        <translation>There is no game to save.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>リプレイを保存</source>
        <translation>Save Replay</translation>
    </message>
    <message>
        <source>リプレイを開く</source>
        <translation>Open Replay</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>敵出現テーブルエディタ</source>
        <translation>Enemy Appearance Table Editor</translation>
    </message>
    <message>
        <source>Ｎｏ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>敵データ編集</source>
        <translation>Enemy Data Editor</translation>
    </message>
    <message>
        <source>相対位置Ｘ：</source>
        <translation>Rel. X:</translation>
    </message>
    <message>
        <source>相対位置Ｙ：</source>
        <translation>Rel. Y:</translation>
    </message>
    <message>
        <source>X増加量</source>
        <translation>X Step</translation>
    </message>
    <message>
        <source>Y増加量</source>
        <translation>Y Step</translation>
    </message>
    <message>
        <source>ｱﾆﾒﾌﾚｰﾑ</source>
        <translation>AnimFrame</translation>
    </message>
    <message>
        <source>ﾌﾗｸﾞ</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>特殊編集</source>
        <translation>Special Editing</translation>
    </message>
    <message>
        <source>から</source>
        <translation>from</translation>
    </message>
    <message>
        <source>まで</source>
        <translation>to</translation>
    </message>
    <message>
        <source>現在データを範囲ｺﾋﾟｰ</source>
        <translation>Copy to Range</translation>
    </message>
    <message>
        <source>ｱﾆﾒｰｼｮﾝｾｯﾄ</source>
        <translation>Set Animation</translation>
    </message>
    <message>
        <source>最高ﾌﾚｰﾑ</source>
        <translation>Top Frame</translation>
    </message>
    <message>
        <source>1ﾌﾚｰﾑ時間</source>
        <translation>Frame Time</translation>
    </message>
</context>
</TS>

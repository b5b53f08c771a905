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
    <message>
        <source>ステージ背景</source>
        <translation>Stage pictures</translation>
    </message>
    <message>
        <source>遊び方</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>操作の設定...</source>
        <translation>Controls...</translation>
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
<context>
    <name>HowToPlay</name>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>パッド</source>
        <translation>pad</translation>
    </message>
    <message>
        <source>パッドのスティックと十字キーでも移動できます。低速移動の間は当たり判定が白い枠で見えます。メニューを開いている間はゲームが止まります。</source>
        <translation>The pad&apos;s stick and d-pad move the ship too. While moving slowly the hit box shows as a white frame. Play waits while a menu is open.</translation>
    </message>
    <message>
        <source>その他 ▸ ステージ背景: ステージごとに専用の背景が付き、ボスは弱るにつれて傷つき、燃えていきます。</source>
        <translation>More ▸ Stage pictures: every stage gets a background of its own, and a boss shows its damage, torn and at last burning, as it weakens.</translation>
    </message>
    <message>
        <source>左上のパワーゲージは弾に当たるたびに減り、空になると自機は墜ちてゲームオーバーです。ステージの始めに満タンに戻ります。</source>
        <translation>The power gauge at the top left drops with every bullet that hits the ship; when it is empty the ship goes down and the game is over. It is full again at the start of each stage.</translation>
    </message>
    <message>
        <source>ショットは二種類: POWER 0 は前への連射、POWER 1 は扇形に広がります (ショット切り替えで交代)。</source>
        <translation>Two shot modes: POWER 0 fires straight ahead, POWER 1 spreads in a fan (Shot Mode switches them).</translation>
    </message>
    <message>
        <source>スコアアタック (DIGEST ▸ ScoreAttack): 専用のステージで得点を競います。被弾で減るパワーは少なめです。</source>
        <translation>Score attack (DIGEST ▸ ScoreAttack): a stage of its own, played for the highest score; a hit costs less power.</translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>操作の設定</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>パッド</source>
        <translation>Pad</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>ショット</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>ショット切り替え</source>
        <translation>Shot Mode</translation>
    </message>
    <message>
        <source>低速移動</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ゲームをやめる</source>
        <translation>Abandon Game</translation>
    </message>
    <message>
        <source>フルスクリーン</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>ボタンをクリックしてから、キーかパッドのボタンを押します。他の操作が使っているものとは入れ替わります。</source>
        <translation>Click, then press the key or pad button. One that another action has is swapped with it.</translation>
    </message>
    <message>
        <source>初期設定に戻す</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>キーを押してください</source>
        <translation>Press a key</translation>
    </message>
    <message>
        <source>ボタンを押してください</source>
        <translation>Press a button</translation>
    </message>
</context>
</TS>

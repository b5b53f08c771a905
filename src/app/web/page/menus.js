'use strict';
// The page's bar: the desktop's menus that matter for play, from the game's own menu table, and
// two of the page's own after them (controls and language). The editors, the window's size and the
// program's end stay with the desktop.
const QuilmareMenus = (() => {
  // Which of the window's menus the bar shows, and of each which items.
  const shown = {
    Menu300: ['Menu301'],
    Menu001: ['Menu002', 'Menu003', 'Menu005', 'Menu004', 'Menu006', 'Menu007', 'Menu008'],
    MENU100: ['MENU101', 'MENU102', 'MENU103'],
    Menu400: ['Menu401', 'Menu402', 'Menu403', 'Menu404'],
    Menu600: ['Menu601', 'Menu602', 'Menu603'],
    Menu700: ['Menu705', 'Menu710'],
  };
  const english = {
    Menu300: 'Game', Menu301: 'Back to the title', Menu001: 'Options', Menu002: 'Wait',
    Menu003: 'Invincible', Menu004: 'Sound effects', Menu006: 'BGM', Menu008: 'Use the joystick',
    MENU100: 'Difficulty', MENU101: 'Easy', MENU102: 'Normal', MENU103: 'Hard', Menu400: 'DIGEST',
    Menu401: 'NoDigestPlay', Menu402: 'Stage2', Menu403: 'Stage3', Menu404: 'ScoreAttack',
    Menu600: 'Replay', Menu601: 'Save the last game...', Menu602: 'Watch a replay...',
    Menu603: 'Verify a replay...', Menu700: 'More', Menu705: 'Reduce flashing', Menu710: 'Stage pictures',
    controls: 'Controls', language: 'Language', pageControls: 'Keys...',
    messages: { 'ジョイスティックを検出出来ませんでした': 'No joystick was found' },
  };
  const japanese = { controls: '操作', language: '言語', pageControls: 'キー設定...' };

  // The game's keys by what they do, their virtual-key codes and the page's keys for them.
  const actions = [
    { id: 'up', vk: 38, key: 'ArrowUp', ja: '上', en: 'Up' },
    { id: 'down', vk: 40, key: 'ArrowDown', ja: '下', en: 'Down' },
    { id: 'left', vk: 37, key: 'ArrowLeft', ja: '左', en: 'Left' },
    { id: 'right', vk: 39, key: 'ArrowRight', ja: '右', en: 'Right' },
    { id: 'fire', vk: 88, key: 'KeyX', ja: 'ショット', en: 'Fire' },
    { id: 'mode', vk: 90, key: 'KeyZ', ja: 'ショット切替', en: 'Shot mode' },
    { id: 'start', vk: 32, key: 'Space', ja: 'スタート', en: 'Start' },
    { id: 'escape', vk: 27, key: 'Escape', ja: 'タイトルへ', en: 'Leave the game' },
    { id: 'pause', vk: null, key: 'KeyP', ja: 'ポーズ', en: 'Pause' },
    { id: 'fast', vk: 70, key: 'KeyF', ja: 'リプレイ早送り', en: 'Replay faster' },
  ];

  return { shown, english, japanese, actions };
})();

'use strict';
// The page around the game: the canvas enlarged by the largest whole factor that fits, the keys
// and pads, the bar, sound, the player's files in the browser's storage, a dropped replay verified.
// The game itself (quilmare.js) reaches this file only through `page` (see WebPlatform.cpp).
(() => {
  const canvas = document.getElementById('crt');
  const paint = canvas.getContext('2d', { alpha: false });
  const bar = document.getElementById('bar');
  const pausedSign = document.getElementById('paused');
  const messageBox = document.getElementById('message');
  const controlsBox = document.getElementById('controls');
  const replayInput = document.getElementById('replay-file');
  const sound = new QuilmareSound();
  let game = null;      // the module, once it runs
  let menuTable = [];   // the window's menu items, in the game's order
  let marks = [];       // per item: checked, enabled
  let language = localStorage.getItem('quilmare.language') || 'ja';
  let bindings = loadBindings();

  // ---- what the game calls ----
  const page = {
    eventCount: 0,
    clicks: [],
    pauseKeys: 0,
    focusLost: false,
    padArrived: false,
    answerFile: null,
    firstPicture: null,   // milliseconds from the page's navigation to the first picture drawn
    workTimes: [],        // milliseconds of each stretch the game ran between two turns of the browser
    lastMessage: '',
    paint(rgba, width, height) {
      paint.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      if (page.firstPicture === null) page.firstPicture = performance.now();
    },
    turn(ms) {
      if (page.workTimes.length < 100000) page.workTimes.push(ms);
    },
    padSlots() { return navigator.getGamepads ? 4 : 0; },
    pad(id, heap, at) {
      const pads = navigator.getGamepads ? navigator.getGamepads() : [];
      const p = pads[id];
      if (!p || !p.connected) return 0;
      const pressed = (i) => (p.buttons[i] && p.buttons[i].pressed ? 1 : 0);
      const axis = (i) => Math.round(Math.max(-1, Math.min(1, p.axes[i] || 0)) * 32767);
      const standard = p.mapping === 'standard';
      let hat = 0;
      if (standard) hat = pressed(12) | (pressed(15) << 1) | (pressed(13) << 2) | (pressed(14) << 3);
      let buttons = 0;
      for (let i = 0; i < Math.min(p.buttons.length, 31); ++i) buttons |= pressed(i) << i;
      const values = [1, standard ? 1 : 0, axis(0), axis(1), hat, pressed(0), pressed(1), pressed(2), pressed(9), buttons];
      for (let i = 0; i < values.length; ++i) heap[at + i] = values[i];
      return 1;
    },
    effect(bytes) { sound.effect(bytes); },
    music(command, bytes) { sound.music(command, bytes); },
    takeClick() { return page.clicks.length ? page.clicks.shift() : -1; },
    afterClick(item) {
      const name = menuTable[item] && menuTable[item].name;
      if (name === 'Menu601') offerDownload('/tmp/saved.qrp', 'quilmare-last.qrp');
      if ((name === 'Menu602' || name === 'Menu603') && page.answerFile) {
        try { game.FS.unlink(page.answerFile); } catch (e) { /* already gone */ }
        page.answerFile = null;
      }
    },
    takePauseKeys() { const n = page.pauseKeys; page.pauseKeys = 0; return n; },
    takeFocusLoss() { const lost = page.focusLost; page.focusLost = false; return lost; },
    takePadArrival() { const arrived = page.padArrived; page.padArrived = false; return arrived; },
    message(text) {
      page.lastMessage = text;
      const shownText = language === 'en' ? (QuilmareMenus.english.messages[text] || text) : text;
      messageBox.textContent = shownText;
      messageBox.hidden = false;
      clearTimeout(page.messageTimer);
      page.messageTimer = setTimeout(() => { messageBox.hidden = true; }, 6000);
    },
    paused(on) { pausedSign.hidden = !on; },
    marks(list) {
      const first = marks.length === 0;
      marks = list;
      drawMarks();
      keepMarks(first);
    },
    keepPlayerFiles() {
      game.FS.syncfs(false, (e) => { if (e) console.warn('quilmare: the player\'s files were not kept:', e); });
    },
  };

  // ---- the canvas: the largest whole factor that fits below the bar ----
  function fit() {
    const free = Math.min(window.innerWidth / 320, (window.innerHeight - bar.offsetHeight) / 480);
    const factor = Math.max(1, Math.floor(free));
    canvas.style.width = 320 * factor + 'px';
    canvas.style.height = 480 * factor + 'px';
    canvas.dataset.factor = factor;
  }
  window.addEventListener('resize', fit);

  // ---- keys ----
  function loadBindings() {
    const kept = JSON.parse(localStorage.getItem('quilmare.controls') || '{}');
    const b = {};
    for (const a of QuilmareMenus.actions) b[a.id] = typeof kept[a.id] === 'string' ? kept[a.id] : a.key;
    return b;
  }
  function actionOf(code) {
    return QuilmareMenus.actions.find((a) => bindings[a.id] === code);
  }
  let rebinding = null;  // the action whose key the controls panel waits for
  function key(event, down) {
    page.eventCount++;
    sound.start();
    if (rebinding && down) {
      bindings[rebinding] = event.code;
      localStorage.setItem('quilmare.controls', JSON.stringify(bindings));
      rebinding = null;
      drawControls();
      event.preventDefault();
      return;
    }
    const action = actionOf(event.code);
    if (!action) return;
    event.preventDefault();
    if (!game || event.repeat) return;
    if (action.id === 'pause') {
      if (down) page.pauseKeys++;
      return;
    }
    game._WebKey(action.vk, down ? 1 : 0);
  }
  window.addEventListener('keydown', (e) => key(e, true), true);
  window.addEventListener('keyup', (e) => key(e, false), true);
  window.addEventListener('mousedown', () => { page.eventCount++; sound.start(); }, true);
  window.addEventListener('blur', () => {
    page.eventCount++;
    page.focusLost = true;
    if (game) game._WebReleaseKeys();
  });
  document.addEventListener('visibilitychange', () => {
    page.eventCount++;
    if (document.hidden) {
      page.focusLost = true;
      if (game) page.keepPlayerFiles();
    }
  });
  window.addEventListener('gamepadconnected', () => { page.eventCount++; page.padArrived = true; });

  // ---- the bar ----
  function caption(name, fallback) {
    if (language === 'en') return QuilmareMenus.english[name] || fallback;
    return QuilmareMenus.japanese[name] || fallback;
  }
  function itemIndex(name) { return menuTable.findIndex((i) => i.name === name); }
  function click(name) {
    const index = itemIndex(name);
    if (index >= 0) { page.clicks.push(index); page.eventCount++; }
  }
  function closeMenus() { for (const m of bar.querySelectorAll('.menu.open')) m.classList.remove('open'); }
  function addMenu(title, entries) {
    const menu = document.createElement('div');
    menu.className = 'menu';
    const top = document.createElement('button');
    top.className = 'top';
    top.dataset.caption = title.name;
    top.textContent = caption(title.name, title.caption);
    top.tabIndex = -1;
    top.addEventListener('click', () => {
      const open = menu.classList.contains('open');
      closeMenus();
      if (!open) menu.classList.add('open');
    });
    const items = document.createElement('div');
    items.className = 'items';
    for (const entry of entries) {
      if (entry.caption === '-') { items.appendChild(document.createElement('hr')); continue; }
      const b = document.createElement('button');
      b.className = 'item';
      b.tabIndex = -1;
      b.dataset.name = entry.name;
      b.dataset.caption = entry.name;
      b.textContent = caption(entry.name, entry.caption);
      b.addEventListener('click', () => { closeMenus(); entry.run(); canvas.focus(); });
      items.appendChild(b);
    }
    menu.append(top, items);
    bar.appendChild(menu);
  }
  function buildBar() {
    bar.textContent = '';
    for (const [topName, names] of Object.entries(QuilmareMenus.shown)) {
      const top = menuTable[itemIndex(topName)];
      const entries = names.map((name) => {
        const item = menuTable[itemIndex(name)];
        let run = () => click(name);
        if (name === 'Menu602' || name === 'Menu603') run = () => askReplay(name);
        return { name, caption: item.caption, run };
      });
      addMenu(top, entries);
    }
    addMenu({ name: 'controls', caption: '操作' }, [
      { name: 'pageControls', caption: 'キー設定...', run: () => { drawControls(); controlsBox.hidden = false; } },
    ]);
    addMenu({ name: 'language', caption: '言語' }, [
      { name: 'ja', caption: '日本語', run: () => setLanguage('ja') },
      { name: 'en', caption: 'English', run: () => setLanguage('en') },
    ]);
    drawMarks();
  }
  function drawMarks() {
    for (const el of bar.querySelectorAll('[data-name]')) {
      const index = itemIndex(el.dataset.name);
      if (index >= 0 && marks.length) {
        el.classList.toggle('checked', !!marks[2 * index]);
        el.disabled = !marks[2 * index + 1];
      } else if (el.dataset.name === 'ja' || el.dataset.name === 'en') {
        el.classList.toggle('checked', el.dataset.name === language);
      }
    }
    for (const el of bar.querySelectorAll('.top')) {
      const index = itemIndex(el.dataset.caption);
      if (index >= 0 && marks.length) el.disabled = !marks[2 * index + 1];
    }
  }
  // その他's checks outlive a visit, as the desktop keeps them in its settings: the first marks the
  // game shows are put right from the browser's storage, every later change is kept there.
  function keepMarks(first) {
    if (!menuTable.length) return;
    for (const name of QuilmareMenus.shown.Menu700) {
      const index = itemIndex(name);
      if (index < 0) continue;
      const checked = !!marks[2 * index];
      const key = 'quilmare.' + name;
      if (first && (localStorage.getItem(key) === 'true') !== checked) click(name);
      else if (!first) localStorage.setItem(key, String(checked));
    }
  }
  function setLanguage(l) {
    language = l;
    localStorage.setItem('quilmare.language', l);
    document.documentElement.lang = l;
    buildBar();
  }
  function drawControls() {
    const en = language === 'en';
    controlsBox.textContent = '';
    const table = document.createElement('table');
    for (const a of QuilmareMenus.actions) {
      const row = table.insertRow();
      row.insertCell().textContent = en ? a.en : a.ja;
      const b = document.createElement('button');
      b.textContent = rebinding === a.id ? (en ? 'press a key' : 'キーを押す') : bindings[a.id];
      b.addEventListener('click', () => { rebinding = a.id; drawControls(); });
      row.insertCell().appendChild(b);
    }
    const done = document.createElement('button');
    done.textContent = en ? 'Close' : '閉じる';
    done.addEventListener('click', () => { rebinding = null; controlsBox.hidden = true; canvas.focus(); });
    const reset = document.createElement('button');
    reset.textContent = en ? 'Defaults' : '初期設定';
    reset.addEventListener('click', () => {
      localStorage.removeItem('quilmare.controls');
      bindings = loadBindings();
      drawControls();
    });
    controlsBox.append(table, reset, done);
  }
  document.addEventListener('mousedown', (e) => { if (!bar.contains(e.target)) closeMenus(); });

  // ---- replays: a file chosen or dropped goes to the game as its file dialog's answer ----
  let asked = null;
  function askReplay(name) { asked = name; replayInput.value = ''; replayInput.click(); }
  async function answer(file, name) {
    if (!game || !file) return;
    const path = '/tmp/' + file.name.replace(/[^A-Za-z0-9._-]/g, '_');
    game.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    page.answerFile = path;
    click(name);
  }
  replayInput.addEventListener('change', () => answer(replayInput.files[0], asked));
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) answer(e.dataTransfer.files[0], 'Menu603');
  });
  function offerDownload(path, name) {
    let bytes;
    try { bytes = game.FS.readFile(path); } catch (e) { return; }
    game.FS.unlink(path);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- start: the player's folder read back from the browser's storage, then the game ----
  fit();
  QuilmareModule({
    page,
    preRun: [(module) => {
      module.FS.mkdir('/player');
      module.FS.mount(module.FS.filesystems.IDBFS, {}, '/player');
      module.addRunDependency('player-files');
      module.FS.syncfs(true, (e) => {
        if (e) console.warn('quilmare: the player\'s files could not be read back:', e);
        module.removeRunDependency('player-files');
      });
    }],
    onRuntimeInitialized() {
      game = this;
      menuTable = JSON.parse(this.UTF8ToString(this._WebMenuTable()));
      buildBar();
      fit();
      canvas.focus();
    },
  });

  // For tests: what the game's `state` action would write, and the page's own figures.
  window.quilmare = {
    state: () => (game ? JSON.parse(game.UTF8ToString(game._WebStateJson())) : null),
    page,
    sound,
    factor: () => Number(canvas.dataset.factor),
  };
})();

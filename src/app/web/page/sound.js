'use strict';
// The page's sound: the game's two effects through WebAudio from the same WAVE images, and its
// music on FluidSynth (js-synthesizer's build for the web) in an AudioWorklet, with the soundfont
// cut down to the presets the pieces play. Browsers let sound start only after a key or a click:
// until then the effects are silent and the piece the game has playing starts once sound can.
class QuilmareSound {
  constructor() {
    this.context = null;
    this.synth = null;
    this.decoded = new Map();  // an effect's bytes, as text of its length and a sample, to its buffer
    this.voice = null;         // the effect sounding now: a new one replaces it
    this.piece = null;         // the open piece's bytes
    this.playing = false;      // as the game's music device has it
    this.queue = Promise.resolve();
    this.effectsPlayed = 0;
  }

  // At the first key or click.
  start() {
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.context.resume();
    this.loadSynth().catch((e) => console.warn('quilmare: no music:', e));
  }

  async loadSynth() {
    const context = this.context;
    await context.audioWorklet.addModule('libfluidsynth.js');
    await context.audioWorklet.addModule('js-synthesizer.worklet.min.js');
    const synth = new JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(context.sampleRate);
    const node = synth.createAudioNode(context, { outputChannelCount: [2] });
    node.connect(context.destination);
    const font = await fetch('soundfont.sf2');
    if (!font.ok) throw new Error('soundfont.sf2: ' + font.status);
    await synth.loadSFont(await font.arrayBuffer());
    this.synth = synth;
    // The piece the game started before sound could, from its start.
    if (this.piece && this.playing) this.run(() => this.begin());
  }

  run(step) {
    this.queue = this.queue.then(step).catch((e) => console.warn('quilmare: music:', e));
  }

  async begin() {
    const synth = this.synth;
    await synth.stopPlayer();
    await synth.resetPlayer();
    await synth.addSMFDataToPlayer(this.piece.slice().buffer);
    await synth.playPlayer();
  }

  async hush() {
    await this.synth.stopPlayer();
    // A paused piece's notes stop with it.
    for (let channel = 0; channel < 16; ++channel) this.synth.midiControl(channel, 120, 0);
  }

  // The commands of the game's music player (src/app/web/WebPlatform.cpp).
  music(command, bytes) {
    const [load, start, pause, resume, halt, unload] = [0, 1, 2, 3, 4, 5];
    if (command === load || command === unload) this.piece = bytes;
    this.playing = command === start || command === resume;
    if (!this.synth) return;
    if (command === start) this.run(() => this.begin());
    else if (command === resume) this.run(() => this.synth.playPlayer());
    else if (command === pause) this.run(() => this.hush());
    else if (command === halt || command === unload) this.run(async () => { await this.hush(); await this.synth.resetPlayer(); });
  }

  // bytes is a view of the game's memory, good only until this returns: what outlives it is copied.
  effect(bytes) {
    if (!this.context) return;
    const key = bytes.length + ':' + bytes.subarray(0, 64).join(',') + ':' + bytes.subarray(-64).join(',');
    let buffer = this.decoded.get(key);
    if (!buffer) {
      buffer = this.context.decodeAudioData(bytes.slice().buffer).catch(() => null);
      this.decoded.set(key, buffer);
    }
    buffer.then((decoded) => {
      if (!decoded) return;
      if (this.voice) this.voice.stop();
      const voice = this.context.createBufferSource();
      voice.buffer = decoded;
      if (!this.effectsLevel) {
        // A quarter of full scale, some 6 dB under the music, as the desktop mixes them.
        this.effectsLevel = this.context.createGain();
        this.effectsLevel.gain.value = 0.25;
        this.effectsLevel.connect(this.context.destination);
      }
      voice.connect(this.effectsLevel);
      voice.onended = () => { if (this.voice === voice) this.voice = null; };
      voice.start();
      this.voice = voice;
      this.effectsPlayed++;
    });
  }
}

// The replay verifier built for node plays the same game as the desktop, bit for bit: every kept
// replay verifies with the desktop's score, and a replay altered part-way says the frame where the
// game went another way, in the desktop's words and with its exit status.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { firstGameCheckpoints, resealed, root, verifyOnDesktop, verifyUnderNode } from './support.mjs';

const replays = path.join(root, 'tests', 'replays');
const kept = readdirSync(replays).filter((f) => f.endsWith('.qrp'));

test('every kept replay verifies under node as on the desktop', () => {
  assert.ok(kept.length > 0);
  for (const name of kept) {
    const file = path.join(replays, name);
    const desktop = verifyOnDesktop(file);
    const web = verifyUnderNode(file);
    assert.equal(desktop.status, 0, `${name}: ${desktop.err}`);
    assert.match(desktop.out, /^replay: ok, score \d+\n$/);
    assert.deepEqual(web, desktop, name);
  }
});

test('a replay altered part-way reports its desync frame as the desktop does', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'quilmare-web-'));
  const bytes = readFileSync(path.join(replays, 'stage1.qrp'));
  const checkpoints = firstGameCheckpoints(bytes);
  assert.ok(checkpoints.length > 3);
  const altered = Buffer.from(bytes);
  const third = checkpoints[2];
  altered[third.hashAt] ^= 0x01;
  const file = path.join(dir, 'altered.qrp');
  writeFileSync(file, resealed(altered));
  const web = verifyUnderNode(file);
  assert.equal(web.status, 3, web.err);
  assert.ok(web.out.startsWith(`replay: desync at frame ${third.frame}: `), web.out);
  assert.deepEqual(web, verifyOnDesktop(file));
});

test('files that are no replay are refused in the desktop\'s words', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'quilmare-web-'));
  const cases = {
    missing: null,
    empty: Buffer.alloc(0),
    damaged: (() => {
      const b = Buffer.from(readFileSync(path.join(replays, 'attack.qrp')));
      b[b.length - 40] ^= 0xff;
      return b;
    })(),
  };
  for (const [name, bytes] of Object.entries(cases)) {
    const file = path.join(dir, `${name}.qrp`);
    if (bytes) writeFileSync(file, bytes);
    const web = verifyUnderNode(file);
    assert.equal(web.status, 2, name);
    assert.deepEqual(web, verifyOnDesktop(file), name);
  }
});

// What the web tests share: where the two builds are, and the replay files' layout.
import { createHash } from 'node:crypto';
import { spawn, spawnSync } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The web build and the desktop build beside it (QUILMARE_WEB_BUILD, QUILMARE_BUILD to say otherwise).
export const webBuild = path.resolve(root, process.env.QUILMARE_WEB_BUILD ?? 'build-web');
export const desktopBuild = path.resolve(root, process.env.QUILMARE_BUILD ?? 'build');

export function run(command, args, options = {}) {
  const r = spawnSync(command, args, { encoding: 'utf8', timeout: 120000, ...options });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

export function verifyUnderNode(file) {
  return run('node', ['--no-experimental-fetch', path.join(webBuild, 'quilmare-verify.js'), file]);
}

export function verifyOnDesktop(file) {
  return run(path.join(desktopBuild, 'bin', 'quilmare'), ['--replay', file, '--verify'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
  });
}

// Where each checkpoint of the first game of a replay file lies: its frame, and the offset of its
// state hash (see src/app/ReplayFile.h for the layout).
export function firstGameCheckpoints(bytes) {
  let at = 8 + 2;
  at += 1 + bytes[at];  // game version
  at += 4;              // number of games
  const tables = bytes[at++];
  for (let t = 0; t < tables; ++t) at += 1 + bytes[at] + 32;
  at += 4 + 2 + 1 + 1 + 1 + 2 + 1 + 1 + 4 * 3;  // seed, options, devices
  at += 4;  // unpacked size
  const packed = bytes.readUInt32LE(at);
  at += 4 + packed;
  const count = bytes.readUInt32LE(at);
  at += 4;
  const checkpoints = [];
  for (let c = 0; c < count; ++c) {
    let frame = 0;
    for (let shift = 0; ; shift += 7) {
      const b = bytes[at++];
      frame += (b & 0x7f) * 2 ** shift;
      if (!(b & 0x80)) break;
    }
    checkpoints.push({ frame, hashAt: at + 4 + 4 });
    at += 4 + 4 + 8;
  }
  return checkpoints;
}

// The file's closing SHA-256 made anew over everything before it.
export function resealed(bytes) {
  const body = bytes.subarray(0, bytes.length - 32);
  return Buffer.concat([body, createHash('sha256').update(body).digest()]);
}

// The page's folder served by python's http.server on a free port of the loopback; its address,
// and a way to stop it.
export async function servePage() {
  const port = await new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port), '-d', path.join(webBuild, 'page')],
    { stdio: 'ignore' });
  const address = `http://127.0.0.1:${port}/index.html`;
  for (let tries = 0; tries < 100; ++tries) {
    try {
      if ((await fetch(address)).ok) return { address, stop: () => server.kill() };
    } catch { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  throw new Error('the page server did not start');
}

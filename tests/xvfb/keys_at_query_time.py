#!/usr/bin/env python3
"""Keys are read at the moment the game asks, on a real X server with real key events.

Starts its own Xvfb on a free display, runs the real program on it with the real clock (Wait on),
sends key events with xdotool and reads the game through the script's state snapshots, one at every
servicing of the event queue (so one a frame in play). Checks:
  - Escape and Z pressed during the 500 ms pause that starts a game are forgotten;
  - a key pressed during a frame moves the ship on the next frame;
  - a tap shorter than a frame still moves the ship, once;
  - a key held long enough to repeat keeps the ship moving on every frame and stops it at its
    release, while its repeats reach neither the game nor the window manager (the window's user
    time, which the toolkit sets at every press it takes, stays where the first press left it);
    taps and presses after it move the ship as before.
Usage: keys_at_query_time.py PROGRAM   (the program's own folder holds its data files)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SNAPSHOTS = 9000


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


class Game:
    def __init__(self, program, display, work):
        self.display = display
        self.snaps = os.path.join(work, "snaps")
        os.makedirs(self.snaps)
        data = os.path.join(work, "data")
        shutil.copytree(os.path.dirname(program), data, ignore=shutil.ignore_patterns(os.path.basename(program)))
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            for n in range(1, SNAPSHOTS):
                f.write(f"{n} state {self.snaps}/{n}.json\n")
            f.write(f"{SNAPSHOTS} quit\n")
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy",
                   XDG_RUNTIME_DIR=work)
        self.proc = subprocess.Popen([program, "--data-dir", data, "--script", script], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--classname", "quilmare").split()[0]
        self.xdotool("windowfocus", "--sync", self.window)

    def xdotool(self, *args):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True,
                              timeout=30).stdout

    def latest(self):
        """The number of the newest snapshot written."""
        numbers = [int(name[:-5]) for name in os.listdir(self.snaps) if name.endswith(".json")]
        return max(numbers, default=0)

    def state(self, n, wait=10.0):
        path = os.path.join(self.snaps, f"{n}.json")
        deadline = time.monotonic() + wait
        while True:
            try:
                with open(path) as f:
                    return json.load(f)
            except (FileNotFoundError, json.JSONDecodeError):
                if time.monotonic() > deadline:
                    raise RuntimeError(f"no snapshot {n}")
                time.sleep(0.005)

    def written_at(self, n):
        return os.stat(os.path.join(self.snaps, f"{n}.json")).st_mtime_ns

    def wait_for_snapshot_after(self, n):
        while self.latest() <= n:
            time.sleep(0.001)
        return self.latest()

    def wait_until(self, test, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            n = self.latest()
            if n and test(self.state(n)):
                return n
            time.sleep(0.02)
        raise RuntimeError("the game never got there")

    def user_time(self):
        """The window's _NET_WM_USER_TIME, as the toolkit last set it at a press."""
        env = dict(os.environ, DISPLAY=self.display)
        out = subprocess.run(["xprop", "-id", self.window, "_NET_WM_USER_TIME"], env=env, check=True,
                             capture_output=True, text=True, timeout=30).stdout
        return out.strip().split()[-1]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def frames_to_move(game, keys, moved):
    """Presses `keys` (xdotool key-down/up words) in the middle of a frame's wait; returns how many
    frames after the last one finished before the press the ship first moved, and the changes of
    MyX over the frames that follow."""
    n = game.wait_for_snapshot_after(game.latest())
    time.sleep(0.012)  # into the frame's wait
    pressed_at = time.time_ns()
    game.xdotool(*keys)
    game.state(n + 12)  # the frames that follow are written
    last_before = max(k for k in range(n, n + 12) if game.written_at(k) < pressed_at)
    xs = [game.state(k)["MyX"] for k in range(last_before, last_before + 10)]
    changes = [b - a for a, b in zip(xs, xs[1:])]
    first = next((i + 1 for i, d in enumerate(changes) if moved(d)), None)
    return first, changes


def main():
    program = os.path.abspath(sys.argv[1])
    failures = []
    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="quilmare-keys-")
    game = None
    try:
        game = Game(program, display, work)
        game.wait_until(lambda s: s["where"] == "title", 20)
        time.sleep(1.0)  # the title has slid in; the start key is looked at every pass

        # Space starts a game; a Z pressed during its 500 ms pause is forgotten.
        game.xdotool("key", "space")
        time.sleep(0.2)
        game.xdotool("key", "z")
        game.wait_until(lambda s: s["where"] == "game", 5)
        time.sleep(0.5)
        if game.state(game.latest())["ShotMode"] != 0:
            failures.append("a Z pressed during the start pause switched the shot mode")

        # A key pressed during a frame moves the ship on the next frame (held for a few frames).
        for _ in range(3):
            first, changes = frames_to_move(game, ["keydown", "Right", "sleep", "0.15", "keyup", "Right"],
                                            lambda d: d > 0)
            print(f"held Right: first move {first} frame(s) after the press; MyX changes {changes}")
            if first != 1:
                failures.append(f"a held key moved the ship {first} frames after the press, not 1: {changes}")
            time.sleep(0.2)

        # A tap shorter than a frame moves the ship once, on the next frame.
        for _ in range(3):
            first, changes = frames_to_move(game, ["keydown", "Left", "keyup", "Left"], lambda d: d < 0)
            print(f"tapped Left: first move {first} frame(s) after the tap; MyX changes {changes}")
            if first != 1 or sum(1 for d in changes if d != 0) != 1:
                failures.append(f"a short tap did not move the ship exactly once on the next frame: {changes}")
            time.sleep(0.2)

        # Held for 1.5 s, a key repeats from about 0.7 s on: the ship moves on every frame until it
        # reaches the left edge, and stands still once the key is up.
        n = game.wait_for_snapshot_after(game.latest())
        game.xdotool("keydown", "Left")
        time.sleep(0.3)  # the press is taken at the next frame; the first repeat comes at 0.66 s
        pressed = game.user_time()
        time.sleep(1.2)
        repeated = game.user_time()
        held = game.latest()
        game.xdotool("keyup", "Left")
        time.sleep(0.3)
        xs = [game.state(k)["MyX"] for k in range(n + 2, game.latest() + 1)]
        changes = [b - a for a, b in zip(xs, xs[1:])]
        moving = [d for d, x in zip(changes[:held - n - 3], xs[1:]) if x > min(xs)]
        print(f"held Left 1.5 s: user time {pressed} -> {repeated}; MyX changes {changes}")
        if repeated != pressed:
            failures.append(f"a held key's repeats reached the toolkit (user time {pressed} -> {repeated})")
        if not moving or any(d >= 0 for d in moving):
            failures.append(f"a held key did not move the ship on every frame to the edge: {changes}")
        if any(d != 0 for d in changes[-4:]):
            failures.append(f"the ship went on moving after the key's release: {changes}")
        for keys, moved in ((["keydown", "Right", "sleep", "0.15", "keyup", "Right"], lambda d: d > 0),
                            (["keydown", "Left", "keyup", "Left"], lambda d: d < 0),
                            (["keydown", "Left", "keyup", "Left"], lambda d: d < 0)):
            first, changes = frames_to_move(game, keys, moved)
            if first != 1:
                failures.append(f"after a held key, {keys} moved the ship {first} frames later, not 1: {changes}")
            time.sleep(0.2)

        # Escape ends the game; in the pause of the next game's start, it is forgotten.
        game.xdotool("key", "Escape")
        game.wait_until(lambda s: s["where"] == "title", 5)
        time.sleep(1.0)
        game.xdotool("key", "space")
        time.sleep(0.2)
        game.xdotool("key", "Escape")
        game.wait_until(lambda s: s["where"] == "game", 5)
        time.sleep(1.0)
        where = game.state(game.latest())["where"]
        if where != "game":
            failures.append(f"an Escape pressed during the start pause ended the game ({where})")
    except Exception as e:  # a hung or missing window is a failure too
        failures.append(f"{type(e).__name__}: {e}")
    finally:
        if game:
            game.stop()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

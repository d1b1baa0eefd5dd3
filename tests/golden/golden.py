#!/usr/bin/env python3
"""Golden pictures: every shot of the committed sessions, replayed, against the SHA-256
list committed beside them (tests/golden/NAME.sha256).

Usage:
  golden.py check  [options] GAME     replay each session and compare every shot
  golden.py update [options] GAME     replay each session and rewrite its list
Options:
  --art DIR          the art folder the game runs with (default: the repository's bmp/)
  --sessions A,B     only these sessions (default: all of them)
  --wine WINE64      run GAME (kvadrel.exe) with this wine64
  --keep DIR         copy the shots that differ there (the first few of each session)

The sessions are docs/shots/*.events (the README's screenshots) and the seeded random
sessions tests/golden/random-*.events. Each replay runs in a scratch folder holding a
copy of the art, as a player's game folder does. Shots are hashed and deleted while the
replay writes them, so a session of thousands of shots never fills the disk.
Exit status: 0 every shot matches, 1 a shot differs or a replay failed, 2 a wrong command line."""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KEEP_PER_SESSION = 5


def sessions():
    """Name -> events file, in a fixed order."""
    found = {}
    for folder in (os.path.join(ROOT, "docs", "shots"), HERE):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".events"):
                found[name[: -len(".events")]] = os.path.join(folder, name)
    return found


def list_path(name):
    return os.path.join(HERE, name + ".sha256")


def read_list(name):
    """The committed list: shot number -> hash."""
    expected = {}
    with open(list_path(name), encoding="ascii") as f:
        for line in f:
            digest, shot = line.split()
            expected[int(shot[: -len(".bmp")])] = digest
    return expected


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def replay(game, wine, art, events, work, on_shot):
    """Runs the replay of `events` in a fresh game folder under `work`, calling
    on_shot(number, path) for every shot in order once it is whole, then deleting it.
    Returns (exit status, standard error)."""
    folder = tempfile.mkdtemp(prefix="game-", dir=work)
    shutil.copytree(art, os.path.join(folder, "bmp"))
    shutil.copyfile(events, os.path.join(folder, "events.txt"))
    shots = os.path.join(folder, "shots")
    command = ([wine] if wine else []) + [game, "--replay", "events.txt", "--shots", "shots"]
    with open(os.path.join(folder, "stderr.txt"), "w+b") as err:
        process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=err)
        next_shot = 0

        def drain(whole):
            # A shot is whole once the next one exists, or once the replay has ended.
            nonlocal next_shot
            while True:
                path = os.path.join(shots, "%04d.bmp" % next_shot)
                following = os.path.join(shots, "%04d.bmp" % (next_shot + 1))
                if not os.path.exists(path) or not (whole or os.path.exists(following)):
                    return
                on_shot(next_shot, path)
                os.remove(path)
                next_shot += 1

        while process.poll() is None:
            drain(False)
            time.sleep(0.02)
        drain(True)
        err.seek(0)
        stderr = err.read().decode("utf-8", "replace")
    shutil.rmtree(folder, ignore_errors=True)
    return process.returncode, stderr


def ranges(numbers):
    """[3, 4, 5, 9] -> '3-5, 9'"""
    parts, start = [], None
    for i, n in enumerate(numbers):
        if start is None:
            start = n
        if i + 1 == len(numbers) or numbers[i + 1] != n + 1:
            parts.append(str(start) if start == n else "%d-%d" % (start, n))
            start = None
    return ", ".join(parts)


def check(name, events, args, work):
    expected = read_list(name)
    differing, extra = [], []

    def on_shot(number, path):
        if number not in expected:
            extra.append(number)
        elif sha256(path) != expected[number]:
            differing.append(number)
            if args.keep and len(differing) <= KEEP_PER_SESSION:
                os.makedirs(os.path.join(args.keep, name), exist_ok=True)
                shutil.copyfile(path, os.path.join(args.keep, name, "%04d.bmp" % number))
        seen.append(number)

    seen = []
    status, stderr = replay(args.game, args.wine, args.art, events, work, on_shot)
    missing = sorted(set(expected) - set(seen))
    problems = []
    if status != 0:
        problems.append("the replay ended with status %d: %s" % (status, stderr.strip()[-500:]))
    if differing:
        problems.append("shots %s differ (%d of %d)" % (ranges(differing), len(differing), len(expected)))
    if missing:
        problems.append("shots %s were not written" % ranges(missing))
    if extra:
        problems.append("shots %s are not in the list" % ranges(extra))
    if problems:
        print("golden: session %s (%s): %s" % (name, os.path.relpath(events, ROOT), "; ".join(problems)))
        return False
    print("golden: session %s: %d shots match" % (name, len(seen)))
    return True


def update(name, events, args, work):
    lines = []
    status, stderr = replay(args.game, args.wine, args.art, events, work,
                            lambda number, path: lines.append("%s  %04d.bmp\n" % (sha256(path), number)))
    if status != 0 or not lines:
        print("golden: session %s: the replay ended with status %d: %s" % (name, status, stderr.strip()[-500:]))
        return False
    with open(list_path(name), "w", encoding="ascii") as f:
        f.writelines(lines)
    print("golden: session %s: %d shots written to %s" % (name, len(lines), os.path.relpath(list_path(name), ROOT)))
    return True


def main():
    parser = argparse.ArgumentParser(description="Replays the golden sessions and compares every shot.")
    parser.add_argument("command", choices=["check", "update"])
    parser.add_argument("game")
    parser.add_argument("--art", default=os.path.join(ROOT, "bmp"))
    parser.add_argument("--sessions")
    parser.add_argument("--wine")
    parser.add_argument("--keep")
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    args.art = os.path.abspath(args.art)
    if args.keep:
        args.keep = os.path.abspath(args.keep)
    every = sessions()
    chosen = args.sessions.split(",") if args.sessions else list(every)
    unknown = [name for name in chosen if name not in every]
    if unknown:
        parser.error("no session named %s (there are: %s)" % (", ".join(unknown), ", ".join(every)))
    if not os.path.isdir(args.art):
        parser.error("no art folder %s" % args.art)
    run = check if args.command == "check" else update
    with tempfile.TemporaryDirectory(prefix="kvadrel-golden-") as work:
        results = [run(name, every[name], args, work) for name in chosen]
    if not all(results):
        if args.command == "check":
            print("A change meant to move pixels updates the lists: tests/golden/update (see HACKING.md).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

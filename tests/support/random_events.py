#!/usr/bin/env python3
"""Writes a seeded random replay session: moves, presses and double clicks all over the
window, with the title menu, the editor and stage-file open/save answers mixed in.
Usage: random_events.py SEED COUNT [STAGE_FILE_TO_OPEN] > EVENTS"""
import random
import sys

seed, count = int(sys.argv[1]), int(sys.argv[2])
open_path = sys.argv[3] if len(sys.argv) > 3 else None
rng = random.Random(seed)
out = [f"# random session, seed {seed}"]
for _ in range(count):
    r = rng.random()
    if r < 0.35:
        out.append(f"move {rng.randrange(639)} {rng.randrange(390)}")
    elif r < 0.55:  # the field, where most play happens
        out.append(f"press {rng.choice(['left', 'left', 'right'])} {rng.randrange(26, 338)} {rng.randrange(26, 364)}")
    elif r < 0.75:  # the block menu
        out.append(f"press left {380 + rng.randrange(257)} {rng.randrange(384)}")
    elif r < 0.80:
        out.append(f"press middle {rng.randrange(639)} {rng.randrange(390)}")
    elif r < 0.85:
        out.append(f"dblclick {rng.randrange(364)} {rng.randrange(390)}")
    elif r < 0.95:  # the title menu's items but quit (y 298..323), which would end it
        x, y = rng.randrange(277, 360), rng.randrange(166, 298)
        out.append(f"move {x} {y}")
        out.append(f"press left {x} {y}")
    else:
        if open_path and rng.random() < 0.5:
            out.append(f"open {open_path}")
        else:
            out.append(rng.choice(["open cancel", "save cancel"]))
print("\n".join(out))

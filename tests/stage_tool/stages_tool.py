#!/usr/bin/env python3
"""kvadrel-stages from the command line, one table of cases: dump and build give back
the committed stage file byte for byte, grade never falls, generate is reproducible and
keeps the slots it was not asked for, check passes the committed file and fails broken
ones, and each command refuses what it cannot do with the right status and reason.
Usage: stages_tool.py TOOL SOURCE_DIR WORK_DIR [committed | generated-set]
  committed      the cases above (the default)
  generated-set  a whole set generated from the last seed: thirty unique stages whose
                 hints replay, a grade that never falls, thirty different figures"""
import os
import re
import shutil
import subprocess
import sys

TOOL, SOURCE, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
GROUP = sys.argv[4] if len(sys.argv) > 4 else "committed"
COMMITTED = os.path.join(SOURCE, "bmp", "面データ.bmp")
COMMITTED_TEXT = os.path.join(SOURCE, "bmp", "面データ.txt")
WORDS = ["easy", "medium", "hard", "very hard", "fiendish"]
failures = []


class Run:
    def __init__(self, args):
        r = subprocess.run([TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=1800)
        self.args, self.status = args, r.returncode
        self.out, self.err = r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")

    def __str__(self):
        return f"kvadrel-stages {' '.join(self.args)}: status {self.status}\n{self.out}{self.err}"


def expect(what, ok, detail=""):
    print(("ok: " if ok else "FAIL: ") + what + ("" if ok else f"\n{detail}"))
    if not ok:
        failures.append(what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def grade_rises(path, what):
    """`grade --detail`: thirty graded stages, the expected placements never falling."""
    r = Run(["grade", path, "--detail"])
    graded = re.findall(r"stage [0-9]+: [0-9]+ pieces, expected ([0-9]+\.[05])", r.out)
    expect(f"grade --detail of {what}: thirty stages", r.status == 0 and len(graded) == 30, str(r))
    figures = [float(g) for g in graded]
    falls = [i + 2 for i in range(len(figures) - 1) if figures[i + 1] < figures[i]]
    expect(f"grade --detail of {what}: never falls", not falls, f"falls at stage {falls}\n{r}")


# ---- What the committed file gives.

def dump_is_the_committed_text():
    r = Run(["dump", COMMITTED])
    write("dump.txt", r.out)
    noted = read(COMMITTED_TEXT).decode()
    unnoted = re.sub(r"\n# figure [^\n]*", "", noted)
    # The committed text is the dump with a note per stage (figure and grade) added.
    expect("dump equals the committed text without its figure notes",
           r.status == 0 and unnoted == r.out and unnoted != noted, str(r)[:2000])


def builds_give_the_committed_file():
    for text, what in ((COMMITTED_TEXT, "the committed text"), ("dump.txt", "the dump")):
        r = Run(["build", text, "rebuilt.bmp"])
        same = os.path.exists("rebuilt.bmp") and read("rebuilt.bmp") == read(COMMITTED)
        expect(f"build of {what} gives the committed stage file", r.status == 0 and same, str(r))
        if os.path.exists("rebuilt.bmp"):
            os.remove("rebuilt.bmp")


def plain_grade_never_falls():
    r = Run(["grade", COMMITTED])
    plain = re.findall(r"stage +[0-9]+  (easy|medium|hard|very hard|fiendish) +"
                       r"\([0-9.]+ pieces laid on average, [a-z0-9 ]+\)\n", r.out)
    expect("grade: a plain line for each of the thirty stages", r.status == 0 and len(plain) == 30, str(r))
    ranks = [WORDS.index(w) for w in plain]
    falls = [i + 2 for i in range(len(ranks) - 1) if ranks[i + 1] < ranks[i]]
    expect("grade: the shipped difficulty never falls", not falls, f"falls at stage {falls}\n{r}")


def committed_checks():
    r = Run(["check", COMMITTED])
    lines = re.findall(r"(?m)^stage [0-9]+: ", r.out)
    expect("check passes the committed file, a line per stage and a summary",
           r.status == 0 and len(lines) == 30 and r.out.endswith("\n30 stages: all pass\n"), str(r))


def generate_is_reproducible_and_keeps_other_slots():
    # generate on a few slots with the rest kept: a seed always gives the same file, the
    # made stages pass check, the kept ones are untouched, and another seed differs.
    for name, seed in (("gen_a", 7), ("gen_b", 7), ("gen_c", 8)):
        r = Run(["generate", "--seed", str(seed), "--slots", "2-7", "--from", COMMITTED, name + ".bmp", name + ".txt"])
        expect(f"generate --seed {seed} --slots 2-7 ({name})", r.status == 0, str(r))
        if r.status != 0:
            return
    expect("generate: one seed twice gives the same file", read("gen_a.bmp") == read("gen_b.bmp"))
    expect("generate: seeds 7 and 8 give different files", read("gen_a.bmp") != read("gen_c.bmp"))
    r = Run(["check", "gen_a.bmp"])
    unique = re.findall(r"tilings 1,", r.out)
    expect("check passes the generated stages", r.status == 0 and len(unique) == 30 and
           re.search(r"stage 4: [^\n]* hints replay", r.out), str(r))
    made = Run(["dump", "gen_a.bmp"]).out
    dumped = read("dump.txt").decode()
    for kept in (1, 8, 30):
        a = re.search(rf"\nstage {kept}\n[^s]*", dumped)
        b = re.search(rf"\nstage {kept}\n[^s]*", made)
        expect(f"generate --slots 2-7 keeps stage {kept}", a is not None and b is not None and a.group() == b.group())
    notes = read("gen_a.txt").decode()
    expect("the generated text notes the figure before stage 2",
           re.search(r"\n# figure [a-z ]+, grade: expected [^\n]*\nstage 2\n", notes) is not None)


def broken_hints_fail_the_check():
    # Stage 1 with one hint step moved onto another: the hints no longer replay.
    text = read("dump.txt").decode()
    steps = re.search(r"\n(hint [0-9]+ [0-9]+ [0-9]+)\n(hint [0-9]+ [0-9]+ [0-9]+)\n", text)
    broken = text.replace(steps.group(0), f"\n{steps.group(1)}\n{steps.group(1)}\n", 1) if steps else text
    expect("stage 1 of the dump broken", broken != text)
    write("broken.txt", broken)
    Run(["build", "broken.txt", "broken.bmp"])
    r = Run(["check", "broken.bmp", "--stage", "1"])
    expect("check fails a stage whose hints do not replay",
           r.status == 1 and
           re.fullmatch(r"stage 1: [^\n]*do NOT replay[^\n]*FAULT\n1 of 1 stage has a fault: 1\n", r.out) is not None,
           str(r))


def several_tilings_and_none_fail():
    # A stage is a puzzle with one answer: a square room that two vertical I and two O
    # fill in three ways fails the check, and so does a stock no tiling can use.
    room = "....########\n" * 4 + "############\n" * 9
    write("several.txt", f"stage 1\n{room}stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 0 2\n"
                         f"stage 2\n{room}stock 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 3\n"
                         f"stage 3\n{room}stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4\n")
    b = Run(["build", "several.txt", "several.bmp"])
    expect("build of stages with several tilings and none", b.status == 0, str(b))
    r = Run(["check", "several.bmp"])
    expect("check fails stages with several tilings and with none",
           r.status == 1 and re.search(r"stage 1: [^\n]*tilings 2\+[^\n]*FAULT\n", r.out) and
           re.search(r"stage 2: [^\n]*tilings 0[^\n]*FAULT\n", r.out) and
           not re.search(r"stage 3: [^\n]*FAULT", r.out) and "2 stages with faults" in r.err and
           r.out.endswith("\n2 of 3 stages have faults: 1, 2\n"), str(r))


# ---- Command lines: (what, arguments, status, standard output, standard error, a file
# that must not be written). Patterns are searched; None is not checked.
NO_FILE = None
COMMAND_LINES = [
    ("check --time 5 --stage 3", ["check", "several.bmp", "--time", "5", "--stage", "3"], 0,
     r"^stage 3: [^\n]*tilings 1, ", None, NO_FILE),
    ("check --time with no seconds", ["check", "several.bmp", "--time"], 2, None, r"--time needs seconds", NO_FILE),
    *[(f"{command} --time {bad}",
       ["check", "several.bmp", "--time", bad] if command == "check"
       else ["solve", "several.bmp", "--time", bad, "--record", "solved.bmp"],
       2, None, r"--time needs seconds", "solved.bmp")
      for bad in ("0", "-2", "abc", "1e999") for command in ("check", "solve")],
    ("build of text it cannot encode, naming the line", ["build", "bad.txt", "bad.bmp"], 1, None, r"line 2: ",
     "bad.bmp"),
    # Text the game would refuse to open: no file is written. A stock over 40 is refused
    # by the same rule while the text is read, naming its line.
    ("build of text with no stage", ["build", "none.txt", "none.bmp"], 1, None,
     r"refuse.*none of its thirty stages", "none.bmp"),
    ("build of a stock over 40", ["build", "many.txt", "many.bmp"], 1, None,
     r"line [0-9]+: the count of piece 0 \"41\" is not a number from 0 to 40", "many.bmp"),
    # COMMAND --help: that command's help on standard output, status 0, nothing run.
    *[(f"{command} --help", [command, "--help"], 0, rf"^usage: kvadrel-stages {command} ", r"\A\Z", NO_FILE)
      for command in ("dump", "build", "pixels", "check", "solve", "grade", "generate")],
    ("check FILE -h shows the help and checks nothing", ["check", COMMITTED, "-h"], 0,
     r"^(?![\s\S]*stage 1:)[\s\S]*exactly one tiling", None, NO_FILE),
    ("check of a missing file names it", ["check", "missing.bmp"], 1, None, r"missing\.bmp", NO_FILE),
    ("generate --slots without --from", ["generate", "--slots", "3", "gen_d.bmp"], 2, None, r"--from", "gen_d.bmp"),
    # A course by name or grades by number, not both; names and thread counts it does not know.
    *[(f"generate {' '.join(bad)}", ["generate", *bad, "gen_e.bmp"], 2, None, r"--(difficulty|threads|candidates)",
       "gen_e.bmp")
      for bad in (["--difficulty", "steep", "--grades", "3..600"], ["--difficulty", "hard"], ["--difficulty", "Steep"],
                  ["--threads", "0"], ["--threads", "65"], ["--threads", "two"],
                  ["--candidates", "0"], ["--candidates", "61"])],
]


def command_lines():
    write("bad.txt", "stage 1\n............\n")
    write("none.txt", "# no stage at all\n")
    text = read("dump.txt").decode()
    write("many.txt", re.sub(r"\nstock [0-9 ]+\n", "\nstock 41" + " 0" * 18 + "\n", text))
    for what, args, status, out, err, absent in COMMAND_LINES:
        r = Run(args)
        ok = (r.status == status and (out is None or re.search(out, r.out)) and
              (err is None or re.search(err, r.err)) and not (absent and os.path.exists(absent)))
        expect(what, bool(ok), str(r))


def help_shows_the_pieces_as_the_manual_does():
    # --help and the manual page show the same pictures of the nineteen pieces, each
    # number with its '@' anchor, and no '#', which the stage text uses for walls.
    r = Run(["--help"])
    pictures = re.search(r"GX GY:\n([\s\S]*)\n\ncheck reports", r.out)
    page = read(os.path.join(SOURCE, "share", "man", "kvadrel-stages.6")).decode()
    shown = re.search(r"\n\.ft CR\n([\s\S]*)\n\.ft R\n", page)
    pictures = pictures.group(1) if pictures else ""
    expect("--help and the manual page show the same pieces",
           r.status == 0 and pictures and shown and shown.group(1) == pictures, f"{pictures}\n--\n{page}")
    missing = [p for p in range(19) if not re.search(rf"(^|  ){p} [JLTZSIO]", pictures, re.M)]
    expect("--help pictures every piece", not missing, f"no picture of pieces {missing}\n{pictures}")
    expect("--help draws no piece with '#'", "#" not in pictures, pictures)
    expect("--help marks 19 anchors", pictures.count("@") == 19, pictures)


def generated_set():
    r = Run(["generate", "--seed", "4294967295", "set.bmp", "set.txt"])
    expect("generate a whole set from the last seed", r.status == 0, str(r))
    if r.status != 0:
        return
    r = Run(["check", "set.bmp"])
    good = re.findall(r"hints replay, tilings 1,", r.out)
    expect("check of the generated set: thirty unique stages whose hints replay", r.status == 0 and len(good) == 30,
           str(r))
    grade_rises("set.bmp", "the generated set")
    notes = re.findall(r"(?m)^# figure ([^,]+),", read("set.txt").decode())
    expect("the generated set notes thirty different figures", len(set(notes)) == 30, str(notes))

    # The same bytes from one thread as from every core.
    r = Run(["generate", "--seed", "4294967295", "--threads", "1", "alone.bmp"])
    expect("generate --threads 1 gives the bytes of every core", r.status == 0 and read("alone.bmp") == read("set.bmp"),
           str(r))

    # Each named course rises stage by stage; gentle's stages are easier than standard's
    # in all, steep's harder (the last stages of both reach what their figures allow).
    sums = {}
    for course in ("gentle", "standard", "steep"):
        path = "set.bmp" if course == "standard" else course + ".bmp"
        if course != "standard":
            r = Run(["generate", "--seed", "4294967295", "--difficulty", course, path])
            expect(f"generate --difficulty {course}", r.status == 0, str(r))
            if r.status != 0:
                return
            grade_rises(path, f"the {course} set")
        graded = re.findall(r"expected ([0-9]+(?:\.[05])?)", Run(["grade", path, "--detail"]).out)
        sums[course] = sum(float(g) for g in graded)
    expect("expected placements in all: gentle < standard < steep",
           sums["gentle"] < sums["standard"] < sums["steep"], str(sums))


GROUPS = {
    "committed": [dump_is_the_committed_text, builds_give_the_committed_file, plain_grade_never_falls,
                  lambda: grade_rises(COMMITTED, "the committed stage file"), committed_checks,
                  generate_is_reproducible_and_keeps_other_slots, broken_hints_fail_the_check,
                  several_tilings_and_none_fail, command_lines, help_shows_the_pieces_as_the_manual_does],
    "generated-set": [generated_set],
}

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
os.chdir(WORK)
for case in GROUPS[GROUP]:
    case()
print(f"{len(failures)} failed" if failures else "all passed")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Writes the end-to-end harness script of one game mode, move by move.

The harness reads its whole script before it runs, so the moves cannot react to the board while
it plays. This tool grows the script instead: it runs the harness on what it has so far plus a
look at the board, chooses the next move from that board and appends it, until the game is over.

Regenerate (from the worktree's root, after a release build):

    python3 tools/e2e/make-game-script.py classic
    python3 tools/e2e/make-game-script.py arcade

It writes tests/app/harness/e2e-MODE.script and e2e-MODE.expected.
"""
import argparse
import collections
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SEEDS = {"classic": 7, "arcade": 11}
# Window pixels at 1024x768 of the menu's mode buttons; the pieces in a line that clears.
MODES = {"classic": {"button": (692, 334), "line": 5}, "arcade": {"button": (465, 314), "line": 4}}
PAUSE = (47, 164)
DIALOG_LEFT, DIALOG_MIDDLE, DIALOG_RIGHT = (397, 489), (512, 489), (627, 489)
MUSIC_BAR = (560, 334)
SOUND_KNOB, SOUND_DRAG = (621, 404), (580, 404)
SETTLE_STEP = 10  # frames between looks at the board after a move
SETTLE_LOOKS = 24


# The help screen's close button.
HELP_CLOSE = (856, 88)


def square(r, c):
    return (512 - 145 + 66.5 * c, 384 - 266 + 66.5 * r)


def fmt(x):
    return ("%.1f" % x).rstrip("0").rstrip(".")


def tap(point, note=""):
    return "tap %s %s%s" % (fmt(point[0]), fmt(point[1]), ("      # " + note) if note else "")


class Board:
    def __init__(self, lines):
        self.state = lines[0].split()[1]
        self.cells = [[int(v) for v in lines[1 + r].split()] for r in range(9)]
        info = lines[12].split()
        self.info = dict(zip(info[0::2], (int(v) for v in info[1::2])))
        self.text = "\n".join(lines[:13])


def boards(output):
    lines = output.splitlines()
    found = []
    for i, line in enumerate(lines):
        if line.startswith("state ") and i + 12 < len(lines):
            found.append(Board(lines[i:i + 13]))
    return found


def run(harness, seed, script):
    # Each run gets a fresh documents folder of the harness's own: every run is a first launch.
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write("\n".join(script) + "\n")
        name = f.name
    try:
        done = subprocess.run([harness, "--seed", str(seed), name], capture_output=True, text=True)
    finally:
        os.unlink(name)
    if done.returncode != 0:
        sys.exit("harness failed: " + done.stderr)
    return done.stdout


def reachable(cells, r0, c0):
    seen = {(r0, c0)}
    queue = collections.deque([(r0, c0)])
    while queue:
        r, c = queue.popleft()
        for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (r + dr, c + dc)
            if 0 <= n[0] < 9 and 0 <= n[1] < 9 and n not in seen and cells[n[0]][n[1]] <= 0:
                seen.add(n)
                queue.append(n)
    seen.discard((r0, c0))
    return seen


def longest_line(cells, r, c, colour):
    best = 1
    for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
        count = 1
        for sign in (1, -1):
            rr, cc = r + sign * dr, c + sign * dc
            while 0 <= rr < 9 and 0 <= cc < 9 and cells[rr][cc] == colour:
                count += 1
                rr, cc = rr + sign * dr, cc + sign * dc
        best = max(best, count)
    return best


def moves(board, refused):
    """Every move of a coloured piece to a square it can reach, with the line it would make there."""
    cells = board.cells
    for r in range(9):
        for c in range(9):
            colour = cells[r][c]
            if not 1 <= colour <= 7:
                continue
            for (tr, tc) in sorted(reachable(cells, r, c)):
                if (r, c, tr, tc) in refused:
                    continue
                after = [row[:] for row in cells]
                after[r][c] = 0
                after[tr][tc] = colour
                yield longest_line(after, tr, tc, colour), (r, c, tr, tc)


def play(harness, seed, script, board, choose, line, last=None):
    """Appends the chosen move with the frames it takes to settle; returns the board after it."""
    refused = set()
    while True:
        options = list(moves(board, refused))
        if not options:
            sys.exit("no move left on\n" + board.text)
        _, (r, c, tr, tc) = choose(options, line)
        # A player's taps come a moment apart, and a moment after the board has settled.
        move = move_lines((r, c, tr, tc), last)
        looks = []
        for _ in range(SETTLE_LOOKS):
            looks += ["frames %d" % SETTLE_STEP, "board"]
        after = boards(run(harness, seed, script + move + looks))[-SETTLE_LOOKS:]
        for i, b in enumerate(after):
            if b.info["moves"] > board.info["moves"] and b.state in ("NORMAL", "GAME_OVER"):
                script += move + ["frames %d" % (SETTLE_STEP * (i + 1)), "board"]
                return b
        if after[-1].info["moves"] == board.info["moves"]:
            print("move %d,%d -> %d,%d refused; trying another" % (r, c, tr, tc), file=sys.stderr)
            refused.add((r, c, tr, tc))
            continue
        sys.exit("the move %d,%d -> %d,%d does not settle" % (r, c, tr, tc))


def kept(text):
    """What a saved game keeps: the squares, the next pieces (in any order) and the counts but the combo,
    which a saved game does not hold."""
    lines = text.splitlines()
    info = [w for w in lines[12].split() if w != "combo"][:-1]
    return lines[1:10], sorted(lines[10].split()[1:]), lines[11], info


def predicted(board, move, line):
    """The squares after a move that clears nothing and lands off the announced squares, once the
    announced pieces have grown in; None when that cannot be told in advance."""
    r, c, tr, tc = move
    cells = [row[:] for row in board.cells]
    if cells[tr][tc] < 0:
        return None
    cells[tr][tc], cells[r][c] = cells[r][c], 0
    grown = [(tr, tc)]
    for rr in range(9):
        for cc in range(9):
            if cells[rr][cc] < 0:
                cells[rr][cc] = -cells[rr][cc]
                grown.append((rr, cc))
    if any(longest_line(cells, rr, cc, cells[rr][cc]) >= line for rr, cc in grown):
        return None
    if sum(v > 0 for row in cells for v in row) >= 81:
        return None
    guess = Board(["state NORMAL"] + [" ".join(map(str, row)) for row in cells] + ["next", "timed",
                                                                                   "moves 0"])
    return guess


def move_lines(move, last):
    r, c, tr, tc = move
    # A tap on the square the last move ended on would count as a double tap.
    pause = "frames 70" if last == (r, c) else "frames 20"
    return [pause, tap(square(r, c), "select %d,%d" % (r, c)), "frames 6", tap(square(tr, tc), "to %d,%d" % (tr, tc))]


def play_two(harness, seed, script, board, choose, line, last):
    """Two moves in one run where the board after the first can be told in advance: the second is
    chosen on it. Returns the board after both, or None when that did not work out."""
    options = list(moves(board, set()))
    if not options:
        return None
    first = choose(options, line)[1]
    guess = predicted(board, first, line)
    if guess is None:
        return None
    second_options = list(moves(guess, set()))
    if not second_options:
        return None
    second = choose(second_options, line)[1]
    lines = move_lines(first, last) + ["frames 150"] + move_lines(second, (first[2], first[3]))
    looks = []
    for _ in range(SETTLE_LOOKS):
        looks += ["frames %d" % SETTLE_STEP, "board"]
    after = boards(run(harness, seed, script + lines + looks))[-SETTLE_LOOKS:]
    for i, b in enumerate(after):
        if b.info["moves"] == board.info["moves"] + 2 and b.state in ("NORMAL", "GAME_OVER"):
            script += lines + ["frames %d" % (SETTLE_STEP * (i + 1)), "board"]
            return b
    return None


def last_square(script):
    for line in reversed(script):
        if "# to " in line:
            r, c = line.split("# to ")[1].split(",")
            return (int(r), int(c))
    return None


def towards_a_line(options, line):
    return max(options, key=lambda o: (o[0] >= line, o[0], -o[1][2], -o[1][3]))


def filling(options, line):
    return min(options, key=lambda o: (o[0], o[1][2], o[1][3]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=sorted(MODES))
    parser.add_argument("--harness", default=os.path.join(ROOT, "build/release/bin/lines-harness"))
    args = parser.parse_args()
    mode, seed = MODES[args.mode], SEEDS[args.mode]
    name = args.mode.capitalize()
    script = [
        "# %s from the first launch to game over and back to the menu, on the seed %d." % (name, seed),
        "# Written by tools/e2e/make-game-script.py %s, which chose the moves from the boards." % args.mode,
        "frames 1",
        "docs state-data.lua     # the first launch saved its defaults",
        "docs config-data.lua",
        "dump                    # the splash",
        "wait 4",
        "dump                    # the menu",
        tap(mode["button"], name),
        "wait 3                  # the first game of the mode: its help has popped in",
        tap(HELP_CLOSE, "the help's close button"),
        "board",
    ]
    board = boards(run(args.harness, seed, script))[-1]
    # The first moves build a line until one clears (at least three moves).
    played = 0
    while played < 3 or board.info["score"] == 0:
        board = play(args.harness, seed, script, board, towards_a_line, mode["line"], last_square(script))
        played += 1
        if played > 20:
            sys.exit("no line cleared in 20 moves")
    left = board.text
    script += [
        tap(PAUSE, "pause"), "wait 1", "dump",
        tap(MUSIC_BAR, "the music bar, inside the knob's band"),
        "down %d %d               # the sound knob, dragged" % SOUND_KNOB,
        "move 600 404", "move %d %d" % SOUND_DRAG, "up %d %d" % SOUND_DRAG,
        "frames 2", "dump",
        tap(DIALOG_MIDDLE, "Menu: the game is saved"), "wait 2",
        "docs config-data.lua", "docs %dgame-data.lua" % (0 if args.mode == "classic" else 1), "dump",
        tap(mode["button"], name + " again"), "wait 1", "dump",
        tap(DIALOG_LEFT, "Continue"), "wait 2", "board",
    ]
    board = boards(run(args.harness, seed, script))[-1]
    if kept(board.text) != kept(left):
        sys.exit("the continued game differs:\n%s\n---\n%s" % (left, board.text))
    # Then moves that make no line, until the board is full.
    while board.state != "GAME_OVER":
        last = last_square(script)
        two = play_two(args.harness, seed, script, board, filling, mode["line"], last)
        board = two if two else play(args.harness, seed, script, board, filling, mode["line"], last)
        print("moves %d" % board.info["moves"], file=sys.stderr)
    script += [
        "wait 2", "dump                    # the game-over dialog",
        tap(DIALOG_RIGHT, "Retry"), "wait 2", "board",
        tap(PAUSE, "pause"), "wait 1",
        tap(DIALOG_MIDDLE, "Menu"), "wait 2", "dump",
    ]
    base = os.path.join(ROOT, "tests/app/harness/e2e-" + args.mode)
    with open(base + ".script", "w") as f:
        f.write("\n".join(script) + "\n")
    with open(base + ".expected", "w") as f:
        f.write(run(args.harness, seed, script))
    print("wrote %s.script and .expected" % base)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Starts Orca and the program in the private session tools/orca-speech has set up, presses the
keys a blind user presses for each change, and prints what Orca spoke after each key.

  orca_speech.py PROGRAM FOLDER [--task record | --task check TABLE]

Without --task it walks each change and prints what Orca said. With --task it walks one whole
task by fixed keys (the spacing to 40, mm, thickness 3, dashed, a Navy background, Pale yellow
lines, saved under a typed name, saved over it, Alt+X) and either prints the speech as a table
of expected speech (record) or compares it with TABLE, the table for this Orca and Qt
(check), failing on any difference and on anything said twice after one key.

FOLDER is the session's private folder: Orca's debug log and the program's output are kept
there. Orca writes its debug log through a Python file of its own, which is block-buffered
unless the file is a terminal: the log goes to a pseudo-terminal here, so that each line is
read as Orca writes it and what it speaks can be told apart key by key.
"""

import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time
import tty

# How long Orca may take to say anything after a key, and the silence that ends what it says.
FIRST_WORD = 8.0
SILENCE = 2.0
LONGEST = 20.0
# How long Orca and the program may take to start, and to end when asked.
START = 60.0
END = 10.0
# Stops a Tab or Shift+Tab may pass before the control looked for is given up.
MOST_STOPS = 40

# An utterance in Orca's debug log: its text in quotes, then the voice it is spoken in.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")


class Speech:
    """Everything Orca speaks, in order, read from its debug log as it is written."""

    def __init__(self, log_path):
        self.master, slave = pty.openpty()
        # Raw: the log's bytes as written, without the terminal's line endings or echo.
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._log = open(log_path, "wb")
        self._spoken = []
        self._changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._log.write(chunk)
            self._log.flush()
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                match = SPOKEN.search(line.decode("utf-8", "replace"))
                if match:
                    with self._changed:
                        self._spoken.append((time.monotonic(), match.group(1)))
                        self._changed.notify_all()

    def mark(self):
        with self._changed:
            return len(self._spoken)

    def settle(self, mark, first_word=FIRST_WORD):
        """What Orca says from `mark` on, once it has been silent for a while; nothing if it
        says nothing at first."""
        started = time.monotonic()
        with self._changed:
            while True:
                now = time.monotonic()
                if len(self._spoken) > mark:
                    last = self._spoken[-1][0]
                    if now - last >= SILENCE or now - started >= LONGEST:
                        return [text for _, text in self._spoken[mark:]]
                    self._changed.wait(SILENCE - (now - last))
                elif now - started >= first_word:
                    return []
                else:
                    self._changed.wait(first_word - (now - started))

    def close(self):
        os.close(self._slave)


def x(*arguments):
    """An X tool's answer, without its line break; empty where it fails."""
    result = subprocess.run(arguments, capture_output=True, text=True, timeout=END)
    return result.stdout.strip() if result.returncode == 0 else ""


def stop(process):
    """Asks a process and its group to end, and makes them if they do not."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(END)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        pass


class Session:
    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        self.speech = None
        self.orca = None
        self.application = None
        self.window = ""
        self.shown = []

    def start(self):
        self.speech = Speech(os.path.join(self.folder, "orca-debug.log"))
        with open(os.path.join(self.folder, "orca.out"), "wb") as output:
            # A group of its own: stopped with whatever it started.
            self.orca = subprocess.Popen(
                ["orca", "--debug-file", self.speech.path, "--disable", "braille"],
                stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                process_group=0)
        mark = self.speech.mark()
        greeting = self.speech.settle(mark, START)
        if not greeting:
            raise RuntimeError("Orca said nothing at its start (see orca.out)")
        print("Orca's start:")
        self.show(greeting)
        environment = dict(os.environ)
        if os.environ.get("ORCA_SPEECH_ALWAYS_ON") == "1":
            environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        mark = self.speech.mark()
        with open(os.path.join(self.folder, "program.out"), "wb") as output:
            self.application = subprocess.Popen(
                [self.program], stdin=subprocess.DEVNULL, stdout=output,
                stderr=subprocess.STDOUT, env=environment, process_group=0)
        deadline = time.monotonic() + START
        while not self.window and time.monotonic() < deadline:
            if self.application.poll() is not None:
                raise RuntimeError(f"the program ended at once, status "
                                   f"{self.application.returncode} (see program.out)")
            for window in x("xdotool", "search", "--onlyvisible", "--pid",
                            str(self.application.pid)).split():
                if "ZORVANTI" in x("xdotool", "getwindowname", window):
                    self.window = window
            time.sleep(0.1)
        if not self.window:
            raise RuntimeError("the program showed no window")
        x("xdotool", "windowactivate", "--sync", self.window)
        self.shown = self.speech.settle(mark)
        print("The window, shown:")
        self.show(self.shown)

    def stop(self):
        stop(self.application)
        stop(self.orca)
        if self.speech:
            self.speech.close()

    @staticmethod
    def show(spoken, key=None):
        words = " | ".join(f'"{text}"' for text in spoken) if spoken else "(nothing)"
        print(f"  {key}: {words}" if key else f"  {words}")

    def press(self, key, show=True):
        """Presses a key in the window, as the user does, and returns what Orca then says."""
        mark = self.speech.mark()
        if self.application.poll() is None:
            x("xdotool", "windowactivate", "--sync", self.window)
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], timeout=END, check=True)
        spoken = self.speech.settle(mark)
        if show:
            self.show(spoken, key)
        return spoken

    def reach(self, way, looked_for):
        """Presses `way` until Orca names what `looked_for` matches, as a user who listens for
        it does."""
        pattern = re.compile(looked_for)
        for _ in range(MOST_STOPS):
            if any(pattern.search(text) for text in self.press(way)):
                return
        raise RuntimeError(f"Orca never said /{looked_for}/ after {MOST_STOPS} x {way}")


def changes(session):
    """Each change as the keyboard makes it: a heading, then the keys and what Orca says."""

    def change(heading, *steps):
        print()
        print(f"== {heading}")
        for step in steps:
            if isinstance(step, tuple):
                session.reach(*step)
            else:
                session.press(step)

    # Each way is the shorter in the window's order of stops; the other would get there too.
    mm = ("shift+Tab", r"\bmm \(")
    change("The spacing: Right on the scroll bar", "Right")
    change('The unit: to "mm", Space', mm, "space")
    change('The style: to "Dashed", Space', ("Tab", r"\bDashed\b"), "space")
    change("The thickness: Down on the closed list",
           ("Tab", r"\bThickness\b|\bLine thickness\b"), "Down")
    change("A colour for the background: Space on a swatch",
           ("shift+Tab", r"\bPale yellow\b"), "space")
    change("A colour for the lines: Shift+Return on a swatch", ("shift+Tab", r"\bNavy\b"),
           "shift+Return")
    # Tab reaches an option group at its chosen option.
    change('A swatch\'s and an option\'s position: to "Grey", then to "mm"',
           ("Tab", r"\bGrey\b"), ("Tab", mm[1]))
    change("The canvas: Shift+Tab from the scroll bar", ("Tab", r"\bGrid spacing\b"),
           "shift+Tab")
    change("The field, reached by the keyboard", ("shift+Tab", r"\bGrid Size\b"))
    print()
    print("== Alt+X")
    session.press("alt+x")
    try:
        status = session.application.wait(END)
        print(f"  the program ended with status {status}")
    except subprocess.TimeoutExpired:
        print("  the program is still running")


# Orca's echo of a key it was given ("tab", "left shift", a typed character; Orca 43 ends it
# with a space): its own, not the program's.
ECHO = re.compile(r"((left |right )?(shift|control|alt|super)|tab|return|space|escape|.) ?")
# Keys pressed as a held key repeats them.
HELD_REPEAT = 0.033


def heard(spoken):
    """What was spoken, without Orca's key echo, each utterance's spaces as one, and the
    session's home folder, which differs from run to run, as ~."""
    home = os.environ.get("HOME", "")
    return [" ".join(text.split()).replace(home, "~") if home else " ".join(text.split())
            for text in spoken if not ECHO.fullmatch(text)]


def task_steps():
    """The task by keys, from the window's start with the keyboard on the spacing. A step is a
    name and its actions: a key, ("held", key, times), ("type", text) or ("dialog", key,
    title): a key that opens a window of that title."""
    return [
        ("The window, shown", []),
        ("Spacing to 40: Right held for 20 steps; what is said once it is let go",
         [("held", "Right", 20)]),
        ("Shift+Tab to the unit", ["shift+Tab"] * 4),
        ("mm: Right", ["Right"]),
        ("Tab to the thickness", ["Tab", "Tab"]),
        ("Thickness 3: Down, Down", ["Down", "Down"]),
        ("Shift+Tab to the style", ["shift+Tab"]),
        ("Dashed: Up", ["Up"]),
        ("Tab to Navy", ["Tab"] * 8),
        ("Navy for the background: Space", ["space"]),
        ("Arrows to Pale yellow", ["Up", "Up", "Right", "Right"]),
        ("Pale yellow for the lines: Shift+Return", ["shift+Return"]),
        ("Save: Ctrl+S", [("dialog", "ctrl+s", "^Save Image$")]),
        ("A typed name", [("type", "navy40.png")]),
        ("Saved: Return", ["Return"]),
        ("Save again: Ctrl+S", [("dialog", "ctrl+s", "^Save Image$")]),
        ("The same name", [("type", "navy40.png")]),
        ("Return: the question", ["Return"]),
        ("Replaced: Y", ["y"]),
        ("Alt+X", ["alt+x"]),
    ]


def act(session, action):
    """Does one action in whichever window has the keyboard; what Orca said after it."""
    if isinstance(action, str):
        mark = session.speech.mark()
        subprocess.run(["xdotool", "key", "--clearmodifiers", action], timeout=END, check=True)
        return session.speech.settle(mark)
    if action[0] == "type":
        mark = session.speech.mark()
        subprocess.run(["xdotool", "type", "--delay", "60", action[1]], timeout=END, check=True)
        return session.speech.settle(mark)
    if action[0] == "dialog":
        # A dialog takes a while to show: what Orca says of it is waited for until it has.
        mark = session.speech.mark()
        subprocess.run(["xdotool", "key", "--clearmodifiers", action[1]], timeout=END,
                       check=True)
        deadline = time.monotonic() + START
        while not x("xdotool", "search", "--onlyvisible", "--name", action[2]):
            if time.monotonic() > deadline:
                raise RuntimeError(f"{action[1]} showed no window named {action[2]}")
            time.sleep(0.1)
        # Orca's echo of the key is not what it says of the dialog.
        while True:
            spoken = session.speech.settle(mark, deadline - time.monotonic())
            if heard(spoken) or time.monotonic() > deadline:
                return spoken
            time.sleep(0.1)
    _, key, times = action
    for _ in range(times - 1):
        subprocess.run(["xdotool", "key", key], timeout=END, check=True)
        time.sleep(HELD_REPEAT)
    # What is heard once the key is let go is what counts: what came before its last press
    # was spoken while it was held.
    mark = session.speech.mark()
    subprocess.run(["xdotool", "key", key], timeout=END, check=True)
    return session.speech.settle(mark)


def describe(action):
    if isinstance(action, str):
        return action
    if action[0] == "type":
        return f"type {action[1]}"
    if action[0] == "dialog":
        return action[1]
    return f"{action[2]} x {action[1]} held"


def task(session):
    """The words heard at each step of the task, and the faults: anything said twice after one
    key."""
    steps = []
    twice = []
    for name, actions in task_steps():
        words = [] if actions else heard(session.shown)
        for action in actions:
            said = heard(act(session, action))
            repeated = sorted({text for text in said if said.count(text) > 1})
            if repeated:
                twice.append(f"{name}: {describe(action)} said {repeated} twice")
            words += said
        steps.append((name, ", ".join(describe(action) for action in actions), words))
    try:
        status = session.application.wait(END)
        if status != 0:
            twice.append(f"the program ended with status {status}")
    except subprocess.TimeoutExpired:
        twice.append("the program was still running after Alt+X")
    return steps, twice


def table_text(steps):
    lines = []
    for name, keys, words in steps:
        lines.append(f"== {name}" + (f"  [{keys}]" if keys else ""))
        lines += words
    return "\n".join(lines) + "\n"


def read_table(path):
    """A table of expected speech: each step's "== " heading, then its words, one utterance a
    line; "? " starts an utterance that may be heard or not, as the timing falls; lines
    starting with # are comments."""
    table = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            if line.startswith("== "):
                table.append((line[3:].split("  [")[0], [], []))
            elif line.startswith("? "):
                table[-1][2].append(" ".join(line[2:].split()))
            else:
                table[-1][1].append(" ".join(line.split()))
    return table


def check(steps, faults, path):
    """Each step's words against the table's: every utterance it must say, once each, and
    nothing else but what it may say. The order is not compared: where an announcement falls
    among what Orca says of the focus is Orca's timing, not the program's."""
    expected = read_table(path)
    if [name for name, _, _ in expected] != [name for name, _, _ in steps]:
        faults.append(f"{path} has other steps than the walk")
    for (name, keys, words), (_, wanted, optional) in zip(steps, expected):
        rest = list(words)
        missing = []
        for text in wanted:
            if text in rest:
                rest.remove(text)
            else:
                missing.append(text)
        unexpected = [text for text in rest if text not in optional]
        if missing or unexpected:
            faults.append(f"{name} [{keys}]:\n    heard:      {words}\n"
                          f"    missing:    {missing}\n    unexpected: {unexpected}")
    return faults


def main():
    arguments = sys.argv[1:]
    mode = None
    if len(arguments) == 4 and arguments[2:] == ["--task", "record"]:
        mode = "record"
    elif len(arguments) == 5 and arguments[2] == "--task" and arguments[3] == "check":
        mode = "check"
    if len(arguments) != 2 and mode is None:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    session = Session(arguments[0], arguments[1])
    # Ended as the shell's trap ends it: through the finally below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        session.start()
        if mode is None:
            changes(session)
            return 0
        steps, faults = task(session)
        print(table_text(steps))
        if mode == "check":
            check(steps, faults, arguments[4])
        for fault in faults:
            print(f"orca-speech: {fault}", file=sys.stderr)
        return 1 if faults else 0
    except RuntimeError as failure:
        print(f"orca-speech: {failure}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while it plays, restarts it once on the same data
folder after each kill and checks that the saved state reads and that no acknowledged save older than
100 ms is lost (the settings are written behind, so the newest saves may still be on their way).
Driven by scripts/crash-test.sh, which starts the pack server; standard library only."""
import argparse
import json
import os
import random
import select
import signal
import subprocess
import sys
import threading
import time

HUB = "Canvas/GOCategoryScreen"
OPENED = HUB + "/OpenedCategories/OpenCategoryList/OpenedContainerCategory/Category"
LOCKED = HUB + "/MainCategoryPanel/PanelCloseCategoryInner/CloseCategoryList/ContainerCategories/Category"
LEVEL = "Canvas/Screen"
ENGLISH = 10
# Log lines that mean a saved state or the settings store was found damaged or unreadable.
BAD_LOG = ("GameData.unreadable", "cannot be read", "are damaged", "moved it to", "started fresh settings")

# A save acknowledged this long before the kill must be in the reloaded state.
LAG_BOUND = 0.100

# Skipping levels is part of the play (LUMIVEX_CRASH_SKIP=0 leaves it out).
SKIP = os.environ.get("LUMIVEX_CRASH_SKIP", "1") != "0"
children = set()
children_lock = threading.Lock()


def end_children(*_):
    with children_lock:
        for p in list(children):
            if p.poll() is None:
                p.kill()
                p.wait()
    sys.exit(130)


class Game:
    """One game process in automation mode: a line in, one JSON line out."""

    def __init__(self, args, data_dir, errors):
        self.p = subprocess.Popen(
            [args.game, "--headless", "--automation", "--data-dir", data_dir, "--pack-server", args.server,
             "--ca-file", args.ca, "--system-language", "English"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, bufsize=0)
        with children_lock:
            children.add(self.p)
        self.buffer = b""

    def ask(self, command, timeout=60.0):
        """The answer as a dict; None when the game is gone (killed) or the answer is not JSON."""
        try:
            self.p.stdin.write((command + "\n").encode())
        except (BrokenPipeError, OSError):
            return None
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer to " + command)
            ready, _, _ = select.select([self.p.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.p.stdout.fileno(), 1 << 20)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        try:
            return json.loads(line.decode())
        except (UnicodeDecodeError, json.JSONDecodeError):
            return {"ok": False, "unparsed": line[:200].decode(errors="replace")}

    def finish(self, timeout=60.0):
        try:
            self.p.stdin.close()
        except OSError:
            pass
        try:
            code = self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            code = self.p.wait()
        with children_lock:
            children.discard(self.p)
        return code


def category_name(category):
    return {f["Name"] for f in category.get("TranslatableFields", [])}


def current_word(state, prefs):
    """The English word of the level the level scene opens: the first unsolved one of CurrentCategory."""
    wanted = prefs.get("CurrentCategory", "")
    for c in state.get("AllCategories", []):
        if wanted not in category_name(c):
            continue
        for level in c.get("Levels", []):
            if not level.get("IsCompleted"):
                for f in level.get("TranslatableFields", []):
                    if f.get("SystemAnalog") == ENGLISH:
                        return f.get("Word", "")
    return ""


class Floor:
    """What committed saves promise: completed levels stay completed, purchases stay, ImgCounter never falls."""

    def __init__(self):
        self.completed = set()
        self.purchased = set()
        self.pictures = {}

    @staticmethod
    def facts(state):
        completed, purchased, pictures = set(), set(), {}
        for c in state.get("AllCategories", []):
            cid = c.get("Id")
            if c.get("CategorPurchased"):
                purchased.add(cid)
            pictures[cid] = int(c.get("ImgCounter", 0))
            for i, level in enumerate(c.get("Levels", [])):
                if level.get("IsCompleted"):
                    completed.add((cid, i))
        return completed, purchased, pictures

    def raise_to(self, state):
        self.raise_facts(Floor.facts(state))

    def raise_facts(self, facts):
        completed, purchased, pictures = facts
        self.completed |= completed
        self.purchased |= purchased
        for cid, n in pictures.items():
            self.pictures[cid] = max(self.pictures.get(cid, 0), n)

    def losses(self, state):
        completed, purchased, pictures = Floor.facts(state)
        out = ["level %s/%s no longer completed" % k for k in sorted(self.completed - completed)]
        out += ["category %s no longer purchased" % k for k in sorted(self.purchased - purchased)]
        out += ["category %s ImgCounter %d < %d" % (k, pictures.get(k, 0), v)
                for k, v in sorted(self.pictures.items()) if pictures.get(k, 0) < v]
        return out


def picture_faults(data_dir, state):
    """Every picture counted by ImgCounter is a whole JPEG file in the category's folder."""
    out = []
    for c in state.get("AllCategories", []):
        folder = c.get("NamePictureForLevels", "")
        for i in range(int(c.get("ImgCounter", 0))):
            path = os.path.join(data_dir, folder, "%s_%d.jpg" % (folder, i))
            try:
                with open(path, "rb") as f:
                    head = f.read(3)
                    f.seek(-2, os.SEEK_END)
                    tail = f.read(2)
            except OSError as e:
                out.append("%s: %s" % (path, e.strerror))
                continue
            if head != b"\xff\xd8\xff" or tail != b"\xff\xd9":
                out.append("%s is not a whole JPEG" % path)
    return out


def random_command(rng, scene, state, prefs):
    """A command that plays, chosen for the scene the game is in; some are refused, which is fine."""
    if scene == "TestPlay":
        roll = rng.random()
        word = current_word(state, prefs)
        if roll < 0.25 and word:
            return ["type " + word]
        if roll < 0.35 and word:
            return ["type " + word[: rng.randint(1, len(word))]]
        if roll < 0.50:
            return ["tap %s/Pool/Slot%d" % (LEVEL, rng.randint(0, 13))]
        if roll < 0.58:
            return [rng.choice(["tap %s/AnswerRow/Cell%d" % (LEVEL, rng.randint(0, 9)), "key Backspace"])]
        if roll < 0.66:
            return ["tap-at %d %d" % (rng.randint(-400, 400), rng.randint(0, 600))]
        if roll < 0.72:
            return ["tap %s/BottomBar/HintButton" % LEVEL, "wait 0.3", "tap Canvas/AlertUseAHint/PrimaryButton"]
        if roll < 0.75 and SKIP:
            return ["tap %s/BottomBar/SkipButton" % LEVEL, "wait 0.3", "tap Canvas/SkipLevelPanel/PrimaryButton"]
        if roll < 0.88:
            return ["wait 0.5", "tap %s/NextLevelButton" % LEVEL, "wait 0.3"]
        return ["tap %s/TopBar/BackButton" % LEVEL, "wait 0.5"]
    if scene == "Category_selection_scene":
        roll = rng.random()
        if roll < 0.35:
            return ["tap %s%d" % (OPENED, rng.choice([0, 0, 1, 2, 3] + sorted(opened_ids(state)))), "wait 0.3",
                    "tap %s/CategoryDetailsBlock/StartButton" % HUB, "wait 0.5"]
        if roll < 0.70:
            return ["tap %s%d" % (LOCKED, rng.randint(1, 9)), "wait 0.3", "tap %s/CategoryPopupBlock/BuyButton" % HUB,
                    "wait 0.3", "tap %s/PopupForLoadPack/PrimaryButton" % HUB,
                    "wait-real %.2f" % rng.uniform(0.2, 2.5)]
        if roll < 0.80:
            return ["tap %s/PopupForInternetConnection/PrimaryButton" % HUB]
        if roll < 0.90:
            return ["tap %s/FadePanelMain" % HUB]
        return ["wait-real %.2f" % rng.uniform(0.1, 1.0)]
    return ["wait 0.2"]


def opened_ids(state):
    return {c.get("Id", 0) for c in state.get("AllCategories", []) if c.get("CategoryState") == 2}


def prepare(args, data_dir, errors):
    with open(args.shipped, encoding="utf-8") as f:
        data = json.load(f)
    data["CurrentPlayer"]["isTutorialModeDone"] = True
    data["AllCategories"][0]["Levels"][0]["IsCompleted"] = True
    # Enough coins to pay for several packs, so downloads happen often.
    data["CurrentPlayer"]["Coins"] = 5000
    setup = os.path.join(os.path.dirname(data_dir), "past-tutorial.json")
    with open(setup, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    game = Game(args, data_dir, errors)
    for command in ("load-state " + setup, "set-pref IsFirstLoadOfStartScene -1", "set-pref CurrentCategory Животные"):
        answer = game.ask(command)
        if not answer or not answer.get("ok"):
            raise RuntimeError("set-up failed at %r: %r" % (command, answer))
    game.ask("quit")
    if game.finish() != 0:
        raise RuntimeError("the set-up run did not end cleanly")


def play_and_kill(args, rng, data_dir, errors, floor):
    """Plays until a SIGKILL at a random moment. Every save the game reports (its "saves") is an acknowledged
    save, with the time it was made; the floor is raised from the saved texts it showed LAG_BOUND or more
    before the kill."""
    delay = rng.uniform(0, 0.5) if rng.random() < 0.25 else rng.uniform(0.5, args.max_delay)
    game = Game(args, data_dir, errors)
    killed = []

    def kill():
        killed.append(time.monotonic())
        game.p.kill()

    timer = threading.Timer(delay, kill)
    timer.start()
    state, prefs, scene = {}, {}, ""
    acks, facts = [], []
    try:
        # The text the game started from counts as the first save, made at the start.
        a = game.ask("saves")
        if a is not None and a.get("current"):
            acks.append((time.monotonic(), a["current"]))
            acks += [(s["time"], s["checksum"]) for s in a.get("saves", [])]
        while a is not None:
            a = game.ask("wait 0.1")
            a = a and game.ask("state")
            if a is None:
                break
            if a.get("ok"):
                state = a["state"]
            a = game.ask("prefs")
            if a is None:
                break
            seen = time.monotonic()
            prefs = a.get("prefs", prefs)
            saved = prefs.get("GameData")
            if isinstance(saved, str) and saved:
                try:
                    facts.append((seen, Floor.facts(json.loads(saved))))
                except json.JSONDecodeError:
                    pass
            a = game.ask("saves")
            if a is None:
                break
            acks += [(s["time"], s["checksum"]) for s in a.get("saves", [])]
            a = game.ask("scene")
            if a is None:
                break
            scene = a.get("scene", scene)
            gone = False
            for _ in range(rng.randint(1, 4)):
                for command in random_command(rng, scene, state, prefs):
                    if game.ask(command) is None:
                        gone = True
                        break
                if gone:
                    break
            if gone:
                break
    finally:
        timer.cancel()
        if not killed:
            killed.append(time.monotonic())
        game.p.kill()
        code = game.finish()
    for seen, fact in facts:
        if seen <= killed[0] - LAG_BOUND:
            floor.raise_facts(fact)
    return code, delay, acks, killed[0]


def lag_of(acks, kill_time, reloaded):
    """How far the reloaded text (its checksum) is behind the acknowledged saves, which are every save up to
    the last report: (saves behind, age in s of the oldest save lost), (0, 0) when it is the last one; None
    when it is none of them: a save made after the last report, newer than all of them."""
    for i in range(len(acks) - 1, -1, -1):
        if acks[i][1] == reloaded:
            lost = [a for a in acks[i + 1:] if a[1] != reloaded]
            return (len(lost), kill_time - lost[0][0]) if lost else (0, 0.0)
    return None


def check_restart(args, data_dir, errors, floor, acks, kill_time):
    """Starts the game once and returns the faults of what it reads (unreadable state, lost saves) and how
    far behind the acknowledged saves the saved text it found was."""
    game = Game(args, data_dir, errors)
    # The saved text as the restarted game found it, before a frame of play saves anything.
    answers = [game.ask(c) for c in ("saves", "frames 3", "state", "prefs", "log")]
    game.ask("quit")
    code = game.finish()
    unreadable, lost = [], []
    if any(a is None for a in answers):
        return ["the restarted game ended early (exit %s)" % code], [], None
    reloaded = answers[0].get("current", "")
    lag = lag_of(acks, kill_time, reloaded) if reloaded else None
    if lag and lag[0] and lag[1] > LAG_BOUND:
        lost.append("the reloaded save is %d acknowledged saves behind, the oldest of them made %.0f ms before the kill"
                    % (lag[0], lag[1] * 1000))
    state, prefs, log = answers[2], answers[3], answers[4]
    if not state.get("ok") or not isinstance(state.get("state"), dict):
        unreadable.append("state: %r" % str(state)[:300])
        return unreadable, lost, lag
    keys = [k for k in prefs.get("prefs", {}) if k.startswith("GameData.unreadable")]
    if keys:
        unreadable.append("prefs hold " + ", ".join(keys))
    for line in log.get("lines", []):
        text = line.get("text", "") if isinstance(line, dict) else str(line)
        if any(b in text for b in BAD_LOG):
            unreadable.append("log: " + text[:300])
    if code != 0:
        unreadable.append("the restarted game exited with %s" % code)
    lost += floor.losses(state["state"]) + picture_faults(data_dir, state["state"])
    floor.raise_to(state["state"])
    return unreadable, lost, lag


def worker(args, index, kills, results):
    rng = random.Random(args.seed * 1000 + index)
    folder = os.path.join(args.work, "w%d" % index)
    data_dir = os.path.join(folder, "data")
    os.makedirs(folder, exist_ok=True)
    counts = {"kills": 0, "unreadable": 0, "lost": 0, "early": 0, "faults": [], "lags": []}
    results[index] = counts
    with open(os.path.join(folder, "stderr.txt"), "ab") as errors:
        try:
            prepare(args, data_dir, errors)
        except Exception as e:  # noqa: BLE001 - reported as a fault of this worker
            counts["faults"].append("worker %d: %s" % (index, e))
            return
        floor = Floor()
        counts["floor"] = floor
        for k in range(kills):
            code, delay, acks, kill_time = play_and_kill(args, rng, data_dir, errors, floor)
            counts["kills"] += 1
            if code != -signal.SIGKILL:
                counts["early"] += 1
                counts["faults"].append("worker %d kill %d: the game ended by itself (exit %s) before the kill at %.2f s"
                                        % (index, k, code, delay))
            unreadable, lost, lag = check_restart(args, data_dir, errors, floor, acks, kill_time)
            counts["lags"].append(lag)
            if unreadable:
                counts["unreadable"] += 1
            if lost:
                counts["lost"] += 1
            for f in unreadable + lost:
                counts["faults"].append("worker %d kill %d (at %.2f s): %s" % (index, k, delay, f))
            if unreadable or lost:
                # Keep the evidence; a damaged folder would only repeat the same fault.
                os.makedirs(args.keep, exist_ok=True)
                kept = os.path.join(args.keep, "w%d-kill%d" % (index, k))
                subprocess.run(["cp", "-r", data_dir, kept], check=False)
                return


def main():
    parser = argparse.ArgumentParser()
    for name in ("--game", "--server", "--ca", "--shipped", "--work", "--keep"):
        parser.add_argument(name, required=True)
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--max-delay", type=float, default=3.0)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, end_children)
    signal.signal(signal.SIGINT, end_children)
    jobs = max(1, min(args.jobs, 8, args.kills))
    share = [args.kills // jobs + (1 if i < args.kills % jobs else 0) for i in range(jobs)]
    results = {}
    started = time.monotonic()
    threads = [threading.Thread(target=worker, args=(args, i, share[i], results)) for i in range(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    total = {k: sum(r[k] for r in results.values()) for k in ("kills", "unreadable", "lost", "early")}
    faults = [f for r in results.values() for f in r["faults"]]
    floors = [r["floor"] for r in results.values() if "floor" in r]
    # What the runs reached, so a run that never played is seen.
    print("played: %d levels completed, %d categories paid, %d pack pictures counted"
          % (sum(len(f.completed) for f in floors), sum(len(f.purchased) for f in floors),
             sum(sum(f.pictures.values()) for f in floors)))
    for f in faults[:50]:
        print("FAULT " + f)
    lags = [lag for r in results.values() for lag in r["lags"]]
    behind = [lag for lag in lags if lag and lag[0]]
    print("reloaded saves: %d the last acknowledged one, %d behind it, %d newer than it%s"
          % (sum(1 for lag in lags if lag == (0, 0.0)), len(behind), sum(1 for lag in lags if lag is None),
             "; at most %d saves behind, the oldest lost one acknowledged %.1f ms before the kill (bound %.0f ms)"
             % (max(lag[0] for lag in behind), max(lag[1] for lag in behind) * 1000, LAG_BOUND * 1000)
             if behind else ""))
    print("crash test (seed %d, %d jobs, %.0f s): kills %d, unreadable states %d, lost saves %d, early exits %d"
          % (args.seed, jobs, time.monotonic() - started, total["kills"], total["unreadable"], total["lost"],
             total["early"]))
    if faults:
        print("evidence kept in " + args.keep)
    return 1 if faults or total["kills"] < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())

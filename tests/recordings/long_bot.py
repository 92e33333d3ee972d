#!/usr/bin/env python3
# Writes the script of the long recorded game on hard (long-hard.sim beside
# this file), which tests/recordings/make.sh then records: a simple player
# that watches the game through the runner's live script (sirelle-sim
# --live, "dump -" every few frames) and steers the mermaid for the nearest
# coin, away from the fish, the eels and the plants that come close, and
# continues after every death. It plays on hard from the start of level
# LEVEL (31 unless given: the diver, the claws, the plants and the eels are
# out; from 35 on the fish home in too).
#
#   long_bot.py SIM DATA_DIR FRAMES OUT.sim [SEED] [LEVEL]
import json, math, subprocess, sys

sim, data, frames, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
seed = int(sys.argv[5]) if len(sys.argv) > 5 else 29
level = int(sys.argv[6]) if len(sys.argv) > 6 else 31
STEP = 20
head = ["set CurrentDifficulty 2", "set settings.difficulty 2",
        "set settings.latest.2.levelNumber %d" % level, "frames 60"]
script = list(head)
runner = subprocess.Popen([sim, "--data", data, "--seed", str(seed), "--start", "latest", "--live"],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def send(lines):
    script.extend(lines)
    runner.stdin.write("\n".join(lines) + "\n")
    runner.stdin.flush()

def state():
    send(["dump -"])
    text = []
    for line in runner.stdout:
        text.append(line)
        if line == "}\n":
            break
    return json.loads("".join(text))

def click(x, y):
    return ["move %d %d" % (x, y), "frames 1", "down %d %d" % (x, y), "frames 1",
            "up %d %d" % (x, y), "frames 1"]

runner.stdin.write("\n".join(head) + "\n")
count, last_level = 60, None
while count < frames:
    d = state()
    g = d.get("game")
    if d["screen"] != "game" or g is None:
        sys.exit("the game was left at frame %d" % d["frame"])
    if g["levelNumber"] != last_level:
        print("frame %d: level %d, score %d, continues %d" %
              (d["frame"], g["levelNumber"], g["score"], g["continues"]), flush=True)
        last_level = g["levelNumber"]
    if g["dead"]:
        step = (click(400, 281) + ["frames 60"]) if g["gameOverMenu"] else ["frames %d" % STEP]
    elif g["waiting"] or g["nameEntry"]:
        step = ["move 400 388", "frames 30"] + click(400, 388)
    else:
        mx, my = g["mermaidX"], g["mermaidY"]
        coins = [a for a in d["actors"]["treasure"] if a["active"] and a["y"] < 480]
        if coins:
            c = min(coins, key=lambda a: (a["x"] - mx) ** 2 + (a["y"] - my) ** 2)
            tx, ty = c["x"], c["y"]
        else:
            tx, ty = 400, 250
        dangers = [a for a in d["actors"]["FloaterTable"] if a["active"] and a["kind"] == 60]
        dangers += [a for a in d["actors"]["eels"] if a["active"]]
        for a in dangers:
            dx, dy = mx - a["x"], my - a["y"]
            r = math.hypot(dx, dy)
            if r < 130:
                tx += dx / (r + 1) * 180
                ty += dy / (r + 1) * 180
        # Never above a plant that could grow into her.
        for p in d["actors"]["plants"]:
            if p["active"] and abs(p["x"] - mx) < 75 and p["y"] - p["vy"] > my - 20:
                tx += 120 if mx >= p["x"] else -120
                if abs(tx - p["x"]) < 75:
                    tx = p["x"] + (90 if mx >= p["x"] else -90)
        tx = min(max(tx, 40), 760)
        ty = min(max(ty, 30), 470)
        step = ["move %d %d" % (tx, ty), "frames %d" % STEP]
    send(step)
    count += sum(int(s.split()[1]) for s in step if s.startswith("frames"))
runner.stdin.close()
runner.wait()

with open(out, "w") as f:
    f.write("# The long game on hard, written by tests/recordings/long_bot.py.\n")
    f.write("\n".join(s for s in script if s != "dump -") + "\n")

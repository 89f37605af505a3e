#!/usr/bin/env python3
"""Aims the player's shots for the campaign journeys (e2e_campaign.h, e2e_campaign_test.cpp).

The journeys win stages against the CPU with scripted shots. When a change to the game moves
the player's turns, this finds new shots: it replays a script prefix through tollvane-headless,
finds the player's next turn in the trace, predicts the charge for a few barrel elevations from
the shell flight (gravity 0.105, drag 0.0012 toward the wind force), tries the charges around
each prediction and keeps the one that does the CPU the most damage (or, behind a shield, lands
nearest to it). It appends that turn to the script and goes on to the next turn.

    e2e_aim.py BUILD_DIR PREFIX_SCRIPT FROM_FRAME TO_FRAME > shots.txt

It prints one `{turn, aim, hold}` entry per turn (aim > 0: frames of UP, < 0: frames of DOWN),
as AimedShot takes them, and the script lines on standard error as it goes. Shops and other
scenes between the turns are left to the prefix script: it stops when a turn is not followed
by a battle turn of slot 0.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

ELEVATIONS = (45, 60, 35, 70, 25)


def run(build, script, frames):
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "s.txt"), "w") as f:
            f.write(script)
        os.makedirs(os.path.join(d, "p"))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([os.path.join(build, "tollvane-headless"), "--frames", str(frames),
                        "--script", os.path.join(d, "s.txt"), "--trace", os.path.join(d, "t.jsonl"),
                        "--prefs", os.path.join(d, "p"), "--archive",
                        os.path.join(build, "Resource.zip")],
                       env=env, cwd=d, stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(d, "t.jsonl")) as f:
            return [json.loads(line) for line in f]


def in_battle(f):
    return f["scene"] == "battle" and "battle" in f


def player_turns(frames, start):
    turns, running = [], 0
    for f in frames:
        if not in_battle(f):
            running = 0
            continue
        now = f["battle"]["timer_running"]
        if now and not running and f["frame"] >= start and f["battle"]["current_slot"] == 0:
            turns.append(f["frame"])
        running = now
    return turns


def landing_x(x, y, vx, vy, wind_force, target_y):
    for _ in range(3000):
        vx += 0.0012 * (wind_force - vx)
        vy += 0.105 - 0.0012 * vy
        x += vx
        y += vy
        if (vy > 0 and y >= target_y) or y > 900:
            break
    return x


def predicted_power(me, cpu, elevation, wind_force):
    side = 1 if cpu["x"] > me["x"] else -1
    a = math.radians(elevation)
    best = None
    for power in range(6, 132):
        v = power / 10
        x = landing_x(me["x"] + 4 * side, me["y"] - 14, side * v * math.cos(a), -v * math.sin(a),
                      wind_force, cpu["y"] - 6)
        if best is None or abs(x - cpu["x"]) < best[0]:
            best = (abs(x - cpu["x"]), power)
    return best[1]


def shot_lines(turn, aim, hold):
    f, lines = turn + 3, ""
    if aim:
        key = "Up" if aim > 0 else "Down"
        lines += f"{f} down {key}\n{f + abs(aim)} up {key}\n"
        f += abs(aim) + 2
    return lines + f"{f} down A\n{f + hold} up A\n"


def outcome(build, script, cand_end, me, cpu):
    frames = run(build, script, cand_end)
    end = frames[-1]
    if not in_battle(end):
        return cpu["hp"] * 1000
    b = end["battle"]
    damage = cpu["hp"] - b["slots"][2]["tank"]["hp"]
    own = me["hp"] - b["slots"][0]["tank"]["hp"]
    miss = 999
    for f in frames[cand_end - 200:]:
        if in_battle(f) and f["battle"]["explosions"]:
            e = f["battle"]["explosions"][0]
            miss = abs(e["x"] - cpu["x"]) + abs(e["y"] - cpu["y"])
            break
    return (damage - own) * 1000 - min(miss, 999)


def aim_turn(build, script, turn, me, cpu, wind_force):
    facing_right = me["facing"] == 1
    elevation_now = me["barrel_angle"] if facing_right else 180 - me["barrel_angle"]
    best = None
    for elevation in ELEVATIONS:
        aim = elevation - elevation_now
        start = turn + 3 + (abs(aim) + 2 if aim else 0)
        guess = predicted_power(me, cpu, elevation, wind_force) - 5
        for hold in (guess, guess - 1, guess + 1, guess - 2, guess + 2, guess - 3, guess + 3):
            if not 1 <= hold <= 125:
                continue
            score = outcome(build, script + shot_lines(turn, aim, hold), start + hold + 200, me,
                            cpu)
            if best is None or score > best[0]:
                best = (score, aim, hold)
            if score >= 200000:
                return best
        if best[0] >= 150000:
            return best
    return best


def main():
    build, prefix, start, stop = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(prefix) as f:
        script = f.read()
    while True:
        frames = run(build, script, start + 3500)
        turns = player_turns(frames, start)
        if not turns or turns[0] > stop:
            break
        turn = turns[0]
        b = frames[turn]["battle"]
        me, cpu = b["slots"][0]["tank"], b["slots"][2]["tank"]
        if me["facing"] == 1 and cpu["x"] < me["x"] or me["facing"] != 1 and cpu["x"] > me["x"]:
            print(f"turn {turn}: the tank faces away from the CPU; turn it in the prefix",
                  file=sys.stderr)
            break
        _, aim, hold = aim_turn(build, script, turn, me, cpu, b["wind_force"])
        lines = shot_lines(turn, aim, hold)
        print(lines, end="", file=sys.stderr)
        print(f"{{{turn}, {aim}, {hold}}},")
        script += lines
        start = turn + 10


if __name__ == "__main__":
    main()

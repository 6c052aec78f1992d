#!/usr/bin/env python3
"""A tap storm on the real game window in a virtual display.

Starts the launcher under Xvfb on a new game, waits for the game screen, then taps the
big cookie 20 times a second for 10 s with xdotool, lets the animations finish, and
watches 10 s of idling. Reports the frames a second and the work of each frame drawn
during the storm (median and 99th percentile, from the launcher's --frame-times record)
and the share of one core the game used during the storm and while idle afterwards. It
storms twice, with reduced motion off and on (settings.ini), and compares the frames
drawn. With --json the figures of the storm with motion also come as one JSON line at
the end, for bench/window_idle.sh.

    bench/tap_storm_window.py [--json] [BUILD_DIR]
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TAPS_PER_SECOND = 20
STORM_SECONDS = 10
SETTLE_SECONDS = 2
IDLE_SECONDS = 10
COOKIE = (270, 450)  # the big cookie's centre, from the window's top-left corner


def monotonic():
    # The clock SDL's performance counter reads on Linux, so both sides' times compare.
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for(ready, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if ready():
            return True
        time.sleep(0.1)
    return ready()


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def storm(launcher, env, folder, reduce_motion):
    """One game on a new data folder, the storm and the idling after it; returns the report."""
    data = os.path.join(folder, "data")
    frames_file = os.path.join(folder, "frames.txt")
    os.makedirs(data)
    with open(os.path.join(data, "settings.ini"), "w") as settings:
        settings.write(f"reduce_motion = {'on' if reduce_motion else 'off'}\n")
    game = subprocess.Popen([launcher, "--data-dir", data, "--window", "540x960", "--frame-times", frames_file],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "Bakehouse"], env=env,
                                capture_output=True, text=True, check=True).stdout.split()[0]
        log = os.path.join(data, "bakehouse.log")
        started = lambda: os.path.exists(log) and "InitializeGame() ended." in open(log).read()
        if not wait_for(started, 15):
            sys.exit("the game screen did not show")
        subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, COOKIE)], env=env, check=True)

        storm_start, cpu_start = monotonic(), cpu_seconds(game.pid)
        taps = TAPS_PER_SECOND * STORM_SECONDS
        # One xdotool for the whole storm: starting a program per tap would not keep the pace.
        subprocess.run(["xdotool", "click", "--repeat", str(taps), "--delay", str(1000 // TAPS_PER_SECOND), "1"],
                       env=env, check=True)
        storm_end, cpu_storm_end = monotonic(), cpu_seconds(game.pid)

        time.sleep(SETTLE_SECONDS)
        idle_start, cpu_idle_start = monotonic(), cpu_seconds(game.pid)
        time.sleep(IDLE_SECONDS)
        idle_end, cpu_idle_end = monotonic(), cpu_seconds(game.pid)

        game.terminate()
        game.wait(timeout=10)
    finally:
        if game.poll() is None:
            game.kill()
    frames = [tuple(map(float, line.split())) for line in open(frames_file)]
    storm_frames = [work for woke, work in frames if storm_start <= woke <= storm_end]
    idle = [work for woke, work in frames if idle_start <= woke <= idle_end]
    figures = {
        "storm_frames": len(storm_frames),
        "storm_cpu_percent": 100 * (cpu_storm_end - cpu_start) / (storm_end - storm_start),
        "storm_fps": len(storm_frames) / (storm_end - storm_start),
        "storm_frame_median_ms": statistics.median(storm_frames),
        "storm_frame_p99_ms": percentile(storm_frames, 0.99),
        "idle_after_cpu_percent": 100 * (cpu_idle_end - cpu_idle_start) / (idle_end - idle_start),
    }
    print(f"tap storm, reduce motion {'on' if reduce_motion else 'off'}: {taps} taps in "
          f"{storm_end - storm_start:.1f} s, {len(storm_frames)} frames drawn ({figures['storm_fps']:.1f} a second)")
    print(f"  frame work: median {figures['storm_frame_median_ms']:.2f} ms, "
          f"99th percentile {figures['storm_frame_p99_ms']:.2f} ms, max {max(storm_frames):.2f} ms")
    print(f"  CPU during the storm: {figures['storm_cpu_percent']:.1f}% of one core")
    print(f"idle after: {figures['idle_after_cpu_percent']:.2f}% of one core, "
          f"{len(idle)} frames drawn in {idle_end - idle_start:.0f} s")
    return figures


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != "--json"]
    build = arguments[0] if arguments else "build"
    launcher = os.path.abspath(os.path.join(build, "bakehouse"))
    folder = tempfile.mkdtemp(prefix="bakehouse-storm-")
    # Xvfb picks a free display itself and writes its number once it takes clients.
    number_read, number_write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number_write), "-screen", "0", "540x960x24",
                             "-nolisten", "tcp"], pass_fds=(number_write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(number_write)
    try:
        with os.fdopen(number_read) as numbers:
            number = numbers.readline().strip()
        if not number:
            sys.exit("Xvfb did not start")
        # SDL's disk driver writing nowhere stands in for a sound card that, like a real
        # one, opens the music's and the effects' devices side by side.
        env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        moving = storm(launcher, env, os.path.join(folder, "moving"), reduce_motion=False)
        still = storm(launcher, env, os.path.join(folder, "still"), reduce_motion=True)
        print(f"reduce motion draws {still['storm_frames']} frames where the moving storm draws "
              f"{moving['storm_frames']} ({100 * (1 - still['storm_frames'] / moving['storm_frames']):.0f}% fewer)")
        if "--json" in sys.argv[1:]:
            print(json.dumps(moving))
    finally:
        xvfb.terminate()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

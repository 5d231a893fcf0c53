#!/usr/bin/env python3
"""Time from launching nurisem to its sign-in dialog being on screen, on an X display
(run under xvfb-run), NURISEM_HOME naming a folder with the demo's settings. Polls the
window list with xdotool every few milliseconds; prints each run and the median."""
import statistics
import subprocess
import sys
import time

TITLE = "Input ID, Password"


def once(program):
    start = time.monotonic()
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        while time.monotonic() - start < 20:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if found.stdout.strip():
                return time.monotonic() - start
            if proc.poll() is not None:
                return proc.stderr.read().decode(errors="replace")
            time.sleep(0.002)
        raise SystemExit("no sign-in dialog within 20 s")
    finally:
        proc.kill()
        proc.wait()


def timed(program):
    # A start may fail to reach the X server while another xvfb-run picks its display;
    # such a start is tried again, anything else ends the measurement.
    for _ in range(5):
        result = once(program)
        if isinstance(result, float):
            return result
        if "platform plugin" not in result:
            break
    raise SystemExit("nurisem ended before showing the sign-in dialog: " + result)


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    # One unmeasured start fills the file caches, as a second start of the day would find them.
    timed(program)
    times = [timed(program) for _ in range(runs)]
    print("start-up to sign-in dialog: " + ", ".join("%.0f" % (t * 1000) for t in times) + " ms")
    print("start-up median: %.0f ms (aim 300 ms)" % (statistics.median(times) * 1000))


main()

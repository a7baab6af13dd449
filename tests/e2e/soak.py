"""Soak: the program switches pages every 200 ms, by real clicks, for ten
minutes (or the minutes given); its resident set size (RSS) must grow by less
than 1 MiB after the first minute.
  TALMIRO=build/talmiro python3 soak.py [minutes]
RSS swings by a few MiB from frame to frame (the driver's transient frame
buffers), so each minute is summed up by its lowest, median and highest
sample, and growth is judged on the lowest anonymous RSS (the heap and the
like): the floor a leak would raise. File-backed pages (the libraries) are
counted in RSS too, but the kernel drops and re-reads them as the page cache
needs, which moves RSS by megabytes on a busy machine.

glibc's malloc raises its mmap threshold each time a large mapped block is
freed, so over the first minutes more and more of those transient buffers come
from the heap, which returns memory less eagerly: the floor climbs a few MiB
and then levels off, with no leak behind it. The program therefore runs with
a fixed threshold (a glibc tunable) unless GLIBC_TUNABLES is set already; a
leak raises the floor either way."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import PAGES, Desktop  # noqa: E402

CLICK_INTERVAL = 0.2
SAMPLE_INTERVAL = 1.0
MINUTE = 60.0
ALLOWED_GROWTH_KIB = 1024


def rss_kib(pid):
    """Resident set size and its anonymous part (heap and the like: where a
    leak shows; file-backed pages come and go with the page cache)."""
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value
    return int(fields["VmRSS"].split()[0]), int(fields["RssAnon"].split()[0])


def switch_pages(desktop, program, menu, duration):
    """Clicks through the pages for duration seconds; RSS samples by minute."""
    captions = [PAGES[p].caption for p in ("version", "buffer", "misc")]
    minutes = [[] for _ in range(int(duration // MINUTE))]
    start = time.monotonic()
    next_click = next_sample = start
    clicks = 0
    while time.monotonic() - start < duration:
        now = time.monotonic()
        if now >= next_sample:
            minute = int((now - start) // MINUTE)
            if minute < len(minutes):
                minutes[minute].append(rss_kib(program.pid))
            next_sample += SAMPLE_INTERVAL
        if now >= next_click:
            desktop.click(*menu.position(captions[clicks % len(captions)]))
            clicks += 1
            next_click += CLICK_INTERVAL
        time.sleep(max(0.0, min(next_click, next_sample) - time.monotonic()))
    return minutes, clicks


def main():
    duration = float(sys.argv[1] if len(sys.argv) > 1 else 10) * MINUTE
    if duration < 2 * MINUTE:
        sys.exit("soak: give at least 2 minutes")
    with Desktop() as desktop:
        program = desktop.start_program(extra_env={
            "GLIBC_TUNABLES": os.environ.get("GLIBC_TUNABLES",
                                             "glibc.malloc.mmap_threshold=131072")})
        window = program.wait_for_window()
        menu = program.menu(window)
        minutes, clicks = switch_pages(desktop, program, menu, duration)
        if not program.alive():
            sys.exit("soak: the program ended early:\n" + program.stderr())
        desktop.click(*menu.position("Ende"))
        status, _ = program.wait_for_exit(5)

    print("        RSS in KiB                   anonymous RSS in KiB")
    print("minute   lowest   median  highest     lowest   median  highest")
    for i, samples in enumerate(minutes):
        total, anonymous = [s[0] for s in samples], [s[1] for s in samples]
        print("%6d %8d %8d %8d   %8d %8d %8d"
              % (i + 1, min(total), statistics.median(total), max(total), min(anonymous),
                 statistics.median(anonymous), max(anonymous)))
    floor = lambda minute, part: min(s[part] for s in minute)
    growth = [floor(minutes[-1], part) - floor(minutes[1], part) for part in (0, 1)]
    print("%d clicks; exit status %d; growth of the lowest RSS from minute 2 to minute %d: "
          "%+d KiB, anonymous %+d KiB (allowed: under %d)"
          % (clicks, status, len(minutes), growth[0], growth[1], ALLOWED_GROWTH_KIB))
    return 0 if growth[1] < ALLOWED_GROWTH_KIB and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Draws the gaps that kavenor-margin measured.

Usage: margin_plot.py GAPS_CSV PICTURE TITLE VERDICT [FORMAT]

GAPS_CSV has the header "kind,set,isomer,other,gap". Lines of kind "gaps"
give one curve each set: an isomer number and its gap. Lines of kind
"pair" name a pair to label: both isomer numbers and their gap. FORMAT is
png or svg; without it PICTURE's ending (.png or .svg) tells. PICTURE may
be an open descriptor's name (/dev/fd/4), as kavenor-margin gives it.
VERDICT is the report's verdicts, one per line; it is written into the
picture.

Gaps are counted over logarithmic bins, and the counts are drawn on a
logarithmic scale too, so that the few pairs near the tolerance show. The
tolerance of 1.0E-10 and the bands up to 10, 100 and 1000 times it are
shaded. Gaps of 0 (equal Fingerprints) cannot sit on a log scale: they
are counted in the note below the axes. Curves with the same counts are
drawn once, under all their labels; the legend lists only what is drawn.

Exit status 0 on success, 2 for bad arguments or data, 3 when matplotlib
is missing or cannot be loaded (the reason is said: a limit on memory is
not a missing package), 1 when the picture cannot be written.
"""
import csv
import math
import signal
import sys
import textwrap

TOLERANCE = 1.0e-10
# (upper multiple of the tolerance, colour, legend text) of each band.
BANDS = [
    (1, "#d62728", "below the tolerance: the Fingerprints agree"),
    (10, "#ff7f0e", "1 to 10 x the tolerance"),
    (100, "#ffd92f", "10 to 100 x"),
    (1000, "#c7e9c0", "100 to 1000 x"),
]
STYLES = [("#1f77b4", "-", 2.2), ("#9467bd", "--", 1.8), ("#2ca02c", "-", 1.6),
          ("#8c564b", ":", 2.0)]
LABELLED = 4  # the closest pairs labelled, in all


def read_data(path):
    """The curves {set: [gap, ...]} in first-seen order and the pairs to label."""
    curves, pairs = {}, []
    with open(path, newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle)
        if reader.fieldnames != ["kind", "set", "isomer", "other", "gap"]:
            raise ValueError("the header is not kind,set,isomer,other,gap")
        for row in reader:
            gap = float(row["gap"])
            if row["kind"] == "gaps":
                curves.setdefault(row["set"], []).append(gap)
            elif row["kind"] == "pair":
                pairs.append((row["set"], int(row["isomer"]), int(row["other"]), gap))
            else:
                raise ValueError("unknown kind %r" % row["kind"])
    return curves, pairs


def drawable(gaps):
    return [g for g in gaps if g > 0 and math.isfinite(g)]


def log_bins(values):
    """About 10 bins per decade over the values and the bands."""
    low = min(values + [TOLERANCE / 10])
    high = max(values + [TOLERANCE * 1e4])
    first = math.floor(math.log10(low))
    last = math.ceil(math.log10(high))
    steps = max(1, (last - first) * 10)
    return [10 ** (first + (last - first) * k / steps) for k in range(steps + 1)]


def shade_bands(axes):
    low = 0.0
    for multiple, colour, text in BANDS:
        high = TOLERANCE * multiple
        axes.axvspan(low if low > 0 else 1e-300, high, color=colour, alpha=0.28, lw=0, label=text)
        low = high
    axes.axvline(TOLERANCE, color=BANDS[0][1], linewidth=1.5)


def label_pairs(axes, pairs, top):
    """Marks the closest pairs at the top of the axes with their isomer numbers,
    one mark per distinct gap, the pairs of every set with that gap beside it."""
    marks = []
    for name, first, other, gap in sorted(pairs, key=lambda p: p[3]):
        if not (gap > 0 and math.isfinite(gap)):
            continue
        line = "%d & %d (%s)" % (first, other, name)
        if marks and "%.3E" % marks[-1][0] == "%.3E" % gap:
            if line not in marks[-1][1]:
                marks[-1][1].append(line)
        elif len(marks) < LABELLED:
            marks.append((gap, [line]))
    low, high = axes.get_xlim()
    for number, (gap, lines) in enumerate(marks):
        height = top / (5.0 ** number)
        # Text to the left of marks in the right half, so that it stays inside.
        right = math.log(gap / low) > 0.5 * math.log(high / low)
        axes.plot([gap], [height], marker="v", color="black", markersize=6, zorder=5)
        axes.annotate("gap %.3E: %s" % (gap, "\n".join(lines)), (gap, height),
                      xytext=(-6 if right else 6, 3), textcoords="offset points", fontsize=7,
                      va="top", ha="right" if right else "left", zorder=6,
                      bbox=dict(boxstyle="square,pad=0.1", fc="white", ec="none", alpha=0.7))
    return bool(marks)


def merged(curves, bins, numpy):
    """Curves whose counts over `bins` are the same, drawn once under the
    labels of all of them; curves with nothing to draw are left out."""
    joined = []
    for name, gaps in curves:
        shown = drawable(gaps)
        if not shown:
            continue
        counts = list(numpy.histogram(shown, bins=bins)[0])
        for entry in joined:
            if entry[2] == counts:
                entry[0].append(name)
                break
        else:
            joined.append([[name], shown, counts])
    return [(wrapped("\n= ".join(names) + (" (the same counts)" if len(names) > 1 else "")),
             shown) for names, shown, _ in joined]


def wrapped(label):
    """A legend text broken into lines that fit beside the axes."""
    return "\n".join(textwrap.fill(line, 56, subsequent_indent="   ")
                     for line in label.split("\n"))


def note_lines(curves, pairs, verdict):
    """The text under the axes: what cannot be drawn, then the verdict."""
    lines = []
    for name, gaps in curves:
        zeros = sum(1 for g in gaps if g == 0)
        if zeros:
            lines.append("%s: %d of %d gaps are 0 (equal Fingerprints, not on the log scale)"
                         % (name, zeros, len(gaps)))
    hidden = [p for p in pairs if p[3] == 0]
    if hidden:
        lines.append("pairs with equal Fingerprints: " +
                     ", ".join("%d & %d" % (p[1], p[2]) for p in hidden[:6]))
    return lines + ["verdict: " + line for line in verdict.splitlines() if line]


def draw(curves, pairs, picture, title, verdict, kind, pyplot, numpy):
    notes = note_lines(list(curves.items()), pairs, verdict)
    height = 5.0 + 0.17 * len(notes)
    figure = pyplot.figure(figsize=(12, height), dpi=100)
    axes = figure.add_axes([0.06, (0.5 + 0.17 * len(notes)) / height, 0.58,
                            (height - 1.0 - 0.17 * len(notes)) / height])
    values = [g for gaps in curves.values() for g in drawable(gaps)]
    values += [p[3] for p in pairs if p[3] > 0 and math.isfinite(p[3])]
    bins = log_bins(values)
    shade_bands(axes)
    most = 1
    for number, (name, shown) in enumerate(merged(curves.items(), bins, numpy)):
        colour, style, width = STYLES[number % len(STYLES)]
        counts, _, _ = axes.hist(shown, bins=bins, histtype="step", color=colour,
                                 linestyle=style, linewidth=width, label=name)
        most = max(most, max(counts))
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlim(bins[0], bins[-1])
    top = most * 30
    axes.set_ylim(0.7, top * 3)
    if label_pairs(axes, pairs, top):
        axes.plot([], [], marker="v", color="black", linestyle="none",
                  label="closest pairs (isomer numbers, gap)")
    axes.set_xlabel("gap between Fingerprints")
    axes.set_ylabel("isomers per bin (log scale)")
    axes.set_title(title, fontsize=10)
    axes.legend(fontsize=7, loc="upper left", bbox_to_anchor=(1.01, 1.0), borderaxespad=0)
    for number, line in enumerate(notes):
        figure.text(0.01, (0.1 + 0.17 * (len(notes) - 1 - number)) / height, line, fontsize=8,
                    weight="bold" if line.startswith("verdict") else "normal")
    figure.savefig(picture, format=kind)


def cannot_load(error):
    """Says why matplotlib, though installed, could not be loaded."""
    sys.stderr.write("margin_plot.py: cannot load matplotlib: %s: %s\n"
                     % (type(error).__name__, error))
    return 3


def main(argv):
    # An interrupt ends the script at once, as kavenor-margin expects.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    if len(argv) not in (5, 6):
        sys.stderr.write("usage: margin_plot.py GAPS_CSV PICTURE TITLE VERDICT [FORMAT]\n")
        return 2
    kind = argv[5] if len(argv) == 6 else ("svg" if argv[2].lower().endswith(".svg") else "png")
    try:
        import matplotlib
        matplotlib.use("Agg")
        from matplotlib import pyplot
        import numpy
    except ModuleNotFoundError as error:
        if error.name not in ("matplotlib", "numpy"):
            return cannot_load(error)
        sys.stderr.write("margin_plot.py: the picture needs matplotlib "
                         "(Debian package python3-matplotlib)\n")
        return 3
    except MemoryError:
        sys.stderr.write("margin_plot.py: cannot load matplotlib: out of memory "
                         "(is the address space limited? ulimit -v)\n")
        return 3
    except (ImportError, OSError) as error:
        return cannot_load(error)
    try:
        curves, pairs = read_data(argv[1])
    except (OSError, ValueError, KeyError) as error:
        sys.stderr.write("margin_plot.py: %s: %s\n" % (argv[1], error))
        return 2
    try:
        draw(curves, pairs, argv[2], argv[3], argv[4], kind, pyplot, numpy)
    except OSError as error:
        sys.stderr.write("margin_plot.py: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Draws the gaps that kavenor-margin measured.

Usage: margin_plot.py GAPS_CSV PICTURE TITLE

GAPS_CSV has the header "set,isomer,gap" and one line per isomer: the set
(one curve), the isomer number and its gap. PICTURE ends in .png or .svg.
The gaps are drawn as histograms over logarithmic bins, with the matching
tolerance of 1.0E-10 and its 10, 100 and 1000 times marked. Equal
Fingerprints (gap 0) cannot sit on a log scale; their count is named in
the legend. Exit status 0 on success, 2 for bad arguments or data, 3 when
matplotlib is missing.
"""
import csv
import math
import sys

TOLERANCE = 1.0e-10


def read_sets(path):
    """The gaps of each set, in the order the sets first appear."""
    sets = {}
    with open(path, newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle)
        if reader.fieldnames != ["set", "isomer", "gap"]:
            raise ValueError("the header is not set,isomer,gap")
        for row in reader:
            sets.setdefault(row["set"], []).append(float(row["gap"]))
    return sets


def log_bins(values):
    """About 12 bins per decade over the positive finite values and the tolerance."""
    low = min(values + [TOLERANCE / 10])
    high = max(values + [TOLERANCE * 10])
    first = math.floor(math.log10(low))
    last = math.ceil(math.log10(high))
    steps = max(1, (last - first) * 12)
    return [10 ** (first + (last - first) * k / steps) for k in range(steps + 1)]


def draw(sets, picture, title, pyplot):
    figure, axes = pyplot.subplots(figsize=(8, 4.5), dpi=100)
    drawable = [g for gaps in sets.values() for g in gaps if g > 0 and math.isfinite(g)]
    bins = log_bins(drawable) if drawable else log_bins([TOLERANCE])
    styles = [("-", 2.5), ("--", 1.8), (":", 1.8)]
    for number, (name, gaps) in enumerate(sets.items()):
        style, width = styles[number % len(styles)]
        shown = [g for g in gaps if g > 0 and math.isfinite(g)]
        zeros = sum(1 for g in gaps if g == 0)
        label = name if zeros == 0 else "%s (%d equal, not shown)" % (name, zeros)
        axes.hist(shown, bins=bins, histtype="step", linestyle=style, linewidth=width,
                  label=label)
    axes.axvline(TOLERANCE, color="red", linewidth=2, label="tolerance 1.0E-10")
    for multiple in (10, 100, 1000):
        axes.axvline(TOLERANCE * multiple, color="red", linestyle=":", linewidth=1)
    axes.set_xscale("log")
    axes.set_xlabel("gap between Fingerprints (red dotted: 10, 100 and 1000 x the tolerance)")
    axes.set_ylabel("isomers")
    axes.set_title(title, fontsize=10)
    axes.legend(fontsize=8, loc="upper left")
    figure.tight_layout()
    kind = "svg" if picture.lower().endswith(".svg") else "png"
    figure.savefig(picture, format=kind)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: margin_plot.py GAPS_CSV PICTURE TITLE\n")
        return 2
    try:
        import matplotlib
        matplotlib.use("Agg")
        from matplotlib import pyplot
    except ImportError:
        sys.stderr.write("margin_plot.py: the picture needs matplotlib "
                         "(Debian package python3-matplotlib)\n")
        return 3
    try:
        sets = read_sets(argv[1])
    except (OSError, ValueError, KeyError) as error:
        sys.stderr.write("margin_plot.py: %s: %s\n" % (argv[1], error))
        return 2
    try:
        draw(sets, argv[2], argv[3], pyplot)
    except OSError as error:
        sys.stderr.write("margin_plot.py: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

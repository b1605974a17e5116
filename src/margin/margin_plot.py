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
drawn once; the legend names each, the later ones as "same counts". Every
pair to label is marked above the curves with a number, and listed with
that number beside the axes (its gap, the gap in tolerances, the isomer
numbers), so that no label text lies in the plot, where it would read as
a gap of its own; pairs with the same gap share one number.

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
    (1, "#d62728", "below 1x the tolerance: agree"),
    (10, "#ff7f0e", "1 to 10x"),
    (100, "#ffd92f", "10 to 100x"),
    (1000, "#c7e9c0", "100 to 1000x"),
]
STYLES = [("#1f77b4", "-", 2.2), ("#9467bd", "--", 1.8), ("#2ca02c", "-", 1.6),
          ("#8c564b", ":", 2.0)]
# The figure's parts, as fractions of its width: the axes, then the panel
# beside them with the list of marked pairs and the legend.
AXES_LEFT, AXES_WIDTH = 0.06, 0.62
PANEL_LEFT = 0.70
TEXT_WIDTH = 62  # characters of a line in the panel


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


def times_tolerance(gap):
    """The gap in tolerances, written as the report writes it: from 1000 on
    its whole part, else three significant digits."""
    multiple = gap / TOLERANCE
    if 1000.0 <= multiple < 1.0e12:
        return "%.0fx" % math.floor(multiple)
    return "%.3gx" % multiple


def marks_of(pairs):
    """The marks: one per distinct gap (as the report writes it, 4 digits),
    in gap order, each with the pairs of every set that have that gap."""
    marks = []
    for name, first, other, gap in sorted(pairs, key=lambda p: p[3]):
        if not (gap > 0 and math.isfinite(gap)):
            continue
        line = "%d & %d  %s" % (first, other, name)
        if marks and "%.3E" % marks[-1][0] == "%.3E" % gap:
            if line not in marks[-1][1]:
                marks[-1][1].append(line)
        else:
            marks.append((gap, [line]))
    return marks


def mark_heights(count, most, top):
    """Heights for `count` marks, all above the highest bin (`most`) and
    below `top`, evenly spaced on the log scale, the closest gap highest."""
    low = most * 2.0
    if count == 1:
        return [top]
    ratio = (top / low) ** (1.0 / (count - 1))
    return [top / ratio ** k for k in range(count)]


def mark_pairs(axes, marks, most, top):
    """The numbered marks above the curves; no other text in the axes."""
    for number, ((gap, _), height) in enumerate(zip(marks, mark_heights(len(marks), most, top))):
        axes.plot([gap], [height], marker="v", color="black", markersize=6, zorder=5)
        axes.annotate(str(number + 1), (gap, height), xytext=(5, 0), textcoords="offset points",
                      fontsize=8, weight="bold", va="center", ha="left", zorder=6)


def pair_list(marks):
    """The panel's list of the marked pairs: per mark its number, gap and
    gap in tolerances, then its pairs (isomer numbers and where), one a line."""
    lines = ["closest pairs, marked by number:"]
    for number, (gap, pairs) in enumerate(marks):
        lines.append("%d  gap %.3E = %s the tolerance" % (number + 1, gap, times_tolerance(gap)))
        for pair in pairs:
            lines.append(textwrap.fill(pair, TEXT_WIDTH, initial_indent="     ",
                                       subsequent_indent="       "))
    return "\n".join(lines)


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
    return [([wrapped(names[0])] + [wrapped("same counts: " + name) for name in names[1:]], shown)
            for names, shown, _ in joined]


def wrapped(label):
    """A legend text broken into lines that fit in the panel."""
    return textwrap.fill(label, TEXT_WIDTH - 8, subsequent_indent="  ")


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
    marks = marks_of(pairs)
    listed_text = pair_list(marks) if marks else "no pair to mark"
    # The panel beside the axes holds the list and the legend: the figure
    # grows when they need more than the axes' height.
    panel_lines = listed_text.count("\n") + 1 + 3 * len(curves) + 5
    height = max(5.0, 1.0 + 0.125 * panel_lines) + 0.17 * len(notes)
    figure = pyplot.figure(figsize=(12, height), dpi=100)
    bottom = (0.5 + 0.17 * len(notes)) / height
    top_edge = (height - 0.5) / height
    axes = figure.add_axes([AXES_LEFT, bottom, AXES_WIDTH, top_edge - bottom])
    values = [g for gaps in curves.values() for g in drawable(gaps)]
    values += [p[3] for p in pairs if p[3] > 0 and math.isfinite(p[3])]
    bins = log_bins(values)
    shade_bands(axes)
    most = 1
    handles = []
    for number, (names, shown) in enumerate(merged(curves.items(), bins, numpy)):
        colour, style, width = STYLES[number % len(STYLES)]
        counts, _, _ = axes.hist(shown, bins=bins, histtype="step", color=colour,
                                       linestyle=style, linewidth=width)
        most = max(most, max(counts))
        for name in names:
            handles.append((pyplot.Line2D([], [], color=colour, linestyle=style, linewidth=width), name))
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlim(bins[0], bins[-1])
    top = most * 30
    axes.set_ylim(0.7, top * 3)
    mark_pairs(axes, marks, most, top)
    axes.set_xlabel("gap between Fingerprints")
    axes.set_ylabel("isomers per bin (log scale)")
    axes.set_title(title, fontsize=10)
    listed = figure.text(PANEL_LEFT, top_edge, listed_text, fontsize=7, va="top", ha="left",
                         family="monospace")
    # The legend under the list: the curves, then the bands in two columns.
    figure.canvas.draw()
    box = listed.get_window_extent().transformed(figure.transFigure.inverted())
    band_handles, band_labels = axes.get_legend_handles_labels()
    curves_legend = figure.legend([h for h, _ in handles], [n for _, n in handles], fontsize=7,
                                  loc="upper left", bbox_to_anchor=(PANEL_LEFT, box.y0 - 0.02),
                                  frameon=False, handlelength=2.5)
    figure.legend(band_handles, band_labels, fontsize=7, ncol=2, loc="upper left",
                  bbox_to_anchor=(PANEL_LEFT, _below(figure, curves_legend) - 0.01),
                  frameon=False, title="bands of the tolerance", title_fontsize=7)
    for number, line in enumerate(notes):
        figure.text(0.01, (0.1 + 0.17 * (len(notes) - 1 - number)) / height, line, fontsize=8,
                    weight="bold" if line.startswith("verdict") else "normal")
    # Texts stay texts in an SVG (searchable, and smaller than outlines).
    with pyplot.rc_context({"svg.fonttype": "none"}):
        figure.savefig(picture, format=kind)


def _below(figure, artist):
    """The lower edge of a drawn artist, as a fraction of the figure's height."""
    figure.canvas.draw()
    return artist.get_window_extent().transformed(figure.transFigure.inverted()).y0


def address_space_note():
    """The address-space limit, when one is set: the usual cause of a load that fails."""
    import resource
    limit = resource.getrlimit(resource.RLIMIT_AS)[0]
    if limit == resource.RLIM_INFINITY:
        return ""
    return " (the address space is limited to %.1f MB: ulimit -v)" % (limit / 1e6)


def cannot_load(error):
    """Says why matplotlib, though installed, could not be loaded."""
    sys.stderr.write("margin_plot.py: cannot load matplotlib: %s: %s%s\n"
                     % (type(error).__name__, error, address_space_note()))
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
        sys.stderr.write("margin_plot.py: cannot load matplotlib: out of memory%s\n"
                         % address_space_note())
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

#!/usr/bin/env python3
"""Write a renumbered copy of a fullerene isomer graph file.

The input is a graph file: a header line ``>>writegraph0d planar<<``, then
for each isomer n records ``%3d %3d %3d %3d`` (vertex number and its three
neighbours, record k being vertex k), each isomer followed by a line ``0``.

The output holds the same isomers, but the isomer order is shuffled and the
atoms of every isomer are renumbered by a random permutation. Record k of an
output block is the new vertex k; its neighbours are mapped through the same
permutation and keep their (cyclic) order. Header, ``0`` separators and the
record layout are the same as in the input; LF line ends.

A map file is written as well: one line per isomer of the input, in input
order, ``original_number new_position``, meaning isomer original_number of
the input is isomer new_position of the output.

The atom count n is taken from the file (records between separators). The
result depends only on the input and --seed: random.Random(seed) first
shuffles the isomer order, then draws one atom permutation per isomer, in
input order.

Exit status: 0 on success, 2 for unreadable or malformed input (including
blocks of different sizes), 1 if the output fails its consistency check.
"""

import argparse
import random
import sys

HEADER = ">>writegraph0d planar<<"
SEPARATOR = "0"
DEGREE = 3


class InputError(Exception):
    """The input file cannot be used."""


def read_graph_file(path):
    """Return (header, blocks); each block is a list of neighbour lists.

    blocks[b][v - 1] holds the neighbours of vertex v of isomer b + 1.
    """
    try:
        with open(path, "r", encoding="ascii", newline=None) as handle:
            lines = handle.read().split("\n")
    except (OSError, UnicodeDecodeError) as err:
        raise InputError(f"cannot read {path}: {err}") from err

    if lines and lines[-1] == "":
        lines.pop()  # final line end
    if not lines:
        raise InputError(f"{path}: file is empty (no header line)")
    header = lines[0]
    if header != HEADER:
        raise InputError(
            f"{path}: line 1 is {header!r}, expected {HEADER!r}")

    blocks = []
    current = []
    for lineno, line in enumerate(lines[1:], start=2):
        if line.strip() == SEPARATOR:
            if not current:
                raise InputError(
                    f"{path}: line {lineno}: separator without records "
                    "(empty isomer block)")
            blocks.append(current)
            current = []
            continue
        fields = line.split()
        try:
            numbers = [int(field) for field in fields]
        except ValueError:
            raise InputError(
                f"{path}: line {lineno}: not a record of integers: {line!r}")
        if len(numbers) != DEGREE + 1:
            raise InputError(
                f"{path}: line {lineno}: expected {DEGREE + 1} numbers "
                f"(vertex and {DEGREE} neighbours), found {len(numbers)}")
        expected = len(current) + 1
        if numbers[0] != expected:
            raise InputError(
                f"{path}: line {lineno}: record for vertex {numbers[0]}, "
                f"expected vertex {expected} (record k must be vertex k)")
        current.append(numbers[1:])
    if current:
        raise InputError(
            f"{path}: the last isomer block ({len(current)} records) is not "
            f"closed by a line '{SEPARATOR}'")

    if blocks:
        n = len(blocks[0])
        for index, block in enumerate(blocks, start=1):
            if len(block) != n:
                raise InputError(
                    f"{path}: inconsistent block sizes: isomer 1 has {n} "
                    f"atoms, isomer {index} has {len(block)}")
        for index, block in enumerate(blocks, start=1):
            for vertex, neighbours in enumerate(block, start=1):
                for w in neighbours:
                    if not 1 <= w <= n:
                        raise InputError(
                            f"{path}: isomer {index}, vertex {vertex}: "
                            f"neighbour {w} is outside 1..{n}")
    return header, blocks


def is_consistent(block):
    """True if every bond of the block is listed from both ends."""
    for v, neighbours in enumerate(block, start=1):
        for w in neighbours:
            if w == v or v not in block[w - 1]:
                return False
    return True


def renumber(blocks, seed):
    """Shuffle and renumber the blocks.

    Returns (new_blocks, new_position, perms): new_position[i] is the
    1-based output position of input isomer i + 1, and perms[i][v - 1] is
    the new number of vertex v of input isomer i + 1.
    """
    rng = random.Random(seed)
    count = len(blocks)
    order = list(range(count))  # order[p] = input index shown at position p
    rng.shuffle(order)
    new_position = [0] * count
    for position, index in enumerate(order, start=1):
        new_position[index] = position

    perms = []
    renumbered = []
    for block in blocks:
        n = len(block)
        perm = list(range(1, n + 1))
        rng.shuffle(perm)
        perms.append(perm)
        new_block = [None] * n
        for old, neighbours in enumerate(block, start=1):
            new_block[perm[old - 1] - 1] = [perm[w - 1] for w in neighbours]
        renumbered.append(new_block)

    new_blocks = [renumbered[index] for index in order]
    return new_blocks, new_position, perms


def format_graph_file(header, blocks):
    """Return the text of a graph file (LF line ends)."""
    out = [header]
    for block in blocks:
        for vertex, neighbours in enumerate(block, start=1):
            out.append(" ".join("%3d" % x for x in [vertex] + neighbours))
        out.append(SEPARATOR)
    return "\n".join(out) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Write a copy of a graph file with the isomer order "
                    "shuffled and the atoms of every isomer renumbered, "
                    "plus a map file from input to output isomer numbers.")
    parser.add_argument("input", help="graph file to read")
    parser.add_argument("output", help="renumbered graph file to write")
    parser.add_argument("--map", required=True, metavar="PATH",
                        help="map file to write: one line "
                             "'original_number new_position' per isomer, "
                             "in input order")
    parser.add_argument("--seed", type=int, default=1,
                        help="seed of the random permutations (default: 1)")
    args = parser.parse_args(argv)

    try:
        header, blocks = read_graph_file(args.input)
    except InputError as err:
        print(f"renumber_isomers: error: {err}", file=sys.stderr)
        return 2

    new_blocks, new_position, _ = renumber(blocks, args.seed)

    for index, block in enumerate(blocks):
        if is_consistent(block):
            out_block = new_blocks[new_position[index] - 1]
            if not is_consistent(out_block):
                print(f"renumber_isomers: error: output isomer "
                      f"{new_position[index]} (input isomer {index + 1}) "
                      "is not a consistent graph", file=sys.stderr)
                return 1
        else:
            print(f"renumber_isomers: warning: input isomer {index + 1} "
                  "lists some bond from one end only", file=sys.stderr)

    map_text = "".join(f"{index + 1} {position}\n"
                       for index, position in enumerate(new_position))
    try:
        with open(args.output, "w", encoding="ascii", newline="\n") as handle:
            handle.write(format_graph_file(header, new_blocks))
        with open(args.map, "w", encoding="ascii", newline="\n") as handle:
            handle.write(map_text)
    except OSError as err:
        print(f"renumber_isomers: error: cannot write output: {err}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

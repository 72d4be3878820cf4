#!/usr/bin/env python3
"""Writes the ten default organisms data/protectd/org0.ini .. org9.ini and names.ini.

Each genome is put together from readable gene fragments below. Most brains start from the
visual wiring of the standard organism (seek grass, turn from walls and objects) and add the
few connections the standard organism lacks: a sense that keeps the juvenile extending, a
rich-enough sense that triggers sporulation, and the wiring that gives each species its habit.

Usage: scripts/make_default_orgs.py [--out DIR] [--print]
  --out DIR   folder to write into (default: data/protectd of this repository)
  --print     also list every genome's digits on stdout
Check a result with: orvel-sim decode data/protectd/orgN.ini
"""
import argparse
import os
import sys

# Neuron numbers used below.
STILL, EAST, SOUTH, WEST, NORTH = 1, 2, 3, 4, 5
EXTEND, PUSH, SPORE, MATE, ANTI_MATE, FRIENDLY, UNFRIENDLY = 6, 7, 8, 9, 10, 11, 12
DROP1 = 14            # drop digit 1 (grass); 14..19 drop 1..6
SIGNAL_UP, SIGNAL_DOWN = 21, 31
METAB, ENERGY, REST, FRIENDLINESS, LENGTH, SPORE_SENSE = 41, 42, 43, 44, 45, 46
HEAR_E, HEAR_SE, HEAR_S, HEAR_SW, HEAR_W, HEAR_NW, HEAR_N, HEAR_NE = range(51, 59)
TOTAL_SOUND, TOTAL_QUIET = 59, 60
JOINT_MUSCLE = 61     # 61 + 2j pulls joint j headwards, 62 + 2j tailwards

# Body segment and bend types.
SKIN, EYE, GUT, SPIKE, SIGNAL, ARMOUR, RIGHT_TURN, LEFT_TURN = 1, 2, 3, 4, 5, 6, 7, 8
MOBILE, SLIGHTLY_STIFF, VERY_STIFF, FROZEN, RUBBERY = 0, 1, 2, 3, 4

# Axon and dendrite types.
EXCITE, MOD_EXCITE, INHIBIT, MOD_INHIBIT, DRIFT_AXON = 1, 2, 3, 4, 7

# Visual templates are written as for eye 1 looking east (neuron 100 + v); v is what is seen:
# 1 grass, 2..9 digit kinds, 10 anything near, 11 a living segment, 12 an atom.
V_GRASS, V_WALL, V_NEAR, V_LIVING, V_ATOM = 1, 9, 10, 11, 12


def d(value, width):
    assert 0 <= value < 10 ** width, (value, width)
    return str(value).zfill(width)


# --- sub-gene items of neuron genes ---

def restore(v): return "0" + d(v, 2)
def threshold(v): return "1" + d(v, 2)
def drift(v):                                   # v in -9..9, odd steps only
    assert -9 <= v <= 9 and (v + 9) % 2 == 0
    return "2" + d((v + 9) // 2, 1)
def post_fire(v): return "3" + d(v, 2)         # the gene stores -v
def sensitivity(v): return "4" + d(v, 2)
def flux(v): return "7" + d(v, 2)
def axon(n, kind, to, effect): return "6" + d(n, 1) + d(kind, 1) + d(to, 3) + d(effect, 2)
def dendrite(n, kind, watched, response): return "8" + d(n, 1) + d(kind, 1) + d(watched, 3) + d(response, 2)


# --- genes ---

def segment(t): return "91" + d(t, 1) + "9"
def skeleton_type(k): return "910" + d(k, 1) + "9"
def body(*types): return "".join(segment(t) for t in types)


def neuron(n, *items):
    """General-neuron gene acting on neuron n (0 is the generic neuron)."""
    return "97" + "5" + d(n, 3) + "".join(items) + "9"


def visual(v, *items):
    """Visual-neuron gene editing template v; stamps every template on every eye and direction."""
    return "92" + "5" + d(v, 2) + "".join(items) + "9"


def metabolism(div=None, child=None, subst=None, insert=None, delete=None, cross=None, jump=None,
               incubation=None):
    """Metabolic gene; div and child are in metab units (stored as tenths)."""
    items = ""
    for digit, value, width in ((1, div, 3), (2, child, 3), (3, subst, 2), (4, insert, 2), (5, delete, 2),
                                (6, cross, 2), (7, jump, 2), (8, incubation, 2)):
        if value is None:
            continue
        if digit <= 2:
            assert value % 10 == 0
            value //= 10
        items += d(digit, 1) + d(value, width)
    return "93" + items + "9"


ALPHABET = "*abcdefghijklmnopqrstuvwxyz -"


def name(text):
    """Naming gene: starts the name afresh and writes text (at most 20 characters)."""
    assert len(text) <= 20
    digits = "00"
    for ch in text:
        code = ALPHABET.index(ch)
        assert code >= 1
        digits += d(code // 10, 1) + d(code % 10, 1)
    return "96" + digits + "9"


# --- brain parts ---

def standard_vision():
    """The visual wiring of the standard organism, gene for gene: toward grass, away from
    walls, atoms and other organisms."""
    genes = [
        neuron(0, sensitivity(40)),
        visual(0, threshold(30)),
        visual(1, threshold(35), axon(1, EXCITE, EAST, 99), restore(63), post_fire(0), sensitivity(50)),
        visual(7, axon(1, EXCITE, WEST, 90), threshold(39)),
        visual(7, axon(1, EXCITE, WEST, 90), restore(13)),
        visual(7, axon(1, EXCITE, SPORE, 90), post_fire(9)),
        visual(9, axon(1, EXCITE, WEST, 1), post_fire(9)),
        visual(11, axon(1, EXCITE, WEST, 63), post_fire(0), drift(1), restore(64), sensitivity(0), drift(3),
               restore(99)),
    ]
    for v in (9, 10, 11, 7, 8):
        genes.append(visual(v, axon(4, EXCITE, WEST, 90)))
    for v in (10, 11):
        genes.append(visual(v, axon(5, MOD_EXCITE, WEST, 30)))
    for v in (10, 11):
        genes.append(visual(v, axon(3, INHIBIT, EAST, 90)))
    for v in (10, 11):
        genes.append(visual(v, axon(2, EXCITE, STILL, 10)))
    for v in (7, 7, 8, 8):
        genes.append(visual(v, axon(3, MOD_INHIBIT, EAST, 10)))
    genes += [
        visual(3, axon(3, INHIBIT, EAST, 20)),
        visual(3, axon(2, MOD_EXCITE, WEST, 20)),
        visual(3, axon(4, MOD_INHIBIT, EAST, 50)),
        visual(3, axon(5, EXCITE, WEST, 10)),
    ]
    for v in (10, 11):
        genes.append(visual(v, axon(0, DRIFT_AXON, EAST, 1)))
    return "".join(genes)


def keeps_growing():
    """The Energy sense is never quiet, so the juvenile's Extend neuron fires every moment."""
    return neuron(ENERGY, axon(1, EXCITE, EXTEND, 99), axon(2, EXCITE, EXTEND, 99))


def spores_when_rich(extra=()):
    """Metab reads 100 or more once metab exceeds metab-div + metab-child: then sporulate."""
    return neuron(METAB, axon(1, EXCITE, SPORE, 99), axon(2, EXCITE, SPORE, 99), *extra)


def friendly():
    """Friendliness climbs to its top: kin do not fight, they block each other and ally."""
    return neuron(ENERGY, axon(3, EXCITE, FRIENDLY, 99), axon(4, EXCITE, FRIENDLY, 99))


def wander(strength=60):
    """Restless: a noisy drift on every movement neuron makes the body roam when no grass is seen."""
    return "".join(neuron(n, flux(strength), drift(1)) for n in (EAST, SOUTH, WEST, NORTH))


# --- the ten organisms ---

def grazer():
    """Default organism 1: a viable herbivore. Eye in front of three guts."""
    return (name("grazer") + body(EYE, GUT, GUT, GUT) +
            metabolism(div=1000, child=3000, subst=2, insert=2, delete=2, cross=5, jump=1, incubation=10) +
            standard_vision() + keeps_growing() + spores_when_rich() + friendly() + wander())


ORGANISMS = [
    # (file number, name, builder)
    (1, "grazer", grazer),
]


def wrap(digits, width=50):
    lines = [digits[i:i + width] for i in range(0, len(digits), width)]
    return "\r\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "protectd"))
    parser.add_argument("--print", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    names = {}
    for number, title, build in ORGANISMS:
        genome = build()
        assert set(genome) <= set("0123456789")
        assert len(title) <= 18
        names[number] = title
        with open(os.path.join(args.out, "org%d.ini" % number), "w", newline="") as f:
            f.write(wrap(genome))
        if args.print:
            print(number, title, len(genome), genome)
    order = [n for n in range(1, 10)] + [0]
    with open(os.path.join(args.out, "names.ini"), "w", newline="") as f:
        f.write("".join(names.get(n, "org%d" % n) + "\r\n" for n in order))
    return 0


if __name__ == "__main__":
    sys.exit(main())

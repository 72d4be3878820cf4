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

def grazing_vision():
    """The visual wiring of the standard organism (toward grass, away from walls, atoms and other
    organisms), gene for gene but for two changes that let it graze: its grass neurons drop to
    rest after firing (post-fire 99, not 0), so that each fires once a moment, and a doubled pull
    toward grass follows, so that grass seen beside a wall draws harder than the wall repels."""
    genes = [
        neuron(0, sensitivity(40)),
        visual(0, threshold(30)),
        visual(1, threshold(35), axon(1, EXCITE, EAST, 99), restore(63), post_fire(99), sensitivity(50)),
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
    genes.append(strong_grass_pull())
    return "".join(genes)


def keeps_growing():
    """The Energy sense is never quiet, so the juvenile's Extend neuron fires every moment."""
    return neuron(ENERGY, axon(1, EXCITE, EXTEND, 99), axon(2, EXCITE, EXTEND, 99))


def noisy_spore_urge():
    """A noisy Spore neuron: fed by the Metab sense it fires in about half of the moments. An adult
    with the urge whose spore site is blocked (by an atom, another organism or the world's edge)
    neither sporulates nor moves that moment; an urge in every moment would hold it there for good."""
    return neuron(SPORE, flux(80))


def spores_when_rich(extra=()):
    """Metab reads 100 or more once metab exceeds metab-div + metab-child: then sporulate."""
    return neuron(METAB, axon(1, EXCITE, SPORE, 70), *extra) + noisy_spore_urge()


def friendly():
    """Friendliness climbs to about 3 and holds there: kin do not fight, they block each other and
    ally, and the strength left (it falls as friendliness rises) still wins some fights."""
    return (neuron(ENERGY, axon(3, EXCITE, FRIENDLY, 50)) +
            neuron(FRIENDLINESS, sensitivity(99), sensitivity(99), axon(1, EXCITE, UNFRIENDLY, 99),
                   axon(2, EXCITE, UNFRIENDLY, 99)))


def wander(strength=60):
    """Restless: noisy movement neurons without their downward drift fire now and then, so the
    body roams when no grass is in sight. After firing they drop to rest (post-fire 99, twice), so
    a moment's drive stays within 100: above it the organism tries to sprint, and a digestive
    segment does not eat in a moment its organism sprints or is too tired to."""
    return "".join(neuron(n, flux(strength), drift(1), post_fire(99), post_fire(99))
                   for n in (EAST, SOUTH, WEST, NORTH))


# --- habits beyond the standard vision ---

def hunter_vision():
    """Chases living segments, grazes on the way (its grass neurons fire once a moment), turns from
    walls and heavy atoms."""
    genes = [visual(0, threshold(30)),
             visual(V_GRASS, threshold(35), axon(1, EXCITE, EAST, 99), post_fire(99)),
             visual(V_LIVING, threshold(30), axon(1, EXCITE, EAST, 99), axon(2, EXCITE, EAST, 99),
                    post_fire(0))]
    for v in (7, 8, V_WALL):
        genes.append(visual(v, axon(1, EXCITE, WEST, 90), axon(2, INHIBIT, EAST, 90)))
    return "".join(genes)


def unfriendly():
    """Friendliness falls to its bottom: every contact is a fight."""
    return neuron(ENERGY, axon(3, EXCITE, UNFRIENDLY, 99), axon(4, EXCITE, UNFRIENDLY, 99))


def pushes():
    """Armour shoves atoms up to 8 only while the Push neuron fires; keep it firing."""
    return neuron(ENERGY, axon(5, EXCITE, PUSH, 99), axon(6, EXCITE, PUSH, 99))


def seeks_atoms():
    """Heads for atoms instead of turning from them, to clear them out of the way."""
    return visual(V_ATOM, threshold(30), axon(1, EXCITE, EAST, 60), axon(6, EXCITE, PUSH, 99))


def follows_sound():
    """Walks toward what it hears: east, south, west and north sectors drive those moves."""
    return "".join(neuron(hear, sensitivity(80), axon(1, EXCITE, move, 70))
                   for hear, move in ((HEAR_E, EAST), (HEAR_S, SOUTH), (HEAR_W, WEST), (HEAR_N, NORTH)))


def flees_sound():
    """Walks away from what it hears."""
    return "".join(neuron(hear, sensitivity(80), axon(1, EXCITE, move, 80))
                   for hear, move in ((HEAR_E, WEST), (HEAR_S, NORTH), (HEAR_W, EAST), (HEAR_N, SOUTH)))


def signals():
    """Signal segments show how much grass the eyes see: up on grass, down while quiet. The first
    and second signal segments show signal entries 1 and 2 (entry 0 is never shown)."""
    return (visual(V_GRASS, axon(2, EXCITE, SIGNAL_UP + 1, 99), axon(3, EXCITE, SIGNAL_UP + 2, 99)) +
            neuron(TOTAL_QUIET, axon(1, EXCITE, SIGNAL_DOWN + 1, 99), axon(2, EXCITE, SIGNAL_DOWN + 2, 99)))


def always_wants_to_mate():
    """Mate urge stays on; mating still needs metab above metab-div + metab-child on both sides."""
    return neuron(ENERGY, axon(5, EXCITE, MATE, 99), axon(6, EXCITE, MATE, 99))


def spores_when_very_rich():
    """A dulled Metab sense with a strong downward drift fires only from twice metab-div +
    metab-child on: sporulating alone is the fallback to mating."""
    return (neuron(METAB, sensitivity(10), sensitivity(10), drift(-9), axon(1, EXCITE, SPORE, 70)) +
            noisy_spore_urge())


def restless_joints():
    """Noisy joint muscles keep the bends travelling along the body."""
    return "".join(neuron(JOINT_MUSCLE + m, flux(80), drift(3)) for m in range(4))


def quick_legs():
    """Movement neurons that fire early (threshold 10), so strong drives often pass 100: an urge to
    sprint. Used after wander(), whose drop after firing keeps the urge from every moment: an
    organism that tries to sprint does not eat that moment."""
    return "".join(neuron(n, threshold(10)) for n in (EAST, SOUTH, WEST, NORTH))


def strong_grass_pull():
    return visual(V_GRASS, axon(4, EXCITE, EAST, 99), axon(5, EXCITE, EAST, 99))


def common(div, child, cross=5):
    """Growth, sporulation and mutation settings shared by all: low mutation keeps the design."""
    return metabolism(div=div, child=child, subst=2, insert=2, delete=2, cross=cross, jump=1, incubation=10)


# --- the ten organisms ---

def grazer():
    """1: a viable herbivore. Eye in front of three guts; territorial: it fights whatever it touches,
    its kin too, and the winner takes the loser's reserves. So grazers thin themselves out before
    they eat the grass bare, and a rich winner breeds soon."""
    return (name("grazer") + body(EYE, GUT, GUT, GUT) + common(1000, 3000) +
            grazing_vision() + keeps_growing() + spores_when_rich() + unfriendly() + wander())


def longgut():
    """2: a long grazer with two eyes and two bends; slow to breed, eats along its whole length."""
    return (name("longgut") +
            body(EYE, GUT, GUT, RIGHT_TURN, GUT, GUT, LEFT_TURN, GUT, GUT, EYE) + skeleton_type(SLIGHTLY_STIFF) +
            common(2000, 5000) + grazing_vision() + keeps_growing() + spores_when_rich() + friendly() + wander())


def spiker():
    """3: a predator. Two spikes behind the eye win every fight; it chases what lives."""
    return (name("spiker") + body(EYE, SPIKE, SPIKE, GUT) + common(1000, 2500) +
            hunter_vision() + keeps_growing() + spores_when_rich() + unfriendly() + wander(70))


def chirper():
    """4: a signaller. Skin to hear, two signal segments that show what its eye finds, and it
    walks toward the sound of others."""
    return (name("chirper") + body(SKIN, SIGNAL, EYE, GUT, SIGNAL, GUT) + common(1000, 3000) +
            grazing_vision() + signals() + follows_sound() + keeps_growing() + spores_when_rich() +
            friendly() + wander())


def pusher():
    """5: an armoured pusher. Armour at both ends, always pushing, heads for atoms to shove them."""
    return (name("pusher") + body(ARMOUR, EYE, GUT, GUT, ARMOUR) + skeleton_type(VERY_STIFF) +
            common(1500, 3500) + grazing_vision() + seeks_atoms() + pushes() + keeps_growing() +
            spores_when_rich() + friendly() + wander())


def mater():
    """6: a sexual breeder. Follows sound to find kin, always ready to mate, and sporulates alone
    only when twice as rich as mating needs."""
    return (name("mater") + body(SKIN, EYE, GUT) + common(300, 1000, cross=60) +
            grazing_vision() + follows_sound() + always_wants_to_mate() + keeps_growing() +
            spores_when_very_rich() + friendly() + wander())


def thornbush():
    """7: sessile and spiny. A frozen body that never moves, eats the grass that grows beside it
    and kills whatever touches it."""
    return (name("thornbush") + body(GUT, SPIKE, GUT, RIGHT_TURN, SPIKE, GUT, SPIKE) + skeleton_type(FROZEN) +
            common(1000, 3000) + keeps_growing() + spores_when_rich() + unfriendly())


def eel():
    """8: a wriggler. Rubbery body with three bends whose restless muscles keep it writhing."""
    return (name("eel") +
            body(EYE, GUT, RIGHT_TURN, GUT, LEFT_TURN, GUT, RIGHT_TURN, GUT, SKIN) + skeleton_type(RUBBERY) +
            common(1500, 3500) + grazing_vision() + restless_joints() + keeps_growing() + spores_when_rich() +
            friendly() + wander())


def dasher():
    """9: a sprinter. Short body, quick movement neurons and a further pull toward grass, so its
    drives often pass 100 and it tries to sprint; when rested it moves twice in a moment."""
    return (name("dasher") + body(EYE, GUT, SKIN) + common(1000, 2500) +
            grazing_vision() + strong_grass_pull() + wander() + quick_legs() + keeps_growing() +
            spores_when_rich() + friendly())


def hermit():
    """0: a loner. Skin all round to hear, it walks away from every sound and fights what it meets."""
    return (name("hermit") + body(SKIN, EYE, GUT, GUT, SKIN) + common(1000, 3000) +
            grazing_vision() + flees_sound() + keeps_growing() + spores_when_rich() + unfriendly() + wander())


ORGANISMS = [
    # (file number, name, builder)
    (1, "grazer", grazer),
    (2, "longgut", longgut),
    (3, "spiker", spiker),
    (4, "chirper", chirper),
    (5, "pusher", pusher),
    (6, "mater", mater),
    (7, "thornbush", thornbush),
    (8, "eel", eel),
    (9, "dasher", dasher),
    (0, "hermit", hermit),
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

/*
 * Turns a decoder state, given as a mode and a sub-mode, into the headings, hint and ten button
 * labels that the designer shows for it. The label arrays come first, then a table whose rows pair
 * a state with its texts and point at one of those arrays, so states that ask for the same kind of
 * digit share an array. LabTextsFor searches that table and falls back on generic texts when no
 * row matches. The data is constant and nothing is remembered between calls, so they may come in
 * any order, and the label pointers handed out stay valid for the whole run. The texts only
 * describe what a digit means: changing one does not change how a genome is read, so wording and
 * decoder have to be kept in step by hand.
 */
#include "lab/labtexts.h"

namespace {

// One row of the lookup table, with mode and sub together as its key. The members are plain
// pointers and bytes so that the whole table can be a compile-time constant, ready before any
// global constructor runs. Rows are filled by position, so a new member in the middle would shift
// the values of the existing rows.
struct TStateTexts {
  unsigned char mode;
  // 0 stands for the start of a gene, before a subtype is chosen. Other values are positions
  // inside the gene and need not equal the digit pressed: "restore tendency" is button 0 of the
  // neuron genes, but its row has sub 10, since 0 is already taken.
  unsigned char sub;
  // The three texts must not be null, because LabTextsFor builds a std::string from each of them.
  // An absent text is written as "".
  const char* geneType;
  const char* subtype;
  const char* hint;
  // Points at one of the arrays below and does not own it. A null here would reach the caller as
  // "keep the labels the buttons have", so a row that wants plain digits has to name DIGIT_LABELS.
  const TLabels* labels;
};

// Used wherever the digit is part of a number, for positions that have no row, and by
// DigitLabels(). The index into any of these arrays is the digit itself, so the order of the
// entries is their meaning. An eleventh entry would not compile, but a missing one would compile
// and leave a null pointer at the end.
constexpr TLabels DIGIT_LABELS = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// For the rest of a skeletal gene once its segment is chosen (state 1/1): digits 0-8 add nothing
// there and 9 closes the gene.
constexpr TLabels JUNK_LABELS = {"0: junk", "1: junk", "2: junk", "3: junk", "4: junk",
                                 "5: junk", "6: junk", "7: junk", "8: junk", "9< end gene"};
// The five joint types repeat after five digits, so a digit means the same as its remainder by 5:
// 7 is "very stiff", just as 2 is. The 9 is therefore a value here and does not end the gene.
constexpr TLabels SKELETON_LABELS = {"0< mobile", "1< slightly stiff", "2< very stiff", "3< frozen", "4< rubbery",
                                     "5< mobile", "6< slightly stiff", "7< very stiff", "8< frozen", "9< rubbery"};
// Digit 0 starts the name, so the letters are shifted by one: digit n is the nth letter, and 3
// gives c. The next two arrays begin with a letter at 0 and have no such shift.
constexpr TLabels LETTERS_A_I_LABELS = {"0< start name", "1< a", "2< b", "3< c", "4< d",
                                        "5< e",          "6< f", "7< g", "8< h", "9< i"};
constexpr TLabels LETTERS_J_S_LABELS = {"0< j", "1< k", "2< l", "3< m", "4< n", "5< o", "6< p", "7< q", "8< r", "9< s"};
// Seven letters fill 0-6, which leaves 7 and 8 for the space and the hyphen. The 9 ends the name,
// as opposed to "end gene" one level up.
constexpr TLabels LETTERS_T_Z_LABELS = {"0< t", "1< u", "2< v",     "3< w",      "4< x",
                                        "5< y", "6< z", "7< space", "8< hyphen", "9< end name"};
// Shared by the axon rows of both neuron gene types (2/19 and 7/19) and by the multi-connect axon
// type (5/6), so a change of wording shows in all three places.
constexpr TLabels AXON_TYPE_LABELS = {"0< reserved",
                                      "1< direct excitatory",
                                      "2< modulating excitatory",
                                      "3< direct inhibitory",
                                      "4< modulating inhibitory",
                                      "5< effect",
                                      "6< threshold",
                                      "7< drift",
                                      "8< flux",
                                      "9< restore tendency"};
// Not interchangeable with the axon types. Digits 1-4 agree, but 5-8 repeat 1-4 here, while on an
// axon they name other targets: 6 is "modulating excitatory" on a dendrite and "threshold" on an
// axon.
constexpr TLabels DENDRITE_TYPE_LABELS = {"0< reserved",
                                          "1< direct excitatory",
                                          "2< modulating excitatory",
                                          "3< direct inhibitory",
                                          "4< modulating inhibitory",
                                          "5< direct excitatory",
                                          "6< modulating excitatory",
                                          "7< direct inhibitory",
                                          "8< modulating inhibitory",
                                          "9< reserved"};
// Digits 0-3 copy from the current neuron to a neighbour, and 4-7 copy back in the same order of
// directions, so d and d+4 are opposites: 1 copies to the neuron below, 5 from it.
constexpr TLabels NEIGHBOUR_LABELS = {"0< current to right",  "1< current to down",  "2< current to left",
                                      "3< current to up",     "4< right to current", "5< down to current",
                                      "6< left to current",   "7< up to current",    "8< current to generic",
                                      "9< generic to current"};
// Both 0 and 9 choose all the segments, so 9 does not end the gene at this position.
constexpr TLabels SEGMENT_LABELS = {
    "0< all", "1< first", "2< second", "3< third", "4< fourth", "5< upper (1st and 2nd)", "6< lower (3rd and 4th)",
    "7< odd", "8< even",  "9< all"};
// The first three rules take three digits each (0-2, 3-5, 6-8) and "equivalent" has only 9, so a
// random digit picks it less often. The rule also settles how the number of state 5/4 is meant: as
// a distance for forwards and backwards, as a neuron for "specific".
constexpr TLabels RULE_LABELS = {
    "0< forwards",  "1< forwards",        "2< forwards",        "3< backwards",       "4< backwards",
    "5< backwards", "6< specific neuron", "7< specific neuron", "8< specific neuron", "9< equivalent neuron"};
// These labels hold only while the genome really stands between genes. If its text already ends on
// a start marker, growth reads 1-8 as a gene type, and GuideWarning in lablisting.cpp tells the
// user so.
constexpr TLabels BETWEEN_GENES_LABELS = {"0: junk", "1: junk (reserved)", "2: junk", "3: junk (reserved)",
                                          "4: junk", "5: junk (reserved)", "6: junk", "7: junk (reserved)",
                                          "8: junk", "9> start new gene"};
// Digits 1-8 are also the mode numbers of the start-of-gene rows in STATE_TEXTS: 5 leads to the
// texts of row 5/0. A further 9 leaves the reader at the start of the gene, so repeated start
// markers do not open several genes.
constexpr TLabels GENE_START_LABELS = {
    "0< reserved",      "1> skeletal",     "2> visual neurons",  "3> metabolism", "4> change current neuron",
    "5> multi-connect", "6> alphabetical", "7> general neurons", "8> neurocopy",  "9: remain at start of gene"};
// Digit 0 asks for one more digit, the skeleton type (row 1/2). Digits 1-8 settle the segment or
// bend at once, and what follows up to the closing 9 is the junk of row 1/1.
constexpr TLabels SKELETAL_LABELS = {"0> skeletal type", "1< skin",   "2< eye",        "3< digestive", "4< spike",
                                     "5< signal",        "6< armour", "7< right turn", "8< left turn", "9< end gene"};
// Serves visual neurons (mode 2) and general neurons (mode 7) alike, although the numbers behind a
// button can differ in length: the neuron number has 2 digits for visual neurons and 3 for general
// ones. Keep the wording neutral between the two.
constexpr TLabels NEURON_SUBGENE_LABELS = {"0> restore tendency", "1> threshold",     "2> drift", "3> post-fire-change",
                                           "4> sensitivity",      "5> neuron number", "6> axon",  "7> flux",
                                           "8> dendrite",         "9< end gene"};
// Digits 1-8 equal the sub-mode of their rows. By the hints, 1 and 2 take three digits and count
// in tens, so 123 stands for 1230, while the frequencies and the incubation period are plain small
// numbers.
constexpr TLabels METABOLIC_LABELS = {"0: not in use",          "1> metab-division",
                                      "2> metab-child",         "3> substitution frequency",
                                      "4> insertion frequency", "5> deletion frequency",
                                      "6> crossover frequency", "7> jump frequency",
                                      "8> incubation period",   "9< end gene"};
// The steps add up, a segment being 25 neurons: 3, 4, 5 moves the current neuron on by 100 + 25 +
// 1 = 126. Digits 7 and 8 use the source and target that a neurocopy gene sets.
constexpr TLabels CURRENT_NEURON_LABELS = {
    "0:  - 4 segments",          "1:  - one segment", "2:  - 1",           "3:  + 4 segments",
    "4:  + one segment",         "5:  + 1",           "6: copy neighbour", "7: copy source to current",
    "8: copy current to target", "9< end gene"};
// Digits 1-7 set the parameters of the pattern and 8 applies it, so 8 belongs after them. "Range"
// asks for two numbers and so has two rows, 5/1 for the start and 5/12 for the end.
constexpr TLabels MULTI_CONNECT_LABELS = {"0: set recipient to current",
                                          "1> range (start-end)",
                                          "2> segments",
                                          "3> connection rule",
                                          "4> recipient/interval",
                                          "5> axon number",
                                          "6> axon type",
                                          "7> effect",
                                          "8: apply pattern",
                                          "9< end gene"};
// Picks the page of letters, whose row has a sub-mode one higher than the digit: 0 leads to 6/1, 1
// to 6/2, 2 to 6/3. The letter m is thus 1 followed by 3.
constexpr TLabels ALPHABETICAL_LABELS = {
    "0> start, a-i", "1> j-s",     "2> t-z,space,hypen,end", "3: ...", "4: ...", "5: ...", "6: ...", "7: ...",
    "8: ...",        "9< end gene"};
// The three switches begin ON in each neurocopy gene, so a first press turns one off and a second
// turns it on again. Copying in segments repeats the copy 25 neurons further on while both ends
// stay in range: with source 10, target 110 and range 0-149 it copies 10 to 110 and 35 to 135,
// then stops, as 160 lies outside.
constexpr TLabels NEUROCOPY_LABELS = {
    "0: toggle soma-copying",  "1: toggle ax/dend copying", "2: toggle literal copying", "3> set source neuron",
    "4> set target neuron",    "5> set range (start-end)",  "6: copy to target NOW",     "7: copy to range NOW",
    "8: copy in segments NOW", "9< end gene (+ copy NOW)"};

// The drift hint serves both neuron gene types.
constexpr const char* DRIFT_HINT =
    "Enter a single digit number (n) that will determine, for the current neuron, the spontaneous drift in excitation "
    "that will occur each moment (calculated according to the equation: drift = 2n-9).";

// No state occurs twice, so the order of the rows is free; with a duplicate, the earlier row would
// win unnoticed. Gaps in the sub-modes are the later digits of a number: the axon recipient starts
// at 20 and has three digits, and the next row is 23. Such positions need no row. The drift
// formula 2n-9 in the hints runs from -9 to 9 in steps of 2 and is never 0.
constexpr TStateTexts STATE_TEXTS[] = {
    {0, 0, "Gene Type: between genes", "", "Choose 9 to start a new gene", &BETWEEN_GENES_LABELS},
    {9, 0, "Gene Type: ", "", "Choose a category from 1-8", &GENE_START_LABELS},
    {1, 0, "Gene Type: skeletal", "", "Choose a body segment (1-6) or a bend (7,8)", &SKELETAL_LABELS},
    {2, 0, "Gene Type: visual neurons", "",
     "Choose a gene subtype. By specifying the connections and characteristics of generic visual neurons, several "
     "neurons at once can be designed.",
     &NEURON_SUBGENE_LABELS},
    {3, 0, "Gene Type: metabolic", "", "Choose one of the gene subtypes 1-8", &METABOLIC_LABELS},
    {4, 0, "Gene Type: current neuron", "",
     "Alter the current neuron number by one of the methods shown, copy the source neuron (set in 'neurocopy') to the "
     "current neuron or copy the current neuron to the target (set in 'neurocopy'). The copying process, by default, "
     "is complete. Partial copying can be achieved in 'neurocopy'. Note, a segment equals 25 neurons.",
     &CURRENT_NEURON_LABELS},
    {5, 0, "Gene Type: multi-connect", "", "Choose a gene subtype from 1-8.", &MULTI_CONNECT_LABELS},
    {6, 0, "Gene Type: Alphabetical", "", "Name the new species", &ALPHABETICAL_LABELS},
    {7, 0, "Gene Type: general neurons", "",
     "Choose 5 to set an individual neuron as the current neuron; choose other subtypes to specify the features of the "
     "current neuron",
     &NEURON_SUBGENE_LABELS},
    {8, 0, "Gene Type: neurocopy", "",
     "Copy features from one neuron to others. Soma-copying, axons/dendrites copying and literal copying all default "
     "to ON at the start of each neurocopy gene, then toggle. 'Copy-to-range' copies the source to all neurons in the "
     "range. 'Copy-in-segments' copies source to target (if they are within range) then copies all (source + n x 25) "
     "to (target + n x 25) for all positive n as long as both values are in range.",
     &NEUROCOPY_LABELS},
    {1, 1, "Gene Type: skeletal", "", "Choose 9 to end gene", &JUNK_LABELS},
    {1, 2, "GeneType: skeletal", "", "Choose a type of skeleton to determine how joints behave", &SKELETON_LABELS},
    {6, 1, "Gene Type: alphabetical", "", "", &LETTERS_A_I_LABELS},
    {6, 2, "Gene Type: alphabetical", "", "", &LETTERS_J_S_LABELS},
    {6, 3, "Gene Type: alphabetical", "", "", &LETTERS_T_Z_LABELS},
    {3, 1, "Gene Type: metabolic", "metab-division", "Enter a 3 digit value for metab-div; it will be multiplied by 10",
     &DIGIT_LABELS},
    {3, 2, "Gene Type: metabolic", "metab-child", "Enter a 3 digit value for metab-child; it will be multiplied by 10.",
     &DIGIT_LABELS},
    {3, 3, "Gene Type: metabolic", "substitution frequency",
     "Enter a 2 digit value for the frequency of substitution mutations.", &DIGIT_LABELS},
    {3, 4, "Gene Type: metabolic", "insertion frequency",
     "Enter a 2 digit value for the frequency of insertion mutations.", &DIGIT_LABELS},
    {3, 5, "Gene Type: metabolic", "deletion frequency",
     "Enter a 2 digit value for the frequency of deletion mutations.", &DIGIT_LABELS},
    {3, 6, "Gene Type: metabolic", "crossover frequency",
     "Enter a 2 digit value for the frequency of maternal-paternal genetic crossover.", &DIGIT_LABELS},
    {3, 7, "Gene Type: metabolic", "jump frequency", "", &DIGIT_LABELS},
    {3, 8, "Gene Type: metabolic", "incubation period",
     "Enter a 2 digit value for the incubation period for new spores", &DIGIT_LABELS},
    {2, 1, "Gene Type: visual neurons", "threshold", "Enter a 2 digit value for the current neuron's firing threshold.",
     &DIGIT_LABELS},
    {2, 2, "Gene Type: visual neurons", "drift", DRIFT_HINT, &DIGIT_LABELS},
    {2, 3, "Gene Type: visual neurons", "post-fire change",
     "Enter a 2 digit value that will determine how much the current neuron's excitation will fall after firing (range "
     "00-99).",
     &DIGIT_LABELS},
    {2, 4, "Gene Type: visual neurons", "sensitivity", "Enter a 2 digit number for the current neuron's sensitivity.",
     &DIGIT_LABELS},
    {2, 5, "Gene Type: visual neurons", "neuron number", "Specify the current visual neuron number (2 digits).",
     &DIGIT_LABELS},
    {2, 6, "Gene Type: visual neurons", "axon number",
     "The full specification of an axon takes 7 digits. First, enter a single digit that will specify which axon of "
     "the current neuron you wish to describe. WARNING: If you choose axon zero then this will be looped back onto the "
     "source neuron regardless of the recipient you specify.",
     &DIGIT_LABELS},
    {2, 7, "Gene Type: visual neurons", "flux",
     "Enter a 2 digit number that will determine the flux of the current neuron.", &DIGIT_LABELS},
    {2, 8, "Gene Type: visual neurons", "dendrite number",
     "The full specification of a dendrite takes 7 digits. First, enter a single digit that will specify which "
     "dendrite of the current neuron you wish to describe. WARNING: If you choose dendrite zero then it will monitor "
     "its own neuron regardless of what number you assign to the 'monitored' parameter.",
     &DIGIT_LABELS},
    {2, 10, "Gene Type: visual neurons", "restore tendency",
     "Enter a 2 digit number that will determine the rate at which the sensitivity of the current neuron will return "
     "to baseline.",
     &DIGIT_LABELS},
    {2, 19, "Gene Type: visual neurons", "axon type", "Enter the axon type...", &AXON_TYPE_LABELS},
    {2, 20, "Gene Type: visual neurons", "axon recipient",
     "Enter a 3 digit number that will determine the neuron to which this axon will be connected.", &DIGIT_LABELS},
    {2, 23, "Gene Type: visual neurons", "axon effect",
     "Enter a 2 digit number that will determine the effect of this axon on the recipient neuron.", &DIGIT_LABELS},
    {2, 26, "Gene Type: visual neurons", "dendrite type", "Enter the dendrite type...", &DENDRITE_TYPE_LABELS},
    {2, 27, "Gene Type: visual neurons", "dendrite monitored",
     "Enter a 3 digit number that will determine which neuron this dendrite will monitor.", &DIGIT_LABELS},
    {2, 30, "Gene Type: visual neurons", "dendrite response",
     "Enter a 2 digit number that will determine the responsiveness of the current neuron to the monitored neuron.",
     &DIGIT_LABELS},
    {7, 1, "Gene Type: general neurons", "threshold", "Enter a 2 digit value for the threshold.", &DIGIT_LABELS},
    {7, 2, "Gene Type: general neurons", "drift", DRIFT_HINT, &DIGIT_LABELS},
    {7, 3, "Gene Type: general neurons", "post-fire change", "Enter a 2 digit value for the post-fire-change.",
     &DIGIT_LABELS},
    {7, 4, "Gene Type: general neurons", "sensitivity", "Enter a 2 digit value for the sensitivity.", &DIGIT_LABELS},
    {7, 5, "Gene Type: general neurons", "neuron number",
     "Specify the current neuron by entering a 3-digit number, to which subsequent neural genes will apply.",
     &DIGIT_LABELS},
    {7, 6, "Gene Type: general neurons", "axon number",
     "The full specification of an axon takes 7 digits. First, enter a single digit that will specify which axon of "
     "the current neuron you wish to describe. WARNING: If you specify axon number zero, it will loop back on to the "
     "current neuron regardless of the recipient you specify.",
     &DIGIT_LABELS},
    {7, 7, "Gene Type: general neurons", "flux", "Enter a 2 digit value for flux.", &DIGIT_LABELS},
    {7, 8, "Gene Type: general neurons", "dendrite number",
     "The full specification of a dendrite takes 7 digits. First, enter a single digit that will specify which "
     "dendrite of the current neuron you wish to describe. WARNING: If you choose dendrite number zero, it will "
     "monitor its own source neuron regardless of the value assigned to the 'monitored' parameter.",
     &DIGIT_LABELS},
    {7, 10, "Gene Type: general neurons", "restore tendency",
     "Enter a 2 digit value that will determine the rate at which the sensitivity of the current neuron will return to "
     "baseline.",
     &DIGIT_LABELS},
    {7, 19, "Gene Type: general neurons", "axon type", "Enter the axon type...", &AXON_TYPE_LABELS},
    {7, 20, "Gene Type: general neurons", "axon recipient",
     "Enter a 3 digit number that will determine the axon recipient.", &DIGIT_LABELS},
    {7, 23, "Gene Type: general neurons", "axon effect", "Enter a 2 digit value for the axon effect.", &DIGIT_LABELS},
    {7, 26, "Gene Type: general neurons", "dendrite type", "Enter the dendrite type...", &DENDRITE_TYPE_LABELS},
    {7, 27, "Gene Type: general neurons", "dendrite monitored",
     "Enter a 3 digit number that will determine which neuron this dendrite will be monitoring.", &DIGIT_LABELS},
    {7, 30, "Gene Type: general neurons", "dendrite response",
     "Enter a 2 digit number that will determine the responsivenessof the current neuron to the monitored neuron",
     &DIGIT_LABELS},
    {4, 6, "Gene Type: current", "copy neighbour",
     "Choose a copying method involving the current neuron and one of its neighbours.", &NEIGHBOUR_LABELS},
    {5, 1, "Gene Type: multi-connect", "start",
     "Enter a 3 digit number to specify the first neuron to be affected by the multi-connection pattern.",
     &DIGIT_LABELS},
    {5, 12, "Gene Type: multi-connect", "end",
     "Enter a 3 digit number to specify the last neuron to be affected by the multi-connection pattern.",
     &DIGIT_LABELS},
    {5, 2, "Gene Type: multi-connect", "segments", "Choose the segments to be effected by the connection pattern.",
     &SEGMENT_LABELS},
    {5, 3, "Gene Type: multi-connect", "rule",
     "For each neuron in the chosen range, an axon will be directed to a 'recipient' neuron. If the connection rule is "
     "'forwards' or 'backwards', each connection will be a specified distance forwards or backwards from the axon's "
     "source; if the connect rule is 'specific', all axons will be directed to the same recipient; if the connection "
     "rule is 'equivalent', the relationship between start and recipient will be maintained for all axons in the range",
     &RULE_LABELS},
    {5, 4, "Gene Type: multi-connect", "recipient/interval",
     "Enter a 3 digit number to specify the specific recipient neuron or, if the connect rule is forwards or "
     "backwards, the connection interval.",
     &DIGIT_LABELS},
    {5, 5, "Gene Type: multi-connect", "axon number", "Enter the axon number to be used for making the connections.",
     &DIGIT_LABELS},
    {5, 6, "Gene Type: multi-connect", "axon type", "Enter the axon type to be used for making the connections.",
     &AXON_TYPE_LABELS},
    {5, 7, "Gene Type: multi-connect", "effect",
     "Enter a 2 digit number to specify the strength of the axonal connections.", &DIGIT_LABELS},
    {8, 3, "Gene Type: neurocopy", "source",
     "Enter a 3 digit number to specify which neuron you want copied (the 'source' neuron).", &DIGIT_LABELS},
    {8, 4, "Gene Type: neurocopy", "target",
     "Enter a 3 digit number to specify the neuron you want modified (the 'target' neuron).", &DIGIT_LABELS},
    {8, 5, "Gene Type: neurocopy", "start", "Enter a 3 digit number to specify the first neuron in the range.",
     &DIGIT_LABELS},
    {8, 16, "Gene Type: neurocopy", "end", "Enter a 3 digit number to specify the last neuron in the range.",
     &DIGIT_LABELS},
};

}  // namespace

// The same array that LabTextsFor points at for numeric positions, returned by reference and valid
// for the whole run.
const TLabels& DigitLabels() { return DIGIT_LABELS; }

// Accepts any pair of values: a state without a row gets one of the two fallbacks at the end, so
// the caller has no error to handle.
TLabTexts LabTextsFor(unsigned char mode, unsigned char sub) {
  for (const TStateTexts& s : STATE_TEXTS) {
    // Both parts of the key must match, since the same sub-mode means different things in
    // different genes: 4 is "sensitivity" in 7/4 and "target" in 8/4. The texts are copied into
    // the result, while the labels are passed on as a pointer to the shared array.
    if (s.mode == mode && s.sub == sub) return {s.geneType, s.subtype, s.hint, s.labels};
  }
  // A start-of-gene state no gene type has keeps its labels; a position inside a gene that
  // has no guidance of its own shows the plain digits.
  if (sub == 0) return {"", "", "Unrecognised gene mode", nullptr};
  // For example 7/21, the second digit of an axon recipient, ends up here: the headings and hint
  // come back empty and the buttons show bare digits, so that labels of an earlier choice do not
  // linger over a number.
  return {"", "", "", &DIGIT_LABELS};
}

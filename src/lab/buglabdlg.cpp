#include "lab/buglabdlg.h"

#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "files/extworld.h"
#include "lab/bodylayout.h"
#include "lab/bodyview.h"
#include "lab/lablisting.h"
#include "lab/labtexts.h"
#include "lab/labtrial.h"

namespace {

constexpr int HINT_WIDTH = 380;
constexpr int LISTING_WIDTH = 420;
constexpr int LISTING_LINES = 14;
constexpr int GENOME_BOX_CHARACTERS = 200;
constexpr int TRIAL_LINES = 13;
constexpr std::size_t TRIAL_COLUMNS = 34;
/// The body text's lines, so that a long body leaves "Try" its room.
constexpr std::size_t BODY_COLUMNS = 26;
constexpr std::size_t WARNING_COLUMNS = 60;
/// The longest guide warning, wrapped to WARNING_COLUMNS, takes this many lines.
constexpr int WARNING_LINES = 4;
/// Sub-modes run below this.
constexpr int SUB_MODES = 32;

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

/// `text` broken into lines of at most `columns` characters at blanks, and within a word longer
/// than a line (a body text has no blanks). The side panel's labels take their lines from here
/// rather than wrapping themselves: a label that wraps asks for its height only once it has a
/// width, and the dialog would not grow for it.
std::string Wrapped(const std::string& text, std::size_t columns) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    while (line.size() + word.size() > columns) {
      const std::size_t room = columns - line.size();
      out += line + word.substr(0, room) + "\n";
      line.clear();
      word.erase(0, room);
    }
    line += word;
    start = end + 1;
  }
  return out + line;
}

/// The width kept for Try's lines of TRIAL_COLUMNS characters.
int ReservedTrialWidth(const QLabel& trial) {
  return trial.fontMetrics().horizontalAdvance(QString(TRIAL_COLUMNS, '0'));
}

/// How an inserted spore may differ from what the trial grows.
std::string CopyNote(int mutationRate, const TDecoder& end) {
  std::string note = "Inserted spores are copies made at the world's mutation rate (" + std::to_string(mutationRate) +
                     " per thousand a digit), each with one random digit more at its end.";
  if (end.GeneMode != 0 && end.GeneMode != GENE_START)
    note += " This genome ends inside a gene, which reads that digit too.";
  return note;
}

/// Arrow keys among the digit buttons only move the focus. A radio group would click the
/// button they reach, and every click appends a digit; Space appends the focused one.
class TDigitArrows : public QObject {
 public:
  TDigitArrows(std::vector<QWidget*> digitButtons, QObject* parent)
      : QObject(parent), buttons(std::move(digitButtons)) {
    for (QWidget* b : buttons) b->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    if (step == 0 || key->modifiers() != Qt::NoModifier) return false;
    const auto at = std::find(buttons.begin(), buttons.end(), watched);
    if (at == buttons.end()) return false;
    const long next = (at - buttons.begin()) + step;
    if (next >= 0 && next < static_cast<long>(buttons.size()))
      buttons[static_cast<std::size_t>(next)]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  std::vector<QWidget*> buttons;
};

}  // namespace

/// The listing, kept scrolled to the gene in progress (or its end) as it is filled and resized.
class TGeneList : public QListWidget {
 public:
  void Follow(int row) {
    followed = row;
    // New items are laid out later: scroll once they are.
    QTimer::singleShot(0, this, [this] { ScrollToFollowed(); });
  }

 protected:
  // The viewport also shrinks when a scroll bar appears.
  bool viewportEvent(QEvent* event) override {
    const bool handled = QListWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize) ScrollToFollowed();
    return handled;
  }

 private:
  void ScrollToFollowed() {
    if (followed < 0 || followed >= count()) return;
    // Items laid out for an earlier size would put the row in the wrong place.
    executeDelayedItemsLayout();
    scrollToItem(item(followed), QAbstractItemView::PositionAtCenter);
  }
  int followed = -1;
};

TBugLabDlg::TBugLabDlg(TPlatform& platformRef, TWindowHandle parent, TExtWorld& worldRef, TGenome* bugLabGenome,
                       const TGenome* diskGenome, const TGenome* selectedGenome, TLabMemory& memory,
                       const std::string& baseDir)
    : TDialog(parent, "BUG LAB"), platform(platformRef), world(worldRef) {
  AddDigitButtons();
  AddTexts();
  AddButtons();
  AddSidePanel(BuildSidePanel(baseDir));
  AddShortcuts();
  // Texts that grow (a long hint, Try's lines, a warning) make the dialog larger, never overlap.
  Widget().layout()->setSizeConstraint(QLayout::SetMinimumSize);
  TLabPrompter& prompter = *this;
  lab = std::make_unique<TBugLab>(world, bugLabGenome, diskGenome, selectedGenome, prompter, memory);
}

TBugLabDlg::~TBugLabDlg() = default;

// --- building ---

void TBugLabDlg::AddDigitButtons() {
  std::vector<QWidget*> buttons;
  for (int d = 0; d < 10; ++d) {
    const int id = ID_LAB_FIRST_DIGIT + d;
    AddRadioButton(id, d == 9 ? "9: New Gene" : std::to_string(d) + ": Junk", &digitChecks[d]);
    // Every click appends a digit, the checked button's too.
    QObject::connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, &Widget(), [this, d] {
      lab->ClickDigit(d);
      ShowView();
      ShowDesign();
    });
    buttons.push_back(Control(id));
  }
  new TDigitArrows(std::move(buttons), &Widget());
}

void TBugLabDlg::AddTexts() {
  AddStatic(ID_LAB_GENE_TYPE, geneType, sizeof geneType);
  AddStatic(ID_LAB_SUBTYPE, subtype, sizeof subtype);
  AddStatic(ID_LAB_HINT, hint, sizeof hint);
  auto* hintLabel = static_cast<QLabel*>(Control(ID_LAB_HINT));
  hintLabel->setWordWrap(true);
  hintLabel->setFixedWidth(HINT_WIDTH);
  hintLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for the longest hint, so that the controls below stay put from state to state.
  int tallest = 0;
  for (int mode = 0; mode <= GENE_START; ++mode) {
    for (int sub = 0; sub < SUB_MODES; ++sub) {
      hintLabel->setText(ToQt(LabTextsFor(static_cast<unsigned char>(mode), static_cast<unsigned char>(sub)).hint));
      tallest = std::max(tallest, hintLabel->heightForWidth(HINT_WIDTH));
    }
  }
  hintLabel->setText(ToQt(LAB_OPENING_HINT));
  tallest = std::max(tallest, hintLabel->heightForWidth(HINT_WIDTH));
  hintLabel->setMinimumHeight(tallest);
  AddEdit(ID_LAB_GENOME, "", genomeText, sizeof genomeText, EDIT_READONLY);
  AddEdit(ID_LAB_GENE, "", geneText, sizeof geneText, EDIT_READONLY);
  // The boxes show digits, one cell each, so the tails line up as they grow.
  for (int id : {ID_LAB_GENOME, ID_LAB_GENE}) Control(id)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  static_cast<QLineEdit*>(Control(ID_LAB_GENOME))->setMaxLength(GENOME_BOX_CHARACTERS);
  AddCheckBox(ID_LAB_PAD, "Pad introns", &padFlag);
  QObject::connect(static_cast<QAbstractButton*>(Control(ID_LAB_PAD)), &QAbstractButton::toggled, &Widget(),
                   [this](bool on) { lab->padIntrons = on; });
}

void TBugLabDlg::AddButtons() {
  AddButton(IDOK, "Button");
  Control(IDOK)->setToolTip("Finish: keep the design as the Bug Lab genome, saved as bug_lab.gnm or in memory only");
  AddButton(ID_LAB_NEW, "New", [this] { Act(&TBugLab::CmNew); });
  AddButton(ID_LAB_BUG_LAB, "Bug Lab", [this] { Act(&TBugLab::CmBugLab); });
  AddButton(ID_LAB_DISK, "Disk", [this] { Act(&TBugLab::CmDisk); });
  AddButton(ID_LAB_SELECTED, "Selected", [this] { Act(&TBugLab::CmSelected); });
  AddButton(ID_LAB_RANDOM, "Random", [this] { Act(&TBugLab::CmRandom); });
  AddButton(ID_LAB_DEFAULTS, "Defaults", [this] { Act(&TBugLab::CmDefaults); });
  AddButton(ID_LAB_KEY, "Key", [this] { lab->CmKey(); });
  AddButton(ID_LAB_HELP, "Help", [this] { lab->CmHelp(); });
}

QWidget* TBugLabDlg::BuildSidePanel(const std::string& baseDir) {
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(BuildGenesBox(), 3);
  auto* row = new QHBoxLayout;
  row->addWidget(BuildBodyBox(baseDir), 1);
  row->addWidget(BuildTryBox(), 1);
  column->addLayout(row, 2);
  return panel;
}

QWidget* TBugLabDlg::BuildGenesBox() {
  auto* genes = new QGroupBox("Genes");
  auto* column = new QVBoxLayout(genes);
  listing = new TGeneList;
  listing->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  listing->setMinimumWidth(LISTING_WIDTH);
  listing->setMinimumHeight(listing->fontMetrics().lineSpacing() * LISTING_LINES);
  listing->setSelectionMode(QAbstractItemView::NoSelection);
  // A scroll bar that came and went with long genes would move the rows under the reader.
  listing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  guideWarning = new QLabel;
  guideWarning->setStyleSheet("color: #a00000");
  guideWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Its room is kept while it is empty: the dialog does not change size as it comes and goes.
  guideWarning->setMinimumHeight(guideWarning->fontMetrics().lineSpacing() * WARNING_LINES);
  undoButton = new QPushButton("&Undo");
  undoButton->setAutoDefault(false);
  undoButton->setToolTip("Take back the last digit, gene or start (Ctrl+Z)");
  QObject::connect(undoButton, &QPushButton::clicked, &Widget(), [this] { Undo(); });
  auto* row = new QHBoxLayout;
  row->addWidget(guideWarning, 1);
  row->addWidget(undoButton, 0, Qt::AlignRight | Qt::AlignTop);
  column->addWidget(listing, 1);
  column->addLayout(row);
  return genes;
}

QWidget* TBugLabDlg::BuildBodyBox(const std::string& baseDir) {
  auto* body = new QGroupBox("Body");
  auto* column = new QVBoxLayout(body);
  bodyText = new QLabel;
  bodyText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  bodyText->setMinimumWidth(bodyText->fontMetrics().horizontalAdvance(QString(BODY_COLUMNS, '0')));
  bodyView = new TBodyView(baseDir, body);
  column->addWidget(bodyText);
  column->addWidget(bodyView, 1);
  return body;
}

QWidget* TBugLabDlg::BuildTryBox() {
  tryBox = new QGroupBox("&Try");
  tryBox->setCheckable(true);
  tryBox->setChecked(false);
  tryBox->setToolTip("Grow the Bug Lab genome as an inserted spore would hatch");
  auto* column = new QVBoxLayout(tryBox);
  trialText = new QLabel;
  trialText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for the lines "Try" shows, so that ticking it seldom resizes the dialog.
  trialText->setMinimumHeight(trialText->fontMetrics().lineSpacing() * TRIAL_LINES);
  // Its lines' width is kept from the start, so that ticking "Try" does not widen the dialog.
  trialText->setMinimumWidth(ReservedTrialWidth(*trialText));
  column->addWidget(trialText, 1);
  QObject::connect(tryBox, &QGroupBox::toggled, &Widget(), [this] { ShowTrial(); });
  return tryBox;
}

void TBugLabDlg::AddShortcuts() {
  auto* undo = new QShortcut(QKeySequence::Undo, &Widget());
  QObject::connect(undo, &QShortcut::activated, &Widget(), [this] { Undo(); });
  // Typing a digit presses its button.
  for (int d = 0; d < 10; ++d) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_0 + d), &Widget());
    QObject::connect(key, &QShortcut::activated, &Widget(), [this, d] { Click(ID_LAB_FIRST_DIGIT + d); });
  }
}

// --- running ---

void TBugLabDlg::SetupWindow() {
  ShowView();
  ShowDesign();
}

void TBugLabDlg::CmOK() {
  const int answer = lab->CmFinish();
  if (answer == IDYES || answer == IDNO) EndDialog(answer);
}

void TBugLabDlg::Act(void (TBugLab::*step)()) {
  ((*lab).*step)();
  ShowView();
  ShowDesign();
}

void TBugLabDlg::Undo() {
  if (!lab->Undo()) {
    platform.MessageBeep();
    return;
  }
  ShowView();
  ShowDesign();
}

int TBugLabDlg::MessageBox(const std::string& text, const std::string& caption, int buttons) {
  // The question is about what the displays show now, such as the gene just completed. The
  // designer's own constructor may ask before there is anything to show.
  if (lab) {
    ShowView();
    ShowDesign();
  }
  return platform.MessageBox(&Widget(), text, caption, buttons);
}

void TBugLabDlg::MessageBeep() { platform.MessageBeep(); }

// --- showing ---

void TBugLabDlg::ShowView() {
  const TLabView& v = lab->View();
  SetCaption(v.caption);
  SetItemText(ID_LAB_GENE_TYPE, v.geneType);
  SetItemText(ID_LAB_SUBTYPE, v.subtype);
  SetItemText(ID_LAB_HINT, v.hint);
  for (int d = 0; d < 10; ++d) {
    SetItemText(ID_LAB_FIRST_DIGIT + d, v.labels[d]);
    SetCheck(ID_LAB_FIRST_DIGIT + d, d == v.checkedDigit);
  }
  SetItemText(ID_LAB_GENE, v.geneBox);
  SetItemText(ID_LAB_GENOME, v.genomeBox);
  undoButton->setEnabled(lab->CanUndo());
}

void TBugLabDlg::ShowDesign() {
  const TLabListing design = ListDesign(lab->Genome(), lab->GeneInProgress());
  listing->clear();
  for (const std::string& line : design.listing.lines) listing->addItem(ToQt(line));
  listing->addItem(ToQt(design.listing.Summary()));
  if (design.markedGene >= 0) {
    QListWidgetItem* item = listing->item(design.markedGene);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setBackground(QColor(255, 236, 170));
  }
  listing->Follow(design.markedGene >= 0 ? design.markedGene : listing->count() - 1);
  guideWarning->setText(ToQt(Wrapped(GuideWarning(design, lab->Decoder()), WARNING_COLUMNS)));
  bodyText->setText(ToQt(Wrapped("Body: " + design.listing.bodyText, BODY_COLUMNS)));
  bodyView->SetCells(LayOutBody(design.listing.body));
  ShowTrial();
}

void TBugLabDlg::ShowTrial() {
  if (!tryBox->isChecked()) {
    trialText->clear();
    return;
  }
  std::string text;
  // A body text's digits and brackets are wide: its line breaks as in the body's own panel.
  for (const std::string& line : TrialLines(TryGenome(lab->Genome(), world.useDefaults)))
    text += Wrapped(line, line.rfind("Body: ", 0) == 0 ? BODY_COLUMNS : TRIAL_COLUMNS) + "\n";
  text += Wrapped(CopyNote(world.GetMutationRate(), ReadToEnd(lab->Genome())), TRIAL_COLUMNS);
  trialText->setText(ToQt(text));
  // Lines beyond the room kept for them make the dialog larger rather than being cut off.
  trialText->setMinimumHeight(
      std::max(trialText->fontMetrics().lineSpacing() * TRIAL_LINES, trialText->sizeHint().height()));
  trialText->setMinimumWidth(std::max(ReservedTrialWidth(*trialText), trialText->sizeHint().width()));
}

std::vector<std::string> TBugLabDlg::ListingLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < listing->count(); ++i) lines.push_back(listing->item(i)->text().toStdString());
  return lines;
}

int TBugLabDlg::MarkedRow() const {
  for (int i = 0; i < listing->count(); ++i)
    if (listing->item(i)->font().bold()) return i;
  return -1;
}

std::string TBugLabDlg::BodyText() const { return bodyText->text().toStdString(); }

std::string TBugLabDlg::TrialText() const { return trialText->text().toStdString(); }

void TBugLabDlg::SetTry(bool on) { tryBox->setChecked(on); }

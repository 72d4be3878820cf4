/*
 * Lets the user pick a genome, a gene pool or a world file, and acts on the last two at once. The
 * text fields carry the state: a chooser starts from the name in its field and writes the new one
 * back, and the long operations show their progress in the same field. They therefore read the
 * name first and put a name back at the end. Opening a world first offers to save the running one,
 * then replaces it and tells the owner.
 */
#include "app/opendlg.h"

#include <QDialog>
#include <cstdlib>

#include "app/appconst.h"
#include "app/filegroup.h"
#include "app/filekinds.h"
#include "app/filemessages.h"
#include "files/extworld.h"

namespace {

constexpr const char* REPOPULATE_ERROR = "Error opening file. Check name,existence and contents of file";

}  // namespace

TOpenDlg::TOpenDlg(TPlatform& platformRef, TWindowHandle parent, TOpenOptionsBuffer* b, TExtWorld* w)
    : TDialog(parent, "Obtain genetic information from disk"), platform(platformRef), world(w) {
  AddFileGroup(*this, "Genome for inserting (*.gnm)", ID_GENOME_FILE, &b->genomeFile,
               {{ID_CHOOSE_GENOME, "Open...", [this] { CmChooseGenome(); }}});
  BeginGroup("Gene pool to repopulate from (*.gpl)");
  AddStatic(ID_GENE_POOL_FILE, &b->genePoolFile);
  BeginRow("");
  AddButton(ID_CHOOSE_GENE_POOL, "Open...", [this] { CmChooseGenePool(); });
  AddEdit(ID_START_POP, "Start Pop", b->startPopText, sizeof b->startPopText, EDIT_PLAIN);
  AddButton(ID_REPOPULATE, "Repop...", [this] { CmRepopulate(); });
  EndRow();
  EndGroup();
  AddFileGroup(*this, "World (*.wld)", ID_WORLD_FILE, &b->worldFile,
               {{ID_CHOOSE_WORLD, "Open...", [this] { CmChooseWorld(); }}});
  AddButton(IDOK, "OK");
  AddButton(IDCANCEL, "Cancel");
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
  Widget().setMinimumWidth(FILE_DIALOG_WIDTH);
}

// `path` goes in as the suggested name and comes back as the chosen one. On cancel or error the
// field keeps its old text.
void TOpenDlg::CmChooseGenome() {
  std::string path = GetItemText(ID_GENOME_FILE);
  const int result = platform.GetOpenFileName(&Widget(), GENOME_FILTER, GENOME_EXT, path, MAX_FILE_NAME);
  if (result == IDFILEERROR) platform.MessageBox(&Widget(), "Problem with filename data.", "", MB_OK);
  else if (result == IDOK) SetItemText(ID_GENOME_FILE, path);
}

void TOpenDlg::CmChooseGenePool() {
  std::string path = GetItemText(ID_GENE_POOL_FILE);
  if (platform.GetOpenFileName(&Widget(), GENE_POOL_FILTER, GENE_POOL_EXT, path, MAX_FILE_NAME) == IDOK)
    SetItemText(ID_GENE_POOL_FILE, path);
}

void TOpenDlg::CmRepopulate() {
  const std::string path = GetItemText(ID_GENE_POOL_FILE);
  // Only the first four characters count: "12345" asks for 1234. Text that is no number gives 0,
  // and the loop below is not entered.
  const int wanted = std::atoi(GetItemText(ID_START_POP).substr(0, 4).c_str());
  // The progress text overwrites the name, so `path` had to be read before this.
  ShowItemTextNow(ID_GENE_POOL_FILE, "Repopulating...");
  platform.SetCursor(nullptr, IDC_WAIT);
  for (int total = 0; total < wanted;) {
    // Each pass asks only for what is left: with 100 wanted and 60 placed, the next pass asks for
    // 40.
    const int placed = world->Repopulate(path, wanted - total);
    if (placed > 0) {
      total += placed;
      // Stays set when a later pass fails, since the spores already placed remain in the world.
      repopulated = true;
    }
    // A pass that places nothing would place nothing again: a bad file, or one without genomes.
    if (placed <= 0 || world->lastFileFailure.Failed()) {
      platform.SetCursor(nullptr, IDC_ARROW);
      platform.MessageBox(&Widget(), ReadFailureText(world->lastFileFailure, REPOPULATE_ERROR), path, MB_OK);
      break;
    }
  }
  platform.SetCursor(nullptr, IDC_ARROW);
  SetItemText(ID_GENE_POOL_FILE, path);
}

void TOpenDlg::CmChooseWorld() {
  // The question comes before the file chooser, so a world may be saved even if the user then
  // cancels the chooser.
  if (!OfferToSaveTheWorld()) return;
  std::string path = GetItemText(ID_WORLD_FILE);
  if (platform.GetOpenFileName(&Widget(), WORLD_FILTER, WORLD_EXT, path, MAX_FILE_NAME) != IDOK) return;
  OpenWorld(path);
}

bool TOpenDlg::OfferToSaveTheWorld() {
  const std::string current = GetItemText(ID_WORLD_FILE);
  const int answer = platform.MessageBox(&Widget(), "Save this world before closing it?", current, MB_YESNOCANCEL);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES && world->WorldToDisk(current) != 1) {
    // The user wanted this world kept: it is not closed while it is not on disk.
    platform.MessageBox(&Widget(), SaveFailureText(world->lastFileFailure), current, MB_OK);
    return false;
  }
  return true;
}

void TOpenDlg::OpenWorld(const std::string& path) {
  // Kept because the progress text replaces the name; after a failed load the field names the
  // running world again.
  const std::string previous = GetItemText(ID_WORLD_FILE);
  ShowItemTextNow(ID_WORLD_FILE, "Loading new world...");
  platform.SetCursor(nullptr, IDC_WAIT);
  const bool loaded = world->ReplaceWithWorldFile(path) == 1;
  platform.SetCursor(nullptr, IDC_ARROW);
  SetItemText(ID_WORLD_FILE, loaded ? path : previous);
  if (loaded) {
    // Both results are set before the callback, so that it can already read them.
    worldLoaded = true;
    loadedWorldFile = path;
    if (onWorldLoaded) onWorldLoaded();
    return;
  }
  platform.MessageBox(&Widget(),
                      ReadFailureText(world->lastFileFailure, "This world file could not be read.") +
                          " The running world is kept as it was.",
                      path, MB_OK);
}

void TOpenDlg::CmHelp() {
  platform.MessageBox(&Widget(),
                      "Choose a genome file (*.gnm) to create organisms based on a previously saved genome. "
                      "Specify a gene pool (*.gpl) and a population size, then press 'Repopulate' to add many "
                      "organisms at once.",
                      "HELP", MB_OK);
}

/*
 * Saves the selected genome, the gene pool or the whole world as soon as a button is pressed,
 * without waiting for OK. The file name lives in the text field: "Save As..." first puts the
 * chosen name there, and the writing code reads it back from the field. Results pass through one
 * report, which shows a box on failure and hands the outcome on to the caller.
 */
#include "app/savedlg.h"

#include <QDialog>

#include "app/appconst.h"
#include "app/filegroup.h"
#include "app/filekinds.h"
#include "app/filemessages.h"
#include "files/extworld.h"

// `selectedGenome` may be null, and both genome buttons then only explain how to select one. The
// pointer is kept, not a copy, so the genome must outlive the dialog.
TSaveDlg::TSaveDlg(TPlatform& platformRef, TWindowHandle parent, TSaveOptionsBuffer* b, TExtWorld* w,
                   const TGenome* selectedGenome)
    : TDialog(parent, "Save genetic information to disk"), platform(platformRef), world(w), selected(selectedGenome) {
  AddFileGroup(*this, "Selected genome (*.gnm)", ID_GENOME_FILE, &b->genomeFile,
               {{ID_SAVE_GENOME, "Save Now", [this] { CmSaveGenome(); }},
                {ID_SAVE_AS_GENOME, "Save As...", [this] { CmSaveAsGenome(); }}});
  AddFileGroup(*this, "Gene pool of all organisms (*.gpl)", ID_GENE_POOL_FILE, &b->genePoolFile,
               {{ID_SAVE_GENE_POOL, "Save Now", [this] { CmSaveGenePool(); }},
                {ID_SAVE_AS_GENE_POOL, "Save As...", [this] { CmSaveAsGenePool(); }}});
  AddFileGroup(*this, "World (*.wld)", ID_WORLD_FILE, &b->worldFile,
               {{ID_SAVE_WORLD, "Save Now", [this] { CmSaveWorld(); }},
                {ID_SAVE_AS_WORLD, "Save As...", [this] { CmSaveAsWorld(); }}});
  AddEdit(105, "Auto Save Frequency    (bio-moments)", b->autoSaveText, sizeof b->autoSaveText, EDIT_PLAIN);
  AddButton(IDOK, "OK");
  AddButton(IDCANCEL, "Cancel");
  AddButton(ID_HELP, "Help", [this] { CmHelp(); });
  Widget().setMinimumWidth(FILE_DIALOG_WIDTH);
}

void TSaveDlg::CmSaveGenome() {
  if (!selected) {
    platform.MessageBox(&Widget(),
                        "This button saves the currently selected genome under the filename shown. No genome has "
                        "been selected so far. To select a genome, use the right mouse button to click on an "
                        "organism in the close-up window.",
                        "SAVE GENOME", MB_OK);
    return;
  }
  WriteGenome();
}

void TSaveDlg::CmSaveAsGenome() {
  // Tested before the file chooser opens, so the user is not asked for a name that nothing could
  // be saved under.
  if (!selected) {
    platform.MessageBox(&Widget(),
                        "This button saves the currently selected genome under a new filename. No genome has been "
                        "selected so far. To select a genome, use the right mouse button to click on an organism "
                        "in the close-up window.",
                        "SAVE AS... *.gnm", MB_OK);
    return;
  }
  if (ChooseName(ID_GENOME_FILE, GENOME_FILTER, GENOME_EXT)) WriteGenome();
}

// Needs a selected genome; both callers check for one. The name comes from the field, where
// ChooseName has already put a new one.
void TSaveDlg::WriteGenome() {
  const std::string path = GetItemText(ID_GENOME_FILE);
  Report(world->SaveToFile(selected, path) == 1, path);
}

void TSaveDlg::CmSaveGenePool() {
  SaveShowingProgress(ID_GENE_POOL_FILE, [this](const std::string& path) {
    // Between moments the world is never busy, so 0 only means a world without organisms.
    return world->SaveGenePool(path) >= 0;
  });
}

void TSaveDlg::CmSaveAsGenePool() {
  // Once the name is in the field, this is the same as "Save Now". A cancelled chooser saves
  // nothing.
  if (ChooseName(ID_GENE_POOL_FILE, GENE_POOL_FILTER, GENE_POOL_EXT)) CmSaveGenePool();
}

void TSaveDlg::CmSaveWorld() {
  // Only a world really written spares the question on closing.
  if (SaveShowingProgress(ID_WORLD_FILE, [this](const std::string& path) { return world->WorldToDisk(path) == 1; }))
    worldWritten = true;
}

void TSaveDlg::CmSaveAsWorld() {
  if (!ChooseName(ID_WORLD_FILE, WORLD_FILTER, WORLD_EXT)) return;
  const std::string path = GetItemText(ID_WORLD_FILE);
  Report(world->WorldToDisk(path) == 1, path);
}

void TSaveDlg::CmHelp() {
  platform.MessageBox(&Widget(),
                      "Save the current mouse-selected genome as a file of type '*.gnm'. This file can then be "
                      "edited using a utility such as 'notepad.exe'. The genomes of all organisms can be saved in "
                      "a single file of type '*.gpl'.",
                      "HELP", MB_OK);
}

// False means no name was chosen, and the field is unchanged; callers must then not save. On true
// the field holds the new name, but nothing is written yet.
bool TSaveDlg::ChooseName(int id, const char* filter, const char* ext) {
  std::string path = GetItemText(id);
  if (platform.GetSaveFileName(&Widget(), filter, ext, path, MAX_FILE_NAME) != IDOK) return false;
  SetItemText(id, path);
  return true;
}

bool TSaveDlg::SaveShowingProgress(int id, const std::function<bool(const std::string&)>& save) {
  // Read before the progress text replaces it: `save` gets this copy, and the field gets it back
  // whether or not the save worked.
  const std::string path = GetItemText(id);
  ShowItemTextNow(id, "Saving...");
  const bool saved = save(path);
  // The name is restored before Report, so it is back in the field while a failure box is open.
  SetItemText(id, path);
  return Report(saved, path);
}

bool TSaveDlg::Report(bool saved, const std::string& path) {
  // `lastFileFailure` belongs to the world, so this must run before another file operation on it.
  if (!saved) platform.MessageBox(&Widget(), SaveFailureText(world->lastFileFailure), path, MB_OK);
  return saved;
}

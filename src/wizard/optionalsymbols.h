#pragma once
// The pictures of the optional symbols dialog: bitmaps of the toolbox's symbol shapes and connector
// types, which the charting application writes into the desktop's temporary folder.
#include <string>

struct Program;

namespace wizard {

// Asks the wizard's chart for the bitmaps of connector types 1 to 16 and symbol types 1 to 32.
// The dialog need not be loaded: the names are kept for it.
void getbitmapnames(Program& p);
// Deletes the bitmaps this run fetched; a file that is gone already, or that lies outside the
// temporary folder, is left alone.
void KillTempFiles(Program& p);
bool FileExists(const std::string& filename);

} // namespace wizard

/*
 * Fetches connector and symbol bitmaps from the wizard's chart, remembers their file names and
 * later deletes the files. Each name goes into a list indexed by type, for drawing, and into a
 * list of what was fetched, which KillTempFiles works through and empties.
 */
#include "wizard/optionalsymbols.h"

#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "wizard/workings.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace wizard {

namespace {

// Made canonical so that insideFolder can compare paths directly. Without a desktop, or a folder
// from it, the system's temporary folder serves.
fs::path temporaryFolder(Program& p)
{
    const std::string folder = p.os.desktop ? p.os.desktop->tempFolder() : std::string();
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::temp_directory_path(ec) : fs::path(folder);
    const fs::path canonical = fs::weakly_canonical(base, ec);
    return ec ? base : canonical;
}

// Only files directly in the folder count, not those in subfolders; a path that cannot be resolved
// counts as outside.
bool insideFolder(const fs::path& file, const fs::path& folder)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(file, ec);
    return !ec && real.parent_path() == folder;
}

} // namespace

void getbitmapnames(Program& p)
{
    auto& w = workings(p);
    auto& chart = *p.startup.objdraywizard;
    for (int k = 1; k <= 16; ++k) {
        // Slot k holds type k, so slot 0 is not written here; at() throws if the list is too
        // short.
        w.connectorbitmapfiles.at(static_cast<size_t>(k)) = chart.Getconnectorbitmap(k).toText();
        w.bitmapfilesmade.push_back(w.connectorbitmapfiles.at(static_cast<size_t>(k)));
    }
    for (int k = 1; k <= 32; ++k) {
        w.symbolbitmapfiles.at(static_cast<size_t>(k)) = chart.getsymbolbitmap(k, 16).toText();
        w.bitmapfilesmade.push_back(w.symbolbitmapfiles.at(static_cast<size_t>(k)));
    }
    p.startup.tempfilesmade = true;
}

bool FileExists(const std::string& filename)
{
    std::error_code ec;
    return !filename.empty() && fs::is_regular_file(filename, ec);
}

void KillTempFiles(Program& p)
{
    auto& w = workings(p);
    const fs::path folder = temporaryFolder(p);
    for (const std::string& file : w.bitmapfilesmade) {
        if (!FileExists(file) || !insideFolder(file, folder)) continue;
        std::error_code ec;
        fs::remove(file, ec); // a file that cannot be deleted is left; the run ends all the same
    }
    w.bitmapfilesmade.clear();
    p.startup.tempfilesmade = false;
}

} // namespace wizard

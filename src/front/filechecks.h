#pragma once
// The files a command line names, looked at before anything starts: a file to read must be one, a
// file to write must have a folder that takes it and room beside it for what a save keeps there.
// Each check refuses (front::Usage) in the command's words.
#include <string>
#include <vector>

namespace front {

// A relative name is found in the working folder; one that was deleted (or moved away) under the
// shell finds nothing, and is said to be gone.
std::string absolute(const std::string& path);

// Names go to the program as JSON text, which holds UTF-8 only.
void expectUtf8Name(const std::string& path, const std::string& what);

// What the path names when that is no file a road can read or replace; empty for a file.
std::string notAFile(const std::string& path);

// An existing file (`what` names it in the refusal), as an absolute path.
std::string existingFile(const std::string& path, const std::string& what);

// The chart a road or `render` is given: a chart document, said to be none in the command's words
// before anything starts. Only its marks are read here; what a chart holds is the reader's.
std::string chartFile(const std::string& path);

// A Microsoft Project XML plan that exists.
std::string plan(const std::string& path);

// The folder a file is written in (through its links, where the file they point to is replaced)
// must exist and take files; a link that leads nowhere a file can be made is refused by name.
void expectWritableFolder(const std::string& path, const std::string& what);

// A file to be written: its folder must exist and take files.
std::string writable(const std::string& path, const std::string& what);

// What a save writes beside `path` (where its links end) must have a name the folder takes and a
// file or nothing under that name, or the save fails only after the work of the whole run: the
// backup, and for a chart its pages and their backup, are looked at before anything starts.
void expectRoomBeside(const std::string& path, const std::string& what, bool withPages);

// The files one run reads and the files it writes, as the writers will find them (through links),
// compared by identity (device and inode) before anything starts: a run that would write over a
// file it reads (a chart named through a link to its plan, a picture named as its chart) is refused
// in the command's words, whatever the names say.
class RoadFiles {
  public:
    // A file the run reads and never writes.
    void read(const std::string& path, const std::string& what);
    // A file the run writes (through its links): `path` as named, `what` as the message names it.
    void written(const std::string& path, const std::string& what);
    // A store the run reads and writes back, whatever its mode says (the settings store).
    void readAndWritten(const std::string& path, const std::string& what);
    // The chart at `chart` (`named` as the command line names it) as a save writes it, read first
    // when `alsoRead`, with what goes beside it: its backup, its line index and its pages with
    // their backup. Unless `maybe` (a save that a choice of the run's asks for), the chart and its
    // pages must be files the user may write.
    void savedChart(const std::string& chart, const std::string& named, bool alsoRead, bool maybe = false);
    // The line index kept beside the chart at `chart` (never written through a link).
    void lineIndexOf(const std::string& chart, const std::string& named);
    // A file replaced with its backup kept beside it (a deck).
    void writtenWithBackup(const std::string& path, const std::string& what);

    // Refuses the run when a file it writes is one it reads, or is a file of the user's that the
    // user may not write (as an editor refuses a read-only file, the superuser's run too).
    void expectNothingReadIsWritten() const;

  private:
    struct File {
        std::string path;
        std::string name; // "the plan p.xml"
        std::string goes; // "the pages of the chart c.dya go to c.pdf, which is"
        bool reads = false, writes = false;
        bool throughLinks = true;    // false: a name that is never written through a link (the index)
        int backupOf = -1;           // the file this one is the backup of (which it may be a name of)
        bool mustBeWritable = false; // a file of the user's that the run replaces
    };
    int add(File file);
    std::vector<File> files_;
};

} // namespace front

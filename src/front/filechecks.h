#pragma once
// The files a command line names, looked at before anything starts: a file to read must be one, a
// file to write must have a folder that takes it and room beside it for what a save keeps there.
// Each check refuses (front::Usage) in the command's words.
#include <string>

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

} // namespace front

#pragma once
// The heap of every process that does a road's work. A large plan or chart is touched page by page,
// and a fault per 4 KB page was a third of a build's time: the heap takes transparent huge pages
// where the system offers them on request, unless the caller chose for the heap already.

namespace front {

// Puts that choice into this process's environment, for a program started from it (the C library
// reads it when a process starts).
void chooseHugePages();
// Starts this command again with that choice when its own process was started without it: for a
// road the command does itself. Returns when the choice was made already, or when the command
// cannot be started again (it then works with the heap it has).
void workWithHugePages(char** argv);

} // namespace front

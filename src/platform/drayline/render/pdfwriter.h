#pragma once
// PDFs of a chart's pages, written by the program itself from their display lists. Pages are
// laid out and turned into their operators on several threads at once and written in order as
// they come; the fonts go in once, at the end, with the glyphs the pages drew. A failure (a
// page that cannot be laid out, a font that cannot be read, a write the disk refuses) throws
// common::AppError naming what failed; the file is a ReplacingFile, so a failed run leaves any
// earlier file as it was.
#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/replacingfile.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::drayline::render {

// The program named as the creator of what it writes.
inline constexpr const char* kProgramName = "ProjectRelayWizard";

// Pages 1..pages into one PDF at `path`; pageOf(n) lays out page n, on up to `threads` threads at
// once. The first `shared` items of page 1 are written once and shown on every page; the lists
// of the later pages start with their own `shared` items, which are not drawn again. `title`
// becomes the document's title in the PDF's information, the program its creator.
void paintPdf(int pages, const std::function<PageList(int)>& pageOf, const std::string& path,
              const std::string& title = {}, int threads = 1);
// The same into a file that the caller commits; every write of it is checked. `chart`, when
// given, is the digest of the chart file the pages are drawn from (documentDigest), kept in the
// PDF's information to tie the pages to their chart.
void paintPdf(int pages, const std::function<PageList(int)>& pageOf, ReplacingFile& file,
              const std::string& title = {}, int threads = 1, const std::string& chart = {});

// The digest of the chart the PDF at `path` was drawn from, as paintPdf keeps it; nothing when the
// file is none of ours, holds none (drawn alone, or by an older version) or cannot be read.
std::optional<std::string> chartOfPages(const std::string& path);

} // namespace platform::drayline::render

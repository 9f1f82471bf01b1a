#pragma once
// Joins PDFs that our painter wrote, one per range of pages, into one document: each part's
// objects are renumbered after those of the parts before, each part's page tree becomes a node
// under one new root, and one new catalog, information (the first part's title and creator)
// and cross-reference table close the file.
//
// It reads only what cairo writes (a plain cross-reference table, no object streams, a catalog
// that holds only its page tree). Anything else is refused with common::AppError naming the
// part and what was found, before the join writes a broken file; the output so far is then to
// be thrown away.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::drayline::render {

class PdfJoiner {
  public:
    // Bytes of the joined file go to `out` in order, as they are ready.
    explicit PdfJoiner(std::function<void(std::string_view)> out);

    // The pages of `part` follow those of the parts added before.
    void add(std::string_view part);
    // The root page tree, catalog, information and cross-reference table; throws when no part
    // was added.
    void finish();

    int pages() const { return pages_; }

  private:
    void write(std::string_view bytes);

    std::function<void(std::string_view)> out_;
    std::uint64_t written_ = 0;
    std::vector<std::uint64_t> offsets_; // by object number of the joined file; 0 when not yet written
    std::vector<int> pageTrees_;         // the parts' page tree roots, in the joined numbering
    std::string version_;                // "%PDF-1.x" of the first part
    std::string info_;                   // the first part's information dictionary
    int parts_ = 0;
    int pages_ = 0;
    bool finished_ = false;
};

// One PDF of the parts, in order, in memory (for callers that hold them all).
std::string joinPdfs(const std::vector<std::string>& parts);

} // namespace platform::drayline::render

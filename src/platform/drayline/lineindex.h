#pragma once
// The index a large chart keeps beside it ("<chart>.index"): where each of its lines starts and the
// sketch of each, so that one page is read without sketching every line of the file again.
//
// It is a copy of what the chart says and never stands above it. It names the chart's length and a
// hash of every byte of it, and is taken only for a chart that has both: a chart changed in any way
// (by this program, by hand, by a copy over it, with its time set back) makes it stale. A stale, missing
// or damaged index (its own hash, its size and the order of its offsets are checked), or one that another
// version of this program wrote, counts as none, and the road that wanted it sketches the chart and
// writes a new one. It is written whole under a temporary name and renamed in place, so a run that is
// stopped while writing it leaves the old index or none; a folder that cannot be written keeps none, and
// the chart is sketched each time. The chart itself is only read.
#include "platform/drayline/linesketch.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct XXH3_state_s;

namespace platform::drayline {

// A hash of a chart file's every byte, with its length.
struct ChartHash {
    std::uint64_t low = 0, high = 0;
    std::uint64_t size = 0;
    bool operator==(const ChartHash&) const = default;
    // The hash as a text: how a chart's digest is kept (documentDigest).
    std::string text() const;
};

// The hash of bytes given a block at a time, in their order.
class ChartHasher {
  public:
    ChartHasher();
    ~ChartHasher();
    ChartHasher(const ChartHasher&) = delete;
    ChartHasher& operator=(const ChartHasher&) = delete;
    void add(const char* bytes, size_t length);
    ChartHash hash() const;

  private:
    XXH3_state_s* state_;
    std::uint64_t size_ = 0;
};

// The hash of what `in` reads from where it stands to its end; nothing when it cannot be read.
std::optional<ChartHash> hashOfChart(std::istream& in);

struct LineIndex {
    ChartSketch sketch; // without symbols when `facts` stands for them
    std::optional<SymbolFacts> facts;
    std::vector<std::uint64_t> offsets; // where the text of each line starts in the chart file
    std::uint64_t linesEnd = 0;         // just after the "]" that ends the list of lines
};

// Where the index of the chart at `chart` is kept: beside the file its links lead to.
std::string lineIndexPath(const std::string& chart);
// Whether an index beside `chart` says it is that of a chart of `size` bytes (its header alone read):
// when none does, there is no index to hash the chart for.
bool lineIndexMayBeOf(const std::string& chart, std::uint64_t size);
// The index beside `chart` when it is there, whole, and of the chart whose hash is `hash`. Without
// `symbols` its sketch holds the lines alone and its facts what their symbols tell: a page that
// needs no more makes no sketch of every symbol of the chart.
std::optional<LineIndex> readLineIndex(const std::string& chart, const ChartHash& hash, bool symbols = true);
// Writes the index of the chart of hash `hash` beside it, in place of any other; false when it cannot
// be written (nothing is then changed). A link or anything else but a file under the index's name is
// never written through nor replaced.
bool writeLineIndex(const std::string& chart, const ChartHash& hash, const LineIndex& index);
// The same, with the sketch given apart from the index's offsets.
bool writeLineIndex(const std::string& chart, const ChartHash& hash,
                    const std::vector<std::uint64_t>& offsets, std::uint64_t linesEnd,
                    const ChartSketch& sketch);
// The same, with the sketch made from `lines` as it is written, not kept: the chart's lines as they
// were just written, where `index` (its sketch not used) says.
bool writeLineIndex(const std::string& chart, const ChartHash& hash, const LineIndex& index,
                    const LineList& lines);

} // namespace platform::drayline

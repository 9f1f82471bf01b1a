#pragma once
// Chart (.dya) and template (.dyb) files: JSON documents of the chart model with a format version.
#include "platform/drayline/document.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/replacingfile.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace platform::drayline {

nlohmann::json toJson(const ChartDocument& doc);
// The text of toJson(doc), written as it goes (the file of a chart with many lines); where each
// line's text starts and where the lines end into `spots` when given (`out` then tells where it is).
void writeJson(std::ostream& out, const ChartDocument& doc, LineIndex* spots = nullptr);
// The text writeJson writes, whole.
std::string documentText(const ChartDocument& doc);
// A digest of the chart's file as writeDocument writes it (that text and its last line end), made as
// it is written without keeping it: what tells whether a document changed, at no cost of a second
// copy of a large chart.
std::string documentDigest(const ChartDocument& doc);
// Throws common::AppError (bad file) when the JSON is not a chart of a version we read.
ChartDocument fromJson(const nlohmann::json& json, const std::string& fileName);

// Reads the chart at `path`; a missing, empty, unreadable, broken or foreign file fails with
// an AppError naming the file. Nothing is changed on failure.
ChartDocument loadDocument(const std::string& path);
// As loadDocument, with the digest of the file's bytes as they were read: the document's own
// (documentDigest) when this version wrote the file, taken without writing the document out.
ChartDocument loadDocument(const std::string& path, std::string& digest);
// The marks of the chart at `path` alone (its format, its version, a document in it), read at the
// speed of reading the file: throws what loadDocument throws for a file that is no chart of a
// version we read. A chart whose marks hold may still fail loadDocument on a member.
void checkChartFile(const std::string& path);
// What loadDocument gives, read the slow way: every line parsed as a JSON tree first (the way
// loadDocument takes for a file it cannot read its own way). For tests that hold the two against
// each other.
ChartDocument loadDocumentThroughJson(const std::string& path);
// Writes through a temporary that replaces the file only when all of it is on the disk (see
// ReplacingFile); an existing file is kept as <path>.bak unless keepBackup is false (generated
// templates). A failed write (a full disk) fails naming the file and leaves the old one.
void saveDocument(const ChartDocument& doc, const std::string& path, bool keepBackup = true,
                  const FileWriter& writer = {});
// A chart as written: the hash of its bytes and the index of its lines (its sketch left empty).
struct WrittenChart {
    ChartHash hash;
    LineIndex index;
};
// The chart's file into `file`, not yet committed; gives documentDigest(doc), made on the way, and
// what was written into `written` when given.
std::string writeDocument(const ChartDocument& doc, ReplacingFile& file, WrittenChart* written = nullptr);
// Once the chart written as `written` is in place at `path`: a large chart's index beside it, so that
// its first page drawn is read as quickly as any other. A chart whose index cannot be written has
// none (the first page drawn of it makes one).
void indexWrittenChart(const std::string& path, const ChartDocument& doc, const WrittenChart& written);

// Windows separators become slashes ("msp\\ganttstepbystep.dya" -> "msp/ganttstepbystep.dya").
std::string portablePath(std::string path);
// `path` as given when it exists, else resolved against the system folder when relative.
std::string resolveChartPath(const std::string& path, const std::string& systemFolder);

} // namespace platform::drayline

/*
 * Works out part names inside the zip by splitting paths at slashes and joining them again.
 * resolveTarget turns a relationship's target into a part name, relativeTarget goes the other way,
 * and relationshipsPart gives the place where a part's own relationships are kept. All of it is
 * text work; nothing here checks that a part exists.
 */
#include "platform/slides/partnames.h"

#include <vector>

namespace platform::slides {

namespace {

// An empty path gives one empty segment, not none, so callers test for an empty folder first.
std::vector<std::string> segments(const std::string& path)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

std::string folderOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

} // namespace

std::string resolveTarget(const std::string& sourcePart, const std::string& target)
{
    std::vector<std::string> path;
    std::string rest = target;
    if (!rest.empty() && rest[0] == '/') {
        rest.erase(0, 1);
    } else {
        const std::string folder = folderOf(sourcePart);
        if (!folder.empty()) path = segments(folder);
    }
    for (const auto& segment : segments(rest)) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // A ".." at the top is ignored, so the result never climbs above the package root.
            if (!path.empty()) path.pop_back();
            continue;
        }
        path.push_back(segment);
    }
    std::string out;
    for (const auto& segment : path)
        out += (out.empty() ? "" : "/") + segment;
    return out;
}

std::string relativeTarget(const std::string& sourcePart, const std::string& part)
{
    const auto from =
        folderOf(sourcePart).empty() ? std::vector<std::string>{} : segments(folderOf(sourcePart));
    const auto to = segments(part);
    size_t same = 0;
    while (same < from.size() && same + 1 < to.size() && from[same] == to[same])
        ++same;
    std::string out;
    for (size_t i = same; i < from.size(); ++i)
        out += "../";
    for (size_t i = same; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

std::string relationshipsPart(const std::string& part)
{
    const std::string folder = folderOf(part);
    const std::string file = part.substr(folder.empty() ? 0 : folder.size() + 1);
    return (folder.empty() ? "" : folder + "/") + "_rels/" + file + ".rels";
}

} // namespace platform::slides

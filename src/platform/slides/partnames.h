#pragma once
// Names inside an Open Packaging zip: part names, relationship targets, the namespaces.
#include <string>

namespace platform::slides {

namespace ns {
inline constexpr const char* relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* packageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* contentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char* drawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* presentation = "http://schemas.openxmlformats.org/presentationml/2006/main";
} // namespace ns

namespace reltype {
inline constexpr const char* officeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* slide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr const char* slideLayout =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr const char* slideMaster =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr const char* image =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
} // namespace reltype

namespace contenttype {
inline constexpr const char* slide = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline constexpr const char* png = "image/png";
inline constexpr const char* svg = "image/svg+xml";
} // namespace contenttype

// The part a relationship target names, seen from the part that holds the relationship
// ("../media/a.png" from "ppt/slides/slide1.xml" is "ppt/media/a.png").
std::string resolveTarget(const std::string& sourcePart, const std::string& target);
// The target that names `part` from `sourcePart`, relative as programs write them.
std::string relativeTarget(const std::string& sourcePart, const std::string& part);
// "ppt/slides/_rels/slide1.xml.rels" for "ppt/slides/slide1.xml"; "_rels/.rels" for "".
std::string relationshipsPart(const std::string& part);

} // namespace platform::slides

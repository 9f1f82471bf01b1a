/*
 * Edits a presentation as parsed XML kept beside the zip's bytes. open and blank fill the package,
 * then readStructure finds the main part, the slides and the layouts. After that, xml and
 * relationships parse a part on first use and keep the document; edits change it in place and put
 * the part's name in dirty_, while slides_ mirrors the slide list of the main part. save draws the
 * waiting pictures, turns the changed documents back into bytes in the package and then has the
 * package write the file.
 */
#include "platform/slides/presentationfile.h"

#include "platform/slides/blankpresentation.h"
#include "platform/slides/partnames.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_set>

namespace platform::slides {

namespace {

// Whitespace-only text and the XML declaration are kept as nodes, which pugixml drops by default.
// Otherwise a text run holding just a space would be lost when a changed part is saved, and so
// would the declaration, since putBack tells pugixml not to add one.
constexpr unsigned pugiParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Compares local names, so the prefix does not matter. The tree's own nvGrpSpPr and grpSpPr
// children are not in the list and so are not taken for shapes.
bool isShape(pugi::xml_node node)
{
    static const char* const kinds[] = {"sp",    "pic",         "grpSp",           "graphicFrame",
                                        "cxnSp", "contentPart", "AlternateContent"};
    const std::string local = localName(node.name());
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* kind) { return local == kind; });
}

// Keeps the colon, so the result can go straight before a local name: "p:sld" gives "p:", and
// "sld" gives nothing.
std::string prefixOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, colon) + ":" : std::string();
}

// The relationship id an element carries (r:id, r:embed ...).
std::string relationshipAttribute(pugi::xml_node node, const char* local)
{
    for (auto attribute : node.attributes()) {
        const std::string name = attribute.name();
        // A prefix is required because a sldId carries both a plain id, the slide's number, and
        // r:id, the relationship. Namespace declarations have a colon too and are passed over.
        if (name.find(':') != std::string::npos && name.rfind("xmlns", 0) != 0 &&
            localName(attribute.name()) == local)
            return attribute.value();
    }
    return {};
}

// The prefix the document binds to a namespace, declared on the root when it is not.
std::string prefixFor(pugi::xml_document& doc, const char* uri, const char* wanted)
{
    pugi::xml_node root = doc.document_element();
    // Looks only at prefixed declarations on the root. A default namespace would not do, because
    // it does not apply to attributes such as r:embed.
    for (auto attribute : root.attributes()) {
        const std::string name = attribute.name();
        if (name.rfind("xmlns:", 0) == 0 && std::strcmp(attribute.value(), uri) == 0)
            return name.substr(6) + ":";
    }
    root.append_attribute((std::string("xmlns:") + wanted).c_str()) = uri;
    return std::string(wanted) + ":";
}

// The fallback stands in for a missing attribute, so a slide size without cx keeps the width it
// had.
long long attributeNumber(pugi::xml_node node, const char* name, long long fallback)
{
    const auto attribute = node.attribute(name);
    return attribute ? attribute.as_llong(fallback) : fallback;
}

} // namespace

std::string localName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

// A null node has no children in pugixml, so calls can be nested: a missing step anywhere gives a
// null node at the end.
pugi::xml_node child(pugi::xml_node node, const char* local)
{
    for (auto item : node.children())
        if (item.type() == pugi::node_element && localName(item.name()) == local) return item;
    return {};
}

std::unique_ptr<PresentationFile> PresentationFile::open(const std::string& path)
{
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<PresentationFile> file(new PresentationFile);
    file->package_ = Package::read(path);
    file->readStructure(path);
    return file;
}

std::unique_ptr<PresentationFile> PresentationFile::blank()
{
    std::unique_ptr<PresentationFile> file(new PresentationFile);
    file->package_ = blankPresentationPackage();
    file->readStructure("(new presentation)");
    return file;
}

// Fills main_, the slide size, slides_ and layouts_ from the package and throws at the first thing
// missing that a presentation needs. It expects a new object, since slides_ and layouts_ are
// appended to and not cleared.
void PresentationFile::readStructure(const std::string& path)
{
    source_ = path;
    auto notAPresentation = [&](const std::string& why) {
        throw common::AppError(common::err::badFile,
                               "The presentation " + path + " cannot be read: it is not a presentation (" +
                                   why + ").",
                               "PowerPoint");
    };
    if (!package_.has("[Content_Types].xml")) notAPresentation("it has no content types");
    // A package without _rels/.rels gets an empty document here, so main_ stays empty and the
    // check below refuses the file.
    pugi::xml_document& root = relationships("");
    for (auto relationship : root.document_element().children()) {
        if (std::strcmp(relationship.attribute("Type").value(), reltype::officeDocument) == 0)
            main_ = resolveTarget("", relationship.attribute("Target").value());
    }
    if (main_.empty() || !package_.has(main_)) notAPresentation("it names no main document");
    const std::string type = contentTypeOf(main_);
    if (type.find("presentationml") == std::string::npos) notAPresentation("its main document is " + type);

    pugi::xml_node presentation = xml(main_).document_element();
    if (localName(presentation.name()) != "presentation")
        notAPresentation("its main document is no presentation");
    // Without a sldSz the defaults stay: 9144000 EMU / 12700 is 720 points, or 10 inches, wide.
    if (pugi::xml_node size = child(presentation, "sldSz")) {
        slideWidthEmu_ = static_cast<long>(attributeNumber(size, "cx", slideWidthEmu_));
        slideHeightEmu_ = static_cast<long>(attributeNumber(size, "cy", slideHeightEmu_));
    }
    pugi::xml_document& rels = relationships(main_);
    // Relationship ids are unique only within one relationships part, and targets are relative to
    // the part that owns them, so `relsDoc` and `source` must belong together.
    auto targetOf = [&](pugi::xml_document& relsDoc, const std::string& source, const std::string& id) {
        for (auto relationship : relsDoc.document_element().children())
            if (id == relationship.attribute("Id").value())
                return resolveTarget(source, relationship.attribute("Target").value());
        return std::string();
    };
    for (auto slide : child(presentation, "sldIdLst").children()) {
        if (localName(slide.name()) != "sldId") continue;
        const std::string id = relationshipAttribute(slide, "id");
        const std::string part = targetOf(rels, main_, id);
        // A slide without its part fails the whole file, while a master or a layout without one is
        // skipped further down.
        if (part.empty() || !package_.has(part)) notAPresentation("slide " + id + " has no part");
        slides_.push_back({static_cast<unsigned long>(attributeNumber(slide, "id", 0)), id, part});
    }
    for (auto master : child(presentation, "sldMasterIdLst").children()) {
        const std::string masterPart = targetOf(rels, main_, relationshipAttribute(master, "id"));
        if (masterPart.empty() || !package_.has(masterPart)) continue;
        pugi::xml_document& masterRels = relationships(masterPart);
        for (auto layout : child(xml(masterPart).document_element(), "sldLayoutIdLst").children()) {
            const std::string layoutPart =
                targetOf(masterRels, masterPart, relationshipAttribute(layout, "id"));
            if (layoutPart.empty() || !package_.has(layoutPart)) continue;
            layouts_.push_back({layoutPart, xml(layoutPart).document_element().attribute("type").value()});
        }
    }
    // addSlide falls back on layouts_.front(), so the list must not be empty.
    if (layouts_.empty()) notAPresentation("it has no slide layout");
}

// The document stays in xml_ until deleteSlide erases it, so references and node handles taken
// from it hold across later calls. A part that does not parse throws before it is stored.
pugi::xml_document& PresentationFile::xml(const std::string& part)
{
    auto found = xml_.find(part);
    if (found != xml_.end()) return *found->second;
    auto doc = std::make_unique<pugi::xml_document>();
    const std::string* bytes = package_.find(part);
    if (!bytes)
        throw common::AppError(common::err::badFile,
                               "The presentation " + source_ + " cannot be read: the part " + part +
                                   " is missing.",
                               "PowerPoint");
    const auto parsed = doc->load_buffer(bytes->data(), bytes->size(), pugiParse);
    if (!parsed || !doc->document_element())
        throw common::AppError(common::err::badFile,
                               "The presentation " + source_ + " cannot be read: the part " + part +
                                   " is not well-formed XML (" + parsed.description() + ").",
                               "PowerPoint");
    return *xml_.emplace(part, std::move(doc)).first->second;
}

pugi::xml_document& PresentationFile::relationships(const std::string& part)
{
    const std::string name = relationshipsPart(part);
    // A relationships part made below is not in the package until putBack runs, so xml_ is asked
    // as well.
    if (package_.has(name) || xml_.count(name)) return xml(name);
    auto doc = std::make_unique<pugi::xml_document>();
    doc->load_string(
        (std::string(declaration) + "<Relationships xmlns=\"" + ns::packageRelationships + "\"/>").c_str(),
        pugiParse);
    dirty_.insert(name);
    return *xml_.emplace(name, std::move(doc)).first->second;
}

std::string PresentationFile::relate(const std::string& part, const std::string& type,
                                     const std::string& target)
{
    pugi::xml_node root = relationships(part).document_element();
    std::set<std::string> used;
    for (auto relationship : root.children())
        used.insert(relationship.attribute("Id").value());
    // Takes the lowest free number: with rId1 and rId3 in use, the new id is rId2.
    int n = 1;
    while (used.count("rId" + std::to_string(n)))
        ++n;
    const std::string id = "rId" + std::to_string(n);
    // The root's own prefix puts the new element in the same namespace as its siblings.
    pugi::xml_node relationship = root.append_child((prefixOf(root.name()) + "Relationship").c_str());
    relationship.append_attribute("Id") = id.c_str();
    relationship.append_attribute("Type") = type.c_str();
    relationship.append_attribute("Target") = relativeTarget(part, target).c_str();
    dirty_.insert(relationshipsPart(part));
    return id;
}

std::string PresentationFile::contentTypeOf(const std::string& part)
{
    // An Override for the part wins over the Default for its extension, so overrides are searched
    // first. Names compare without regard to case, and PartName begins with a slash that the part
    // names used here do not have.
    pugi::xml_node types = xml("[Content_Types].xml").document_element();
    for (auto item : types.children())
        if (localName(item.name()) == "Override" &&
            common::iequals(item.attribute("PartName").value(), "/" + part))
            return item.attribute("ContentType").value();
    const auto dot = part.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : part.substr(dot + 1);
    for (auto item : types.children())
        if (localName(item.name()) == "Default" &&
            common::iequals(item.attribute("Extension").value(), extension))
            return item.attribute("ContentType").value();
    return {};
}

// Adds the Override without looking for one already there, so the part must not have one yet;
// addSlide passes a name it has just picked.
void PresentationFile::declareType(const std::string& part, const std::string& contentType)
{
    pugi::xml_node types = xml("[Content_Types].xml").document_element();
    pugi::xml_node item = types.append_child((prefixOf(types.name()) + "Override").c_str());
    item.append_attribute("PartName") = ("/" + part).c_str();
    item.append_attribute("ContentType") = contentType.c_str();
    dirty_.insert("[Content_Types].xml");
}

// Does nothing when the extension already has a Default, so placePicture can call it for every
// picture.
void PresentationFile::declareExtension(const std::string& extension, const std::string& contentType)
{
    pugi::xml_node types = xml("[Content_Types].xml").document_element();
    for (auto item : types.children())
        if (localName(item.name()) == "Default" &&
            common::iequals(item.attribute("Extension").value(), extension))
            return;
    // Defaults come before the overrides, as programs write them.
    pugi::xml_node item = types.prepend_child((prefixOf(types.name()) + "Default").c_str());
    item.append_attribute("Extension") = extension.c_str();
    item.append_attribute("ContentType") = contentType.c_str();
    dirty_.insert("[Content_Types].xml");
}

std::string PresentationFile::freePartName(const std::string& stem, const std::string& extension) const
{
    // The names in use are gathered once: a deck of many pictures is not searched whole for each
    // number tried.
    std::unordered_set<std::string> parts;
    for (const PackagePart& part : package_.parts())
        parts.insert(common::lcase(part.name));
    for (int n = 1;; ++n) {
        const std::string name = stem + std::to_string(n) + extension;
        // A slide added since the last save is only in xml_, so both places are asked. Package
        // names compare in lower case: with ppt/slides/Slide1.xml present, slide1.xml counts as
        // taken and the search goes on to 2.
        if (!xml_.count(name) && !parts.count(common::lcase(name))) return name;
    }
}

long PresentationFile::indexOf(const std::string& part) const
{
    for (size_t i = 0; i < slides_.size(); ++i)
        if (slides_[i].part == part) return static_cast<long>(i + 1);
    return 0;
}

// Builds the slide as a document in xml_, then links it: its content type, its layout and its
// place in the main part. Its bytes reach the package when putBack runs.
std::string PresentationFile::addSlide(long index, long layout)
{
    if (index < 1 || index > slideCount() + 1)
        throw common::AppError(common::err::subscriptOutOfRange,
                               "Slides.Add : Index out of range. " + std::to_string(index) +
                                   " is not in the valid range of 1 to " + std::to_string(slideCount() + 1) +
                                   ".",
                               "PowerPoint");
    // Layout 12 is the blank slide; a presentation without one gets its first layout.
    const char* wanted = layout == 12 ? "blank" : layout == 11 ? "titleOnly" : layout == 1 ? "title" : "";
    const Layout* chosen = &layouts_.front();
    for (const auto& candidate : layouts_)
        if (candidate.type == wanted) {
            chosen = &candidate;
            break;
        }

    const std::string part = freePartName("ppt/slides/slide", ".xml");
    auto doc = std::make_unique<pugi::xml_document>();
    const std::string text =
        std::string(declaration) + "<p:sld xmlns:a=\"" + ns::drawing + "\" xmlns:r=\"" + ns::relationships +
        "\" xmlns:p=\"" + ns::presentation +
        "\"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" "
        "name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr></p:spTree></p:cSld>"
        "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
    doc->load_string(text.c_str(), pugiParse);
    xml_.emplace(part, std::move(doc));
    dirty_.insert(part);
    declareType(part, contenttype::slide);
    relate(part, reltype::slideLayout, chosen->part);
    const std::string relationship = relate(main_, reltype::slide, part);

    // Slide ids start at 256 in the format, so the search begins at 255. With 256 and 260 in use
    // the new slide gets 261; gaps are not filled.
    unsigned long id = 255;
    for (const auto& slide : slides_)
        id = std::max(id, slide.id);
    slides_.insert(slides_.begin() + (index - 1), SlideEntry{id + 1, relationship, part});
    // slides_ has to be changed first, since writeSlideOrder copies its order into the XML.
    writeSlideOrder();
    return part;
}

void PresentationFile::moveSlide(const std::string& part, long index)
{
    const long from = indexOf(part);
    if (index < 1 || index > slideCount())
        throw common::AppError(common::err::subscriptOutOfRange,
                               "Slide.MoveTo : Integer out of range. " + std::to_string(index) +
                                   " is not in the valid range of 1 to " + std::to_string(slideCount()) + ".",
                               "PowerPoint");
    // The index is checked before this, so one out of range throws even for a part that is no
    // slide.
    if (from == 0 || from == index) return;
    SlideEntry entry = slides_[static_cast<size_t>(from - 1)];
    slides_.erase(slides_.begin() + (from - 1));
    // The index is the position after the move, so it needs no shift for the erased entry. Moving
    // A to 3 in A B C D leaves B C D, then inserts at offset 2, which gives B C A D.
    slides_.insert(slides_.begin() + (index - 1), entry);
    writeSlideOrder();
}

// Takes back the links that addSlide makes: the sldId, the main part's relationship and the
// content type, then the slide's part and its relationships. Does nothing for a part that is no
// slide.
void PresentationFile::deleteSlide(const std::string& part)
{
    const long index = indexOf(part);
    if (index == 0) return;
    // Copied before the entry is erased, because the searches below need it to find the sldId and
    // the relationship.
    const std::string relationship = slides_[static_cast<size_t>(index - 1)].relationship;
    slides_.erase(slides_.begin() + (index - 1));
    pugi::xml_node presentation = xml(main_).document_element();
    for (auto slide : child(presentation, "sldIdLst").children())
        if (relationshipAttribute(slide, "id") == relationship) {
            slide.parent().remove_child(slide);
            // The loop ends at once, because its iterator stands on a node that has just been
            // destroyed.
            break;
        }
    pugi::xml_node rels = relationships(main_).document_element();
    for (auto item : rels.children())
        if (relationship == item.attribute("Id").value()) {
            rels.remove_child(item);
            break;
        }
    pugi::xml_node types = xml("[Content_Types].xml").document_element();
    for (auto item : types.children())
        if (localName(item.name()) == "Override" &&
            common::iequals(item.attribute("PartName").value(), "/" + part)) {
            types.remove_child(item);
            break;
        }
    // The pictures still to draw for it go with it.
    for (auto it = pending_.begin(); it != pending_.end();)
        if (it->slidePart == part) {
            package_.remove(it->pngPart);
            if (!it->svgPart.empty()) package_.remove(it->svgPart);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    // Runs after pending_ is cleaned, since those entries hold handles into the slide's document,
    // which is destroyed here. The names leave dirty_ as well, as there is nothing left to put
    // back.
    for (const std::string& gone : {part, relationshipsPart(part)}) {
        package_.remove(gone);
        xml_.erase(gone);
        dirty_.erase(gone);
    }
    dirty_.insert(main_);
    dirty_.insert(relationshipsPart(main_));
    dirty_.insert("[Content_Types].xml");
}

// Makes the sldId elements follow slides_. Elements already there are moved whole, which keeps
// whatever else they carry; new ones are built from the entry.
void PresentationFile::writeSlideOrder()
{
    pugi::xml_document& doc = xml(main_);
    pugi::xml_node presentation = doc.document_element();
    const std::string p = prefixOf(presentation.name());
    pugi::xml_node list = child(presentation, "sldIdLst");
    if (!list) {
        // After the master lists, before the slide size.
        pugi::xml_node after;
        // Each one found replaces the one before, so `after` ends on the last of the three that is
        // present.
        for (const char* earlier : {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"})
            if (pugi::xml_node node = child(presentation, earlier)) after = node;
        list = after ? presentation.insert_child_after((p + "sldIdLst").c_str(), after)
                     : presentation.prepend_child((p + "sldIdLst").c_str());
    }
    // Matched by slide id and not by position, because the XML still has the old order at this
    // point.
    std::map<unsigned long, pugi::xml_node> existing;
    for (auto slide : list.children())
        if (localName(slide.name()) == "sldId")
            existing[static_cast<unsigned long>(attributeNumber(slide, "id", 0))] = slide;
    const std::string r = prefixFor(doc, ns::relationships, "r");
    for (const auto& slide : slides_) {
        auto found = existing.find(slide.id);
        if (found != existing.end()) {
            // Moves the element to the end of the list. As every slide goes to the end in turn,
            // the list finishes in the order of slides_.
            list.append_move(found->second);
        } else {
            pugi::xml_node node = list.append_child((p + "sldId").c_str());
            node.append_attribute("id") = static_cast<unsigned long long>(slide.id);
            node.append_attribute((r + "id").c_str()) = slide.relationship.c_str();
        }
    }
    dirty_.insert(main_);
}

// Lists direct children of the tree, so a group is one shape. The nodes are handles into the kept
// document: a change made through them needs touch() to be saved, and they must not be used once
// the slide is deleted.
std::vector<pugi::xml_node> PresentationFile::shapes(const std::string& slidePart)
{
    std::vector<pugi::xml_node> out;
    pugi::xml_node tree = child(child(xml(slidePart).document_element(), "cSld"), "spTree");
    for (auto node : tree.children())
        if (node.type() == pugi::node_element && isShape(node)) out.push_back(node);
    return out;
}

pugi::xml_node PresentationFile::addPicture(const std::string& slidePart, const std::string& png,
                                            const std::string& svg, double widthPoints, double heightPoints)
{
    const std::string image = freePartName("ppt/media/chartpage", ".png");
    // Setting the bytes also takes the name, so the next call of freePartName passes over it.
    package_.set(image, png);
    std::string drawing;
    if (!svg.empty()) {
        drawing = freePartName("ppt/media/chartpage", ".svg");
        package_.set(drawing, svg);
    }
    return placePicture(slidePart, image, drawing, widthPoints, heightPoints);
}

pugi::xml_node PresentationFile::addPicture(const std::string& slidePart,
                                            std::shared_ptr<const platform::PictureDrawer> drawer,
                                            bool withDrawing, double widthPoints, double heightPoints)
{
    // The parts are named now and drawn when the file is written, at the size the slide shows.
    PendingPicture pending;
    pending.drawer = std::move(drawer);
    pending.pngPart = freePartName("ppt/media/chartpage", ".png");
    // 540 points across is 7.5 inches.
    pending.naturalWidthInches = widthPoints / kPointsPerInch;
    pending.slidePart = slidePart;
    // An empty part holds the name until the picture is drawn; without it the next picture would
    // get the same name. The drawn bytes go to drawn_, which save passes to the package to be
    // written in place of these.
    package_.set(pending.pngPart, {});
    if (withDrawing) {
        pending.svgPart = freePartName("ppt/media/chartpage", ".svg");
        package_.set(pending.svgPart, {});
    }
    pugi::xml_node picture =
        placePicture(slidePart, pending.pngPart, pending.svgPart, widthPoints, heightPoints);
    // The handle lets drawPending read the size the picture has when the file is saved, which may
    // differ from the size given here.
    pending.shape = picture;
    pending_.push_back(std::move(pending));
    return picture;
}

// Both forms of addPicture end here. It relates the image parts to the slide and builds the
// picture element around those relationship ids. The shape tree is checked before any type or
// relationship is added.
pugi::xml_node PresentationFile::placePicture(const std::string& slidePart, const std::string& image,
                                              const std::string& drawing, double widthPoints,
                                              double heightPoints)
{
    pugi::xml_document& doc = xml(slidePart);
    pugi::xml_node tree = child(child(doc.document_element(), "cSld"), "spTree");
    if (!tree)
        throw common::AppError(common::err::badFile,
                               "The slide " + slidePart + " of " + source_ + " has no shape tree.",
                               "PowerPoint");

    declareExtension("png", contenttype::png);
    const std::string imageId = relate(slidePart, reltype::image, image);
    std::string drawingId;
    if (!drawing.empty()) {
        declareExtension("svg", contenttype::svg);
        drawingId = relate(slidePart, reltype::image, drawing);
    }

    long long shapeId = 1;
    // Searches the whole slide, so shapes inside groups count too, and takes only cNvPr because
    // other elements can have ids of their own. With 1 and 4 in use the new id is 5 and the name
    // "Picture 4".
    for (auto node : doc.select_nodes("//*[@id]")) {
        const std::string local = localName(node.node().name());
        if (local == "cNvPr") shapeId = std::max(shapeId, attributeNumber(node.node(), "id", 0));
    }
    ++shapeId;
    // The prefixes come from the slide itself, since a file may bind others than p, a and r.
    const std::string p = prefixOf(tree.name());
    const std::string a = prefixFor(doc, ns::drawing, "a");
    const std::string r = prefixFor(doc, ns::relationships, "r");
    auto add = [](pugi::xml_node parent, const std::string& name) {
        return parent.append_child(name.c_str());
    };

    // Added at the end of the tree, so it lies above the shapes before it. The format fixes the
    // order of its children: nvPicPr, blipFill, spPr.
    pugi::xml_node picture = add(tree, p + "pic");
    pugi::xml_node names = add(picture, p + "nvPicPr");
    pugi::xml_node properties = add(names, p + "cNvPr");
    properties.append_attribute("id") = shapeId;
    properties.append_attribute("name") = ("Picture " + std::to_string(shapeId - 1)).c_str();
    add(add(names, p + "cNvPicPr"), a + "picLocks").append_attribute("noChangeAspect") = "1";
    add(names, p + "nvPr");
    pugi::xml_node fill = add(picture, p + "blipFill");
    pugi::xml_node blip = add(fill, a + "blip");
    blip.append_attribute((r + "embed").c_str()) = imageId.c_str();
    // The SVG sits in an extension of the blip, so a program that does not know the extension
    // shows the PNG. Its namespace is declared on the element itself and not on the root.
    if (!drawingId.empty()) {
        pugi::xml_node extension = add(add(blip, a + "extLst"), a + "ext");
        extension.append_attribute("uri") = "{96DAC541-7B7A-43D3-8B79-37D633B846F1}";
        pugi::xml_node svgBlip = add(extension, "asvg:svgBlip");
        svgBlip.append_attribute("xmlns:asvg") = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";
        svgBlip.append_attribute((r + "embed").c_str()) = drawingId.c_str();
    }
    add(add(fill, a + "stretch"), a + "fillRect");
    pugi::xml_node shape = add(picture, p + "spPr");
    pugi::xml_node xfrm = add(shape, a + "xfrm");
    pugi::xml_node offset = add(xfrm, a + "off");
    offset.append_attribute("x") = 0;
    offset.append_attribute("y") = 0;
    pugi::xml_node extent = add(xfrm, a + "ext");
    // 540 points become 6858000 EMU. The format wants whole numbers, so the product is rounded.
    extent.append_attribute("cx") = std::llround(widthPoints * kEmuPerPoint);
    extent.append_attribute("cy") = std::llround(heightPoints * kEmuPerPoint);
    pugi::xml_node geometry = add(shape, a + "prstGeom");
    geometry.append_attribute("prst") = "rect";
    add(geometry, a + "avLst");
    // relate marks only the slide's relationships part, so the slide has to be marked here.
    dirty_.insert(slidePart);
    return picture;
}

void PresentationFile::drawPending()
{
    if (pending_.empty()) return;
    for (auto& picture : pending_) {
        // Only the width is read. A cx of 6858000 / 12700 is 540 points, and / 72 is 7.5 inches; a
        // missing cx reads as 0.
        const double shownEmu = static_cast<double>(
            child(child(child(picture.shape, "spPr"), "xfrm"), "ext").attribute("cx").as_llong(0));
        picture.shownWidthInches = shownEmu / kEmuPerPoint / kPointsPerInch;
    }
    std::vector<DrawnPicture> drawn = drawPictures(pending_);
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Result i is taken for pending_[i], so drawPictures has to answer in the order it was
        // given.
        drawn_[pending_[i].pngPart] = std::move(drawn[i].png);
        if (!pending_[i].svgPart.empty()) drawn_[pending_[i].svgPart] = std::move(drawn[i].svg);
    }
    // Cleared last, so the pictures are still waiting if drawing throws.
    pending_.clear();
}

void PresentationFile::putBack()
{
    for (const auto& part : dirty_) {
        auto found = xml_.find(part);
        // A name can be marked through touch() without a parsed document; the package's bytes for
        // it then stay as they are.
        if (found == xml_.end()) continue;
        std::ostringstream out;
        // Raw output adds no indentation, so no new whitespace gets between the elements. A
        // declaration the document holds is still written as one of its nodes; the flag only stops
        // pugixml from adding a default one.
        found->second->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        package_.set(part, out.str());
    }
}

// Drawing and putting back both come before the write, which takes its bytes from the package and
// drawn_. dirty_ is cleared only after the write, so changes still count as unsaved when it
// throws. drawn_ is kept, because the package holds empty parts under those names and a later save
// needs the pictures again.
void PresentationFile::save(const std::string& path)
{
    drawPending();
    putBack();
    package_.write(path, drawn_);
    dirty_.clear();
    source_ = path;
}

} // namespace platform::slides

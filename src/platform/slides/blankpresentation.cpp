/*
 * Builds the parts of an Office Open XML presentation with one slide master, one blank layout, one
 * theme and no slides. The larger parts are constants joined from shared fragments during static
 * initialization, in the order they are defined, so a fragment has to stand above the constants
 * that use it. blankPresentationPackage then stores them under their part names, with the
 * relationship parts that link them. Part names and relationship ids are repeated as plain text in
 * several places and have to agree.
 */
#include "platform/slides/blankpresentation.h"

#include <string>

namespace platform::slides {

namespace {

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string pml = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                        " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// The root group of both the master's and the layout's shape tree. It takes id 1, so a shape added
// to such a tree needs another id.
const std::string emptyTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
    "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr></p:spTree>";

std::string relationships(const std::string& items)
{
    return declaration +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + items +
           "</Relationships>";
}

// The type is appended right after "2006/", so callers pass "relationships/theme", not "theme".
// The target is relative to the folder of the part that owns the relationship: from
// ppt/slideMasters, "../theme/theme1.xml" means ppt/theme/theme1.xml. Ids count per owner: rId1 is
// the master for the presentation but the layout for the master.
std::string relationship(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/" +
           type + "\" Target=\"" + target + "\"/>";
}

std::string override(const std::string& part, const std::string& type)
{
    return "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
}

// The defaults go by file extension, and an Override wins for the one part it names. Without its
// own, ppt/presentation.xml would count as plain application/xml. A new part with a type of its
// own needs an entry here.
const std::string contentTypes =
    declaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>" +
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
    "<Default Extension=\"png\" ContentType=\"image/png\"/>" +
    override("ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml."
                                     "presentation.main+xml") +
    override("ppt/slideMasters/slideMaster1.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml") +
    override("ppt/slideLayouts/slideLayout1.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml") +
    override("ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml") +
    override("ppt/presProps.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml") +
    override("ppt/viewProps.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml") +
    override("ppt/tableStyles.xml",
             "application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml") +
    override("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml") +
    "</Types>";

// Sizes are in EMU, 914400 to the inch: 9144000 by 6858000 is a slide of 10 by 7.5 inches. Master
// and layout ids share one range that starts at 2147483648, so the layout takes the next number.
const std::string presentation =
    declaration + "<p:presentation" + pml + " saveSubsetFonts=\"1\">" +
    "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>" +
    "<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>" +
    "</p:presentation>";

// The background colour is found in steps: clrMap turns bg1 into lt1, and the theme defines lt1 as
// the window colour, with FFFFFF as its last value.
const std::string master =
    declaration + "<p:sldMaster" + pml + ">" +
    "<p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>" + emptyTree +
    "</p:cSld>" +
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>" +
    "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>" +
    "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles></p:sldMaster>";

const std::string layout = declaration + "<p:sldLayout" + pml + " type=\"blank\" preserve=\"1\">" +
                           "<p:cSld name=\"Blank\">" + emptyTree + "</p:cSld>" +
                           "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";

// The name forms both the opening and the closing element, so it has to be a colour slot of the
// theme, such as accent1.
std::string colour(const char* name, const char* rgb)
{
    return std::string("<a:") + name + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
}

// phClr stands for the colour a shape gives when it refers to a theme style, so one entry serves
// shapes of different colours.
std::string solidFill(const char* scheme)
{
    return std::string("<a:solidFill><a:schemeClr val=\"") + scheme + "\"/></a:solidFill>";
}

// The width is in EMU, 12700 to the point: the theme's 9525, 25400 and 38100 are 0.75, 2 and 3
// points.
std::string line(int width)
{
    return "<a:ln w=\"" + std::to_string(width) + "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">" +
           solidFill("phClr") + "<a:prstDash val=\"solid\"/><a:miter lim=\"800000\"/></a:ln>";
}

const std::string fonts = "<a:latin typeface=\"DejaVu Sans\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>";

// The format scheme needs at least three entries in each of its fill, line, effect and background
// lists, which is why equal entries are repeated.
const std::string theme =
    declaration +
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Charts\">" +
    "<a:themeElements><a:clrScheme name=\"Charts\">" +
    "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>" +
    "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>" + colour("dk2", "1F497D") +
    colour("lt2", "EEECE1") + colour("accent1", "4F81BD") + colour("accent2", "C0504D") +
    colour("accent3", "9BBB59") + colour("accent4", "8064A2") + colour("accent5", "4BACC6") +
    colour("accent6", "F79646") + colour("hlink", "0000FF") + colour("folHlink", "800080") +
    "</a:clrScheme>" + "<a:fontScheme name=\"Charts\"><a:majorFont>" + fonts + "</a:majorFont><a:minorFont>" +
    fonts + "</a:minorFont></a:fontScheme>" + "<a:fmtScheme name=\"Charts\"><a:fillStyleLst>" +
    solidFill("phClr") + solidFill("phClr") + solidFill("phClr") + "</a:fillStyleLst><a:lnStyleLst>" +
    line(9525) + line(25400) + line(38100) + "</a:lnStyleLst><a:effectStyleLst>" +
    "<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
    "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>" +
    solidFill("phClr") + solidFill("phClr") + solidFill("phClr") + "</a:bgFillStyleLst></a:fmtScheme>" +
    "</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";

} // namespace

// A reader starts at _rels/.rels, which leads to ppt/presentation.xml; that part's relationships
// lead on to the master and the theme, and the master's to the layout.
Package blankPresentationPackage()
{
    Package package;
    package.set("[Content_Types].xml", contentTypes);
    package.set("_rels/.rels",
                relationships("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                              "officeDocument/2006/relationships/officeDocument\" "
                              "Target=\"ppt/presentation.xml\"/>"
                              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                              "officeDocument/2006/relationships/extended-properties\" "
                              "Target=\"docProps/app.xml\"/>"));
    package.set("docProps/app.xml",
                declaration +
                    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "extended-properties\"><Application>ProjectRelayWizard</Application></Properties>");
    package.set("ppt/presentation.xml", presentation);
    package.set(
        "ppt/_rels/presentation.xml.rels",
        relationships(relationship("rId1", "relationships/slideMaster", "slideMasters/slideMaster1.xml") +
                      relationship("rId2", "relationships/theme", "theme/theme1.xml") +
                      relationship("rId3", "relationships/presProps", "presProps.xml") +
                      relationship("rId4", "relationships/viewProps", "viewProps.xml") +
                      relationship("rId5", "relationships/tableStyles", "tableStyles.xml")));
    package.set("ppt/presProps.xml", declaration + "<p:presentationPr" + pml + "/>");
    package.set("ppt/viewProps.xml", declaration + "<p:viewPr" + pml + "/>");
    package.set("ppt/tableStyles.xml",
                declaration + "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/"
                              "2006/main\" def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"/>");
    package.set("ppt/slideMasters/slideMaster1.xml", master);
    package.set(
        "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        relationships(relationship("rId1", "relationships/slideLayout", "../slideLayouts/slideLayout1.xml") +
                      relationship("rId2", "relationships/theme", "../theme/theme1.xml")));
    package.set("ppt/slideLayouts/slideLayout1.xml", layout);
    package.set(
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
        relationships(relationship("rId1", "relationships/slideMaster", "../slideMasters/slideMaster1.xml")));
    package.set("ppt/theme/theme1.xml", theme);
    // The presentation has no slide list yet: adding a slide takes its part, a content type, a
    // relationship and an entry in ppt/presentation.xml.
    return package;
}

} // namespace platform::slides

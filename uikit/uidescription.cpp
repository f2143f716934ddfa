/*
 * Reads a UI description XML with expat into four tables (bitmaps, colours, tags and template node
 * trees) and later builds view hierarchies from a named template. parseText clears the tables,
 * feeds the text to a Parser whose element callbacks fill them, and empties them again on any
 * failure. createView walks a template's Node tree recursively, letting the controller supply or
 * replace views and the UIViewFactory make the rest. Bitmaps stored in the table are released with
 * forget in clear.
 */
#include "uikit/uidescription.h"

#include "uikit/cbitmap.h"
#include "uikit/cviewcontainer.h"
#include "uikit/icontroller.h"
#include "uikit/uiviewcreatorattributes.h"
#include "uikit/uiviewfactory.h"

#include <cstring>
#include <expat.h>
#include <fstream>
#include <sstream>

namespace VSTGUI {
namespace {

// Caps both the open-element stack while parsing, where deeper text fails the parse, and the
// recursion depth in buildView.
constexpr int kMaxDepth = 64;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"
bool parseColor(std::string_view text, CColor& color)
{
    // Each pair of hex digits fills one channel: "#ff8000" gives 255, 128, 0 and keeps alpha at
    // 255; "#ff800080" sets alpha to 128.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8 channel[4]{0, 0, 0, 255};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        channel[c] = static_cast<uint8>(hi * 16 + lo);
    }
    color = CColor(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

// Only '/' counts as a separator; a bare file name resolves against ".".
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

// Builds the tables from expat's element callbacks.
struct UIDescription::Parser {
    UIDescription& owner;
    XML_Parser xml;
    // Names of all open elements, used to learn each new element's parent.
    std::vector<std::string> elements;
    std::vector<Node*> nodes; // open template and view nodes
    // Nonzero inside a skipped subtree, counting its open elements so end() knows when the skip is
    // over.
    int ignoredDepth{0};
    bool failed{false};

    void fail()
    {
        failed = true;
        // Stopping makes XML_Parse report an error; failed records that the stop came from the
        // content checks here.
        XML_StopParser(xml, XML_FALSE);
    }

    static UIAttributes attributesOf(const XML_Char** atts)
    {
        UIAttributes attributes;
        // expat passes a null-terminated array of name, value pairs.
        for (int i = 0; atts[i] && atts[i + 1]; i += 2)
            attributes.setAttribute(atts[i], atts[i + 1]);
        return attributes;
    }

    void start(const std::string& name, const XML_Char** atts)
    {
        // Checked before the push, so at most kMaxDepth elements are ever open.
        if (elements.size() >= kMaxDepth)
            return fail();
        const std::string parent = elements.empty() ? std::string() : elements.back();
        elements.push_back(name);
        if (ignoredDepth) {
            ++ignoredDepth;
            return;
        }
        // The root element must be vstgui-ui-description; any other root fails the whole parse.
        if (parent.empty()) {
            if (name != "vstgui-ui-description")
                fail();
            return;
        }
        UIAttributes attributes = attributesOf(atts);
        const std::string* itemName = attributes.getAttributeValue(UIViewCreator::kAttrName);
        if (parent == "vstgui-ui-description" && name == "template" && itemName) {
            auto node = std::make_unique<Node>();
            node->attributes = std::move(attributes);
            nodes.push_back(node.get());
            // The node is pushed as the open parent before ownership moves to the map; a later
            // template with the same name replaces the earlier tree.
            owner.templates[*itemName] = std::move(node);
        } else if (name == "view" && !nodes.empty() && (parent == "template" || parent == "view")) {
            auto node = std::make_unique<Node>();
            node->attributes = std::move(attributes);
            // The raw pointer becomes the new open parent while the child list takes ownership.
            Node* raw = node.get();
            nodes.back()->children.push_back(std::move(node));
            nodes.push_back(raw);
        } else if (parent == "bitmaps" && name == "bitmap" && itemName)
            addBitmap(*itemName, attributes.getAttributeValue("path"));
        else if (parent == "colors" && name == "color" && itemName) {
            CColor color;
            // A colour whose rgba is missing or malformed is dropped without failing the parse.
            if (const std::string* rgba = attributes.getAttributeValue("rgba");
                rgba && parseColor(*rgba, color))
                owner.colors[*itemName] = color;
        } else if (parent == "control-tags" && name == "control-tag" && itemName) {
            int32 tag;
            // A tag that is not a whole int32 is dropped the same way.
            if (attributes.getIntegerAttribute("tag", tag))
                owner.tags[*itemName] = tag;
        } else if (parent != "vstgui-ui-description" ||
                   (name != "bitmaps" && name != "colors" && name != "control-tags"))
            ignoredDepth = 1; // sections the kit does not use
    }

    void end()
    {
        if (elements.empty())
            return;
        const std::string name = elements.back();
        elements.pop_back();
        // The element that began a skip brings ignoredDepth from 1 back to 0 here.
        if (ignoredDepth)
            --ignoredDepth;
        else if ((name == "template" || name == "view") && !nodes.empty())
            nodes.pop_back();
    }

    void addBitmap(const std::string& name, const std::string* file)
    {
        if (!file || file->empty())
            return;
        // Absolute paths are used as written; relative ones resolve against the folder of the
        // constructor's path, also when the text came from parseText.
        const std::string full = (*file)[0] == '/' ? *file : folderOf(owner.path) + "/" + *file;
        if (CBitmap* bitmap = CBitmap::loadPNG(full)) {
            // On a repeated name the earlier bitmap is released before the new one takes its
            // place; if loading fails, the earlier entry stays.
            if (auto it = owner.bitmaps.find(name); it != owner.bitmaps.end())
                it->second->forget();
            owner.bitmaps[name] = bitmap;
        }
    }
};

UIDescription::UIDescription(std::string path) : path(std::move(path)) {}

UIDescription::~UIDescription()
{
    clear();
}

void UIDescription::clear()
{
    for (auto& entry : bitmaps)
        entry.second->forget();
    bitmaps.clear();
    colors.clear();
    tags.clear();
    templates.clear();
}

bool UIDescription::parse()
{
    // Read whole and in binary mode, so the bytes reach expat unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    return parseText(text.str());
}

bool UIDescription::parseText(std::string_view text)
{
    // Cleared first so a second parse never mixes with the first; on failure the tables are
    // cleared again, leaving nothing half-read.
    clear();
    XML_Parser xml = XML_ParserCreate("UTF-8");
    if (!xml)
        return false;
    Parser parser{*this, xml, {}, {}};
    XML_SetUserData(xml, &parser);
    XML_SetElementHandler(
        xml,
        [](void* data, const XML_Char* name, const XML_Char** atts) {
            static_cast<Parser*>(data)->start(name, atts);
        },
        [](void* data, const XML_Char*) { static_cast<Parser*>(data)->end(); });
    bool ok = true;
    // expat takes int lengths: feed large texts in pieces
    constexpr size_t kChunk = 1 << 20;
    // pos <= size lets an empty text still make one final call. A 2.5 MiB text goes in as 1, 1 and
    // 0.5 MiB pieces, the third flagged last; exactly 2 MiB ends on the second piece.
    for (size_t pos = 0; ok && pos <= text.size(); pos += kChunk) {
        const size_t n = std::min(kChunk, text.size() - pos);
        const bool last = pos + n >= text.size();
        ok = XML_Parse(xml, text.data() + pos, static_cast<int>(n), last) == XML_STATUS_OK;
        if (last)
            break;
    }
    XML_ParserFree(xml);
    if (!ok || parser.failed) {
        clear();
        return false;
    }
    return true;
}

CView* UIDescription::createView(UTF8StringPtr templateName) const
{
    if (!templateName)
        return nullptr;
    auto it = templates.find(templateName);
    if (it == templates.end())
        return nullptr;
    return buildView(*it->second, 0);
}

CView* UIDescription::buildView(const Node& node, int depth) const
{
    if (depth > kMaxDepth)
        return nullptr;
    UIAttributes attributes = node.attributes;
    // Only a template's root gets a default class; nested views without one find no creator and
    // are left out unless the controller makes them.
    if (depth == 0 && !attributes.hasAttribute(UIViewCreator::kAttrClass))
        attributes.setAttribute(UIViewCreator::kAttrClass, "CViewContainer");

    CView* view = nullptr;
    // A custom-view-name hands creation to the controller first, and its view still gets the
    // attributes of the class chain named by "class"; when it returns null the factory builds the
    // view as usual.
    if (controller && attributes.hasAttribute(UIViewCreator::kAttrCustomViewName)) {
        view = controller->createView(attributes, this);
        if (const std::string* className = attributes.getAttributeValue(UIViewCreator::kAttrClass);
            view && className)
            UIViewFactory::applyAttributes(view, *className, attributes, this);
    }
    if (!view)
        view = UIViewFactory::createView(attributes, this);
    if (!view)
        return nullptr;
    // Children are built only into containers, and a child that fails is left out without failing
    // its parent.
    if (CViewContainer* container = view->asViewContainer())
        for (const auto& child : node.children)
            if (CView* childView = buildView(*child, depth + 1))
                container->addView(childView);
    // verifyView runs after the children are added and may return a different view, which is what
    // the caller receives.
    if (controller)
        view = controller->verifyView(view, attributes, this);
    return view;
}

bool UIDescription::getTemplateSize(UTF8StringPtr templateName, CPoint& size) const
{
    if (!templateName)
        return false;
    auto it = templates.find(templateName);
    CPoint p;
    // size stays untouched when the template is unknown, has no valid "x, y" size, or either part
    // is negative.
    if (it == templates.end() || !it->second->attributes.getPointAttribute(UIViewCreator::kAttrSize, p) ||
        p.x < 0 || p.y < 0)
        return false;
    size = p;
    return true;
}

CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    auto it = bitmaps.find(name);
    return it == bitmaps.end() ? nullptr : it->second;
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    if (!name)
        return false;
    if (auto it = colors.find(name); it != colors.end()) {
        color = it->second;
        return true;
    }
    // Named colours win; otherwise the name itself is tried as a "#rrggbb" or "#rrggbbaa" literal.
    return parseColor(name, color);
}

int32 UIDescription::getTagForName(UTF8StringPtr name) const
{
    if (!name)
        return -1;
    auto it = tags.find(name);
    return it == tags.end() ? -1 : it->second;
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr name) const
{
    return controller ? controller->getControlListener(name) : nullptr;
}

} // namespace VSTGUI

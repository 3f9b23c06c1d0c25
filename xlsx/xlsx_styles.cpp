/*
 * Collects the fonts, fills, borders and cell formats that sheets use and writes them as
 * xl/styles.xml. format_of splits a look into its font, fill and border, gets each one's record
 * index from its own dictionary, and then finds or adds the format that combines those indices
 * with the alignment and wrap; the index it returns is a cell's s attribute. Records are only ever
 * appended, and xml writes just the records collected so far.
 */
#include "xlsx/xlsx_styles.h"

#include "xlsx/xlsx_xml_text.h"

#include <cstdio>

namespace xlsx {

namespace {

constexpr const char* main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A dictionary of looks: the index of `key`, added at the end of `list` when new.
template <typename T> int index_in(std::vector<T>& list, std::map<T, int>& index, const T& key, int offset = 0)
{
    // The map holds each key's index, so a repeated look costs one lookup; offset moves the
    // indices past records written ahead of the list, as fills start at 2.
    const auto found = index.find(key);
    if (found != index.end())
        return found->second;
    const int at = int(list.size()) + offset;
    list.push_back(key);
    index.emplace(key, at);
    return at;
}

std::string rgb_attribute(TXLSColorRGB rgb)
{
    char text[16];
    // Only the low 24 bits are used, with alpha FF in front: 0x123456 becomes FF123456, and any
    // higher bits of rgb are dropped.
    std::snprintf(text, sizeof text, "FF%06X", unsigned(rgb & 0xFFFFFF));
    return std::string(" rgb=\"") + text + "\"";
}

const char* border_style_name(TCellBorderStyle style)
{
    switch (style) {
    case cbsThin: return "thin";
    case cbsMedium: return "medium";
    case cbsDashed: return "dashed";
    case cbsDotted: return "dotted";
    case cbsThick: return "thick";
    case cbsDouble: return "double";
    case cbsHair: return "hair";
    // cbsNone yields nullptr, which border_xml writes as an empty side element.
    case cbsNone: break;
    }
    return nullptr;
}

std::string palette_color(TXc color)
{
    switch (color) {
    case xcBlack: return "<color" + rgb_attribute(0x000000) + "/>";
    case xcWhite: return "<color" + rgb_attribute(0xFFFFFF) + "/>";
    // Automatic and any value not listed fall through to auto="1", which leaves the colour to the
    // reader.
    case xcAutomatic: break;
    }
    return "<color auto=\"1\"/>";
}

const char* horizontal_name(TCellHorizAlignment a)
{
    switch (a) {
    case chaLeft: return "left";
    case chaCenter: return "center";
    case chaRight: return "right";
    // General alignment has no name, so it needs no alignment element.
    case chaGeneral: break;
    }
    return nullptr;
}

const char* vertical_name(TCellVertAlignment a)
{
    switch (a) {
    case cvaTop: return "top";
    case cvaCenter: return "center";
    case cvaBottom: break; // the file format's default
    }
    return nullptr;
}

std::string font_xml(const TXLSFontLook& f)
{
    std::string x = "<font>";
    if (f.bold)
        x += "<b/>";
    if (f.italic)
        x += "<i/>";
    if (f.strike_out)
        x += "<strike/>";
    // The size is always written; the colour only when the look has one, and the charset only when
    // it is not negative.
    x += "<sz val=\"" + xml_number(f.size) + "\"/>";
    if (f.has_color)
        x += "<color" + rgb_attribute(f.color) + "/>";
    // The font name goes through xml_attribute, so quotes and markup in it are escaped.
    x += "<name val=\"" + xml_attribute(f.name) + "\"/>";
    if (f.charset >= 0)
        x += "<charset val=\"" + std::to_string(f.charset) + "\"/>";
    return x + "</font>";
}

std::string fill_xml(const TXLSFillLook& f)
{
    if (!f.solid)
        return "<fill><patternFill patternType=\"none\"/></fill>";
    // A solid pattern shows fgColor; bgColor is fixed at indexed 64 for every solid fill.
    return "<fill><patternFill patternType=\"solid\"><fgColor" + rgb_attribute(f.color) +
           "/><bgColor indexed=\"64\"/></patternFill></fill>";
}

std::string border_xml(const TXLSBorderLook& b)
{
    static const char* const names[] = {"left", "right", "top", "bottom"};
    std::string x = "<border>";
    // names is indexed by the enum value, so xbLeft through xbBottom must run 0 to 3 in the order
    // left, right, top, bottom.
    for (int side = xbLeft; side <= xbBottom; ++side) {
        const TXLSBorderSide& s = b.sides[side];
        const char* style = border_style_name(s.style);
        if (!style)
            x += std::string("<") + names[side] + "/>";
        else
            x += std::string("<") + names[side] + " style=\"" + style + "\">" + palette_color(s.color) + "</" +
                 names[side] + ">";
    }
    return x + "<diagonal/></border>";
}

} // namespace

Style_Table::Style_Table()
{
    // Registering the default look first makes it format 0, font 0 and border 0, so a cell with
    // the default look needs no s attribute.
    format_of(TXLSCellLook());
}

int Style_Table::font_of(const TXLSFontLook& font) { return index_in(fonts_, font_index_, font); }

int Style_Table::fill_of(const TXLSFillLook& fill)
{
    // No fill is record 0 and the grey pattern record 1: the solid fills follow them.
    if (!fill.solid)
        return 0;
    return index_in(fills_, fill_index_, fill, 2);
}

int Style_Table::border_of(const TXLSBorderLook& border) { return index_in(borders_, border_index_, border); }

int Style_Table::format_of(const TXLSCellLook& look)
{
    // The font, fill and border are looked up first because the format's key is made of their
    // indices; the defaulted operator<=> orders Format for the map.
    const Format f{font_of(look.font), fill_of(look.fill), border_of(look.border), look.horiz, look.vert, look.wrap};
    return index_in(formats_, format_index_, f);
}

std::string Style_Table::xml() const
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    x += std::string("<styleSheet xmlns=\"") + main_namespace + "\">";

    x += "<fonts count=\"" + std::to_string(fonts_.size()) + "\">";
    for (const TXLSFontLook& f : fonts_)
        x += font_xml(f);
    x += "</fonts>";

    // fill_count adds the two fixed records written next to the solid fills in fills_.
    x += "<fills count=\"" + std::to_string(fill_count()) + "\">";
    x += fill_xml(TXLSFillLook());
    x += "<fill><patternFill patternType=\"gray125\"/></fill>";
    for (const TXLSFillLook& f : fills_)
        x += fill_xml(f);
    x += "</fills>";

    x += "<borders count=\"" + std::to_string(borders_.size()) + "\">";
    for (const TXLSBorderLook& b : borders_)
        x += border_xml(b);
    x += "</borders>";

    // A single master style; every cellXfs entry points at it through xfId 0.
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";

    x += "<cellXfs count=\"" + std::to_string(formats_.size()) + "\">";
    for (const Format& f : formats_) {
        x += "<xf numFmtId=\"0\" fontId=\"" + std::to_string(f.font) + "\" fillId=\"" + std::to_string(f.fill) +
             "\" borderId=\"" + std::to_string(f.border) + "\" xfId=\"0\"";
        // Each apply flag is set only when its record differs from record 0, the default.
        if (f.font != 0)
            x += " applyFont=\"1\"";
        if (f.fill != 0)
            x += " applyFill=\"1\"";
        if (f.border != 0)
            x += " applyBorder=\"1\"";
        const char* horiz = horizontal_name(f.horiz);
        const char* vert = vertical_name(f.vert);
        // Default alignment and no wrap close the xf at once with no alignment element; with only
        // wrap set, the element carries wrapText alone.
        if (!horiz && !vert && !f.wrap) {
            x += "/>";
            continue;
        }
        x += " applyAlignment=\"1\"><alignment";
        if (horiz)
            x += std::string(" horizontal=\"") + horiz + "\"";
        if (vert)
            x += std::string(" vertical=\"") + vert + "\"";
        if (f.wrap)
            x += " wrapText=\"1\"";
        x += "/></xf>";
    }
    x += "</cellXfs>";

    // The one Normal style is tied to master record 0.
    x += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    return x + "</styleSheet>";
}

} // namespace xlsx

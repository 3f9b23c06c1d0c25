// The look of a cell: alignment, word wrap, font, fill and borders. A cell starts with the
// workbook's default look (the default font, no fill, no borders, general alignment); the
// writer gives every distinct look one cell format in the file, shared by all cells that have it.
#pragma once

#include "vcl/ClassesSet.h"
#include "vcl/System.h"

#include <compare>
#include <cstdint>
#include <string>

namespace xlsx {

enum TCellHorizAlignment { chaGeneral, chaLeft, chaCenter, chaRight };
enum TCellVertAlignment { cvaTop, cvaCenter, cvaBottom };
enum TCellBorderStyle { cbsNone, cbsThin, cbsMedium, cbsDashed, cbsDotted, cbsThick, cbsDouble, cbsHair };
// Colours of the workbook's palette: automatic (the reader's default line colour), black, white.
enum TXc { xcAutomatic, xcBlack, xcWhite };
enum TXLSFontStyle { xfsBold, xfsItalic, xfsStrikeOut };
using TXLSFontStyles = vcl::Set<TXLSFontStyle>;

// A colour as 0xRRGGBB (red in the high byte); the top byte is ignored.
using TXLSColorRGB = std::uint32_t;

// The workbook's default font; the column width rule of the file format takes its digit width.
inline constexpr const wchar_t* default_font_name = L"Calibri";
inline constexpr double default_font_size = 11;

struct TXLSFontLook {
    std::wstring name = default_font_name;
    double size = default_font_size;
    int charset = -1; // none written
    bool bold = false;
    bool italic = false;
    bool strike_out = false;
    bool has_color = false; // else the reader's automatic text colour
    TXLSColorRGB color = 0;
    auto operator<=>(const TXLSFontLook&) const = default;
};

struct TXLSFillLook {
    bool solid = false; // else no fill
    TXLSColorRGB color = 0;
    auto operator<=>(const TXLSFillLook&) const = default;
};

struct TXLSBorderSide {
    TCellBorderStyle style = cbsNone;
    TXc color = xcAutomatic;
    auto operator<=>(const TXLSBorderSide&) const = default;
};

// The sides in the file format's order.
enum TXLSBorderIndex { xbLeft, xbRight, xbTop, xbBottom };

struct TXLSBorderLook {
    TXLSBorderSide sides[4];
    auto operator<=>(const TXLSBorderLook&) const = default;
};

struct TXLSCellLook {
    TCellHorizAlignment horiz = chaGeneral;
    TCellVertAlignment vert = cvaBottom;
    bool wrap = false;
    TXLSFontLook font;
    TXLSFillLook fill;
    TXLSBorderLook border;
    auto operator<=>(const TXLSCellLook&) const = default;
};

class TXLSFormattedObj {
public:
    void SetHorizAlignment(TCellHorizAlignment value) { look_.horiz = value; }
    void SetVertAlignment(TCellVertAlignment value) { look_.vert = value; }
    void SetWrapText(bool value) { look_.wrap = value; }

    // A Windows character set number (0-255); others are ignored.
    void SetFontCharset(int value);
    // An empty name or one longer than the 31 characters a font name may have in a workbook is
    // ignored (the font keeps its name).
    void SetFontName(const vcl::UnicodeString& value);
    // In points; a size outside the 1-409 points that a workbook allows is brought to the
    // nearest one, and a size that is not a number is ignored.
    void SetFontSize(double value);
    TXLSFontStyles GetFontStyle() const;
    void SetFontStyle(TXLSFontStyles value);
    void SetFontColor(TXLSColorRGB value);
    // A solid fill of that colour.
    void SetFillPatternForeColorRGB(TXLSColorRGB value);

    void SetBorderLeftStyle(TCellBorderStyle value) { look_.border.sides[xbLeft].style = value; }
    void SetBorderLeftColor(TXc value) { look_.border.sides[xbLeft].color = value; }
    void SetBorderRightStyle(TCellBorderStyle value) { look_.border.sides[xbRight].style = value; }
    void SetBorderRightColor(TXc value) { look_.border.sides[xbRight].color = value; }
    void SetBorderTopStyle(TCellBorderStyle value) { look_.border.sides[xbTop].style = value; }
    void SetBorderTopColor(TXc value) { look_.border.sides[xbTop].color = value; }
    void SetBorderBottomStyle(TCellBorderStyle value) { look_.border.sides[xbBottom].style = value; }
    void SetBorderBottomColor(TXc value) { look_.border.sides[xbBottom].color = value; }

    const TXLSCellLook& Look() const { return look_; }

private:
    TXLSCellLook look_;
};

} // namespace xlsx

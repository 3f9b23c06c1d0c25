// The workbook's style part: one font, fill and border record per distinct one, and one cell
// format per distinct look, so that a sheet of thousands of cells in a few looks stays a few
// records (a reader limits the number of cell formats).
#pragma once

#include "xlsx/XLSFormattedObj.h"

#include <compare>
#include <map>
#include <string>
#include <vector>

namespace xlsx {

class Style_Table {
public:
    // Index 0 of every list is the default: the default font, no fill, no border, the default
    // look. Fill 1 is the grey pattern that readers expect at that place.
    Style_Table();

    // The cell format of the look (its s attribute).
    int format_of(const TXLSCellLook& look);

    int font_count() const { return int(fonts_.size()); }
    int fill_count() const { return int(fills_.size()) + 2; }
    int border_count() const { return int(borders_.size()); }
    int format_count() const { return int(formats_.size()); }

    // The part xl/styles.xml.
    std::string xml() const;

private:
    struct Format {
        int font, fill, border;
        TCellHorizAlignment horiz;
        TCellVertAlignment vert;
        bool wrap;
        auto operator<=>(const Format&) const = default;
    };

    int font_of(const TXLSFontLook& font);
    int fill_of(const TXLSFillLook& fill);
    int border_of(const TXLSBorderLook& border);

    std::vector<TXLSFontLook> fonts_;
    std::map<TXLSFontLook, int> font_index_;
    std::vector<TXLSFillLook> fills_; // the solid ones, from record 2 on
    std::map<TXLSFillLook, int> fill_index_;
    std::vector<TXLSBorderLook> borders_;
    std::map<TXLSBorderLook, int> border_index_;
    std::vector<Format> formats_;
    std::map<Format, int> format_index_;
};

} // namespace xlsx

// The grid export's rules for one workbook cell and for merged areas.
#include "vx_grid_xls_exporter.h"

#include "vx_string_to_number.h"

#include "vcl/Graphics.h"

using namespace vcl;
using namespace xlsx;

xlsx::TXLSColorRGB GridToXlsExporter::reverseBlueReadInColor(TColor color)
{
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    // The red and blue bytes trade places. For example, 0x00336699 becomes 0x996633.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void GridToXlsExporter::exportCell(TXLSWorksheet* sheet, const GridCellData& cell, const TFont& font, int column,
                                   int row, int last_column)
{
    double number;
    // Only right-aligned text is tried as a number, so a left-aligned "123" is still written as a
    // string.
    if (cell.IsTextFlag(DT_RIGHT) && StringToNumber(cell.text, number))
        sheet->SetAsFloat(column, row, number);
    else
        sheet->SetAsString(column, row, cell.text);

    // Fetched after the value is set, so the cell exists in the sheet.
    TXLSCell* target = sheet->GetCell(column, row);
    // Bottom wins over vertical centre, and right wins over centre. Each otherwise falls back to
    // top or left.
    target->SetVertAlignment(cell.IsTextFlag(DT_BOTTOM) ? cvaBottom : cell.IsTextFlag(DT_VCENTER) ? cvaCenter : cvaTop);
    target->SetHorizAlignment(cell.IsTextFlag(DT_RIGHT) ? chaRight : cell.IsTextFlag(DT_CENTER) ? chaCenter : chaLeft);
    if (cell.IsTextFlag(DT_WORDBREAK))
        target->SetWrapText(true);

    target->SetFontCharset(font.Charset());
    target->SetFontName(font.Name());
    target->SetFontSize(font.Size());
    // Starts from the cell's current style and only adds to it; nothing here removes a style bit.
    TXLSFontStyles style = target->GetFontStyle();
    if (cell.IsStateFlag(CELL_BOLD))
        style << xfsBold;
    if (cell.IsStateFlag(CELL_ITALIC))
        style << xfsItalic;
    if (cell.IsStateFlag(CELL_STRIKEOUT))
        style << xfsStrikeOut;
    target->SetFontStyle(style);
    // GetTextColor is used so that error cells export in the grid's error colour.
    target->SetFontColor(reverseBlueReadInColor(cell.GetTextColor()));
    target->SetFillPatternForeColorRGB(reverseBlueReadInColor(cell.elem.bgColor));

    target->SetBorderBottomStyle(cbsThin);
    target->SetBorderBottomColor(xcBlack);
    target->SetBorderRightStyle(cbsThin);
    target->SetBorderRightColor(xcBlack);
    target->SetBorderLeftStyle(cbsThin);
    target->SetBorderLeftColor(xcBlack);
    target->SetBorderTopStyle(cbsThin);
    target->SetBorderTopColor(xcBlack);

    // Merged cells at columns 0, 1 and 2 of row 5 with last_column 3 give {0,5,1,5}, {1,5,2,5} and
    // {2,5,3,5}. addMergedCell joins these into {0,5,3,5}.
    if (cell.IsStateFlag(CELL_MERGED) && column < last_column)
        addMergedCell({column, row, column + 1, row});
}

void GridToXlsExporter::addMergedCell(const MergedCell& area)
{
    // The first known area that matches ends the call. An area grown here is not checked again
    // against the areas after it.
    for (MergedCell& known : merged_) {
        const bool holds_new = known.c1 <= area.c1 && area.c2 <= known.c2 && known.r1 <= area.r1 && area.r2 <= known.r2;
        if (holds_new)
            return;
        const bool held_by_new = area.c1 <= known.c1 && known.c2 <= area.c2 && area.r1 <= known.r1 && known.r2 <= area.r2;
        if (held_by_new) {
            known = area;
            return;
        }
        const auto within = [](int value, int first, int last) { return first <= value && value <= last; };
        // Both areas share their rows, and one end of the known area lies inside the new columns.
        // The same holds for shared columns and rows on the next line.
        const bool same_rows = known.r1 == area.r1 && known.r2 == area.r2 &&
                               (within(known.c1, area.c1, area.c2) || within(known.c2, area.c1, area.c2));
        const bool same_cols = known.c1 == area.c1 && known.c2 == area.c2 &&
                               (within(known.r1, area.r1, area.r2) || within(known.r2, area.r1, area.r2));
        if (same_rows || same_cols) {
            known = {std::min(known.c1, area.c1), std::min(known.r1, area.r1), std::max(known.c2, area.c2),
                     std::max(known.r2, area.r2)};
            return;
        }
    }
    merged_.push_back(area);
}

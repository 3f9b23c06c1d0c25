// The grid export's workbook content: what a column grid shows, cell by cell, with its look, its
// column widths, row heights and merged cells, on worksheet 0 of a workbook. Made for one export.
#pragma once

#include "vx_grid_cell.h"

#include "xlsx/XLSReadWriteII5.h"

#include <vector>

class VX_column_grid;

// An area of merged sheet cells: first and last column and row, 0-based, inclusive.
struct MergedCell {
    int c1, r1, c2, r2;
    bool operator==(const MergedCell&) const = default;
};

class GridToXlsExporter {
public:
    // Worksheet 0 of `xls` gets one column per grid column whose row-0 cell exists, one row per
    // shown grid row, and per row the cells that exist there, counted from the left (so a hidden
    // column moves the ones after it left).
    void Export(VX_column_grid* grid, xlsx::TXLSReadWriteII5* xls);

    // One grid cell (its record after the cell data event) at (column, row) of `sheet`: the value
    // (a number only for right-aligned text that StringToNumber reads), alignment, wrap, the font
    // of `font` with the cell's bold, italic and strike-out, text and fill colours, thin black
    // borders; a merged cell left of `last_column` adds an area with the next column.
    void exportCell(xlsx::TXLSWorksheet* sheet, const GridCellData& cell, const vcl::TFont& font, int column, int row,
                    int last_column);

    // Collects an area against those collected before: the first that contains it ends the step;
    // one it contains is replaced by it; one on the same rows touching its columns, or on the same
    // columns touching its rows, grows to hold both; else it is appended. A run of merged cells in
    // a row so becomes one area.
    void addMergedCell(const MergedCell& area);
    const std::vector<MergedCell>& MergedCells() const { return merged_; }

    // The colour with its red and blue bytes exchanged and its top byte dropped: a framework
    // colour (0x00BBGGRR) as a workbook colour (0xRRGGBB). A system colour is resolved first, so
    // that clBtnFace gives the face colour and not a near-black made of the system index.
    static xlsx::TXLSColorRGB reverseBlueReadInColor(vcl::TColor color);

private:
    VX_column_grid* grid_ = nullptr;
    xlsx::TXLSReadWriteII5* xls_ = nullptr;
    xlsx::TXLSWorksheet* sheet_ = nullptr;
    int colCount_ = 0;
    int col_ = 0;
    int row_ = 0;
    GridCellData cell_;
    std::vector<MergedCell> merged_;
};

// The worksheet's column widths and row heights, in screen pixels as the grids measure them.
// A column or row that was never asked for keeps the sheet's default size.
#pragma once

#include <map>

namespace xlsx {

class TXLSColumn {
public:
    // A width of 0 or less hides the column.
    void SetPixelWidth(int value) { width_ = value; }
    int PixelWidth() const { return width_; }
    void SetHidden(bool value) { hidden_ = value; }
    bool Hidden() const { return hidden_ || (width_ != unset && width_ <= 0); }
    bool HasWidth() const { return width_ != unset; }

    static constexpr int unset = -0x7FFFFFFF;

private:
    int width_ = unset;
    bool hidden_ = false;
};

class TXLSRow {
public:
    // A height of 0 or less hides the row.
    void SetPixelHeight(int value) { height_ = value; }
    int PixelHeight() const { return height_; }
    void SetHidden(bool value) { hidden_ = value; }
    bool Hidden() const { return hidden_ || (height_ != unset && height_ <= 0); }
    bool HasHeight() const { return height_ != unset; }

    static constexpr int unset = -0x7FFFFFFF;

private:
    int height_ = unset;
    bool hidden_ = false;
};

class TXLSColumns {
public:
    // The column (0-based), made on first use; EXLSError outside the sheet.
    TXLSColumn* GetItems(int index);
    const std::map<int, TXLSColumn>& All() const { return columns_; }

private:
    std::map<int, TXLSColumn> columns_;
};

class TXLSRows {
public:
    // The row (0-based), made on first use; EXLSError outside the sheet.
    TXLSRow* GetItems(int index);
    const std::map<int, TXLSRow>& All() const { return rows_; }

private:
    std::map<int, TXLSRow> rows_;
};

} // namespace xlsx

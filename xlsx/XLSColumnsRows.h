// The worksheet's column widths and row heights, in screen pixels as the grids measure them.
// A column or row that was never asked for keeps the sheet's default size.
#pragma once

#include <map>

namespace xlsx {

// What a column and a row share: a size of their own or none, and being hidden.
class TXLSLineSize {
public:
    void SetHidden(bool value) { hidden_ = value; }
    // Hidden, or given a size of 0 or less.
    bool Hidden() const { return hidden_ || (has_size() && pixels_ <= 0); }

protected:
    bool has_size() const { return pixels_ != unset; }
    static constexpr int unset = -0x7FFFFFFF;
    int pixels_ = unset;

private:
    bool hidden_ = false;
};

class TXLSColumn : public TXLSLineSize {
public:
    // A width of 0 or less hides the column.
    void SetPixelWidth(int value) { pixels_ = value; }
    int PixelWidth() const { return pixels_; }
    bool HasWidth() const { return has_size(); }
};

class TXLSRow : public TXLSLineSize {
public:
    // A height of 0 or less hides the row.
    void SetPixelHeight(int value) { pixels_ = value; }
    int PixelHeight() const { return pixels_; }
    bool HasHeight() const { return has_size(); }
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

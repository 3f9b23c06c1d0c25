// The common grid: the column grid that derived grids build their row model on. It keeps one
// application object (the row item) per row and hands it to every cell and every selection,
// sorts by a header click through the application's compare event, owns the class-wide default
// fonts and text styles of all grids, and shows a hint over a cell whose text does not fit.
//
// The grid itself never reorders rows: a derived grid fills the row items (countGridRows) and
// sorts them after `sort` has named the grid and column that sort.
#pragma once

#include "vx_column_grid.h"

#include "vcl/HintWindow.h"

#include <functional>
#include <vector>

class Smp_Node;

// The hint window of the common grids: white, without a window border, one centred line or
// word-wrapped lines.
class VX_HintWindow : public vcl::THintWindow {
public:
    explicit VX_HintWindow(vcl::TComponent* owner);

    // Word-wrapped text instead of one centred line.
    bool MultiLine = false;
    // Replaces the window's own painting when set.
    std::function<void(VX_HintWindow* sender, vcl::TCanvas* canvas)> OnPaint;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;
};

// Compares two row items for the sort column: negative, 0 or positive.
using TSortColEvent = std::function<int(vcl::TObject* sender, int sortColId, void* a, void* b)>;
// May refuse sorting by a column.
using TCanSortColEvent = std::function<bool(vcl::TObject* sender, int sortColId)>;

class VX_common_grid : public VX_column_grid {
public:
    explicit VX_common_grid(vcl::TComponent* owner);
    ~VX_common_grid() override;

    // ---- class-wide ----
    static int m_ref_count;                 // common grids alive
    static VX_FONT* DefFonts;               // the 12 default fonts, while a common grid lives
    static TEXT_ELEM* DefElems;             // default_text_elem
    static VX_HintWindow* m_hint;           // shared by every common grid
    static VX_common_grid* m_sort_grid;     // the grid that sorts
    static int m_sort_col_id;               // its sort column id; -1 after load
    // Loads the font of a description into table[index], with its text-metric height and its
    // average character width as margin.
    static void SetDcFont(VX_FONT* table, const FONTS_ELEM& description, int index);

    // ---- properties and events ----
    // Rows without an item that derived grids add to their row count.
    int AdditionalsRows() const { return additionalsRows_; }
    void SetAdditionalsRows(int rows) { additionalsRows_ = rows; }
    TSortColEvent OnSortCol;
    TCanSortColEvent OnCanSortCol;

    // ---- rows ----
    // The number of rows the grid should have; here RowCount.
    virtual int countGridRows();
    // Recounts the rows (countGridRows, never fewer than one data row), keeps the current row
    // inside them and repaints; the view is updated when asked.
    void ForceRedraw(bool updateView);
    // The row's item; null for a row without one.
    void* rowItem(int row) const;

    // ---- sorting ----
    // Sorts by the column: the same column again flips the direction, another column keeps it.
    virtual void sort(int colId);
    // Names this grid and its sort column for the compare function; the rows are not reordered.
    virtual void sort();

    // ---- members only the 32-bit build defines (vx_common_grid_32bit.cpp) ----
    // The row's item; null for a negative row or one past the item list.
    void* getItem(int row);
    // Compares two row items (pointers to the item pointers) through the sorting grid's
    // OnSortCol, reversed for sctUp; 0 when there is no sorting grid or no event.
    static int sort_col_proc(Smp_Node** a, Smp_Node** b);

    void WndProc(vcl::TMessage& message) override;

protected:
    bool initCellDrawing(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState) override;
    bool initCellSelecting(int col, int row) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;

    // Hides the shared hint window when it shows.
    static void hideHint();
    // An exception that OnSortCol raised inside a sort (sort_col_proc keeps it out of the C sort
    // routine) is raised again here, once the sort is over. 32-bit build only.
    static void rethrowSortError();

    // Filled by derived grids, indexed by grid row; a row past the list has no item.
    std::vector<void*> rowItems_;

private:
    void showCellHint(int col, int row);
    bool isHeaderSortClick(int x, int y);

    int additionalsRows_ = 0;
};

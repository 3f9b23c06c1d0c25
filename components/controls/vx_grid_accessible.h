// VX::GridAccessible: the column grid's accessibility object. Every cell is a child, its id
// row x 1000 + column position + 1 (the ids the grid's selection and focus events carry).
#pragma once

#include "vx_accessible.h"

#include "vcl/System.h"

class VX_column_grid;

namespace VX {

class GridAccessible : public Accessible {
public:
    // For `grid` (not owned), told the grid's window when it has one.
    explicit GridAccessible(VX_column_grid* grid);

    // The grid is going: the object no longer reads it.
    void detach() override;
    // The current cell as row x 1000 + column (without the + 1 of a child id).
    int get_current_child();

protected:
    Accessible* create_new_instance() override;
    // RowCount x 1000 + the column count: the ids of cells are not dense, so the count is
    // larger than the number of cells.
    int get_child_count() override;
    BSTR get_name(int child) override;
    int get_role(int child) override;
    int get_state(int child) override;
    int get_selection() override;
    // 0, or an id naming a cell of the grid. Not every id up to the count is one: with three
    // rows of four, 3001 would be a fourth row and 5 a fifth column, and a negative id a column
    // left of the first; cell texts asked for those reach the application's handlers.
    bool is_valid_child(int child) override;

private:
    bool row_select() const;
    // The caption that names the column at `position` (its header), empty when it has none.
    vcl::UnicodeString column_caption(int position) const;

    VX_column_grid* grid_;
    int last_column_ = 0;
};

} // namespace VX

// A column grid on a shown form for the column grid tests: set up from the plain records with
// five columns of known widths ("c0" .. "c4"), cells naming their column id and row.
#pragma once

#include "vx_column_grid.h"

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include <cstring>
#include <string>
#include <vector>

namespace column_grid_test {

// The grid's protected parts, for the tests.
struct TestColumnGrid : VX_column_grid {
    explicit TestColumnGrid(vcl::TComponent* owner) : VX_column_grid(owner) {}
    using VX_column_grid::ColumnMoved;
    using VX_column_grid::GridState;
    using VX_column_grid::isOverMenuButton;
    using VX_column_grid::KeyDown;
    using VX_column_grid::MenuButtonPressed;
    using VX_column_grid::MenuItem;
    using VX_column_grid::recalcAlignColSize;
    using VX_column_grid::SelectCell;
};

inline INIT_GRID make_record(int cols, int rows, int alignCol = -1, int fixedCols = 1, const char* id = "test.grid")
{
    INIT_GRID record{};
    record.col_count = cols;
    record.row_count = rows;
    record.align_col = alignCol;
    record.fixed_cols = fixedCols;
    record.fixed_rows = 1;
    std::strncpy(record.grid_id, id, sizeof(record.grid_id) - 1);
    record.tree_col = -1;
    return record;
}

struct ColumnGridForm {
    vcl::TForm* form;
    TestColumnGrid* grid;
    std::vector<std::string> ids;
    std::vector<std::wstring> captions;
    std::vector<GRID_COLUMN> columns;

    // `widths`: one per column (0: computed); the grid is width x height at the form's top left.
    explicit ColumnGridForm(std::vector<int> widths = {30, 60, 60, 60, 60}, int rows = 6, int alignCol = -1,
                            int fixedCols = 1, int width = 500, int height = 200, const char* gridId = "test.grid",
                            bool decimalIds = false)
    {
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(40, 40, width + 60, height + 80);
        grid = vcl::New<TestColumnGrid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, width, height);
        const int count = int(widths.size());
        for (int i = 0; i < count; ++i) {
            ids.push_back(decimalIds ? std::string() : "c" + std::to_string(i));
            captions.push_back(L"Col " + std::to_wstring(i));
        }
        for (int i = 0; i < count; ++i)
            columns.push_back(GRID_COLUMN{ids[size_t(i)].c_str(), captions[size_t(i)].c_str(), L"", widths[size_t(i)], false});
        grid->OnCellData = [](vcl::TObject*, GridCellData& cell) {
            if (cell.row > 0)
                cell.text = vcl::UnicodeString(L"r") + vcl::IntToStr(cell.row) + L"c" + vcl::IntToStr(cell.colId);
        };
        grid->init_grid(make_record(count, rows, alignCol, fixedCols, gridId), columns.data());
        form->Show();
        vcl::Application->ProcessMessages();
    }
    ~ColumnGridForm() { form->Free(); }

    // The ids in display order.
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (int position = 0; position < grid->ColCount(); ++position)
            ids.push_back(grid->get_col_id(position));
        return ids;
    }
    // The framework's widths in display order.
    std::vector<int> widths() const
    {
        std::vector<int> result;
        for (int position = 0; position < grid->ColCount(); ++position)
            result.push_back(grid->ColWidths(position));
        return result;
    }
    vcl::TPoint middle(int col, int row)
    {
        const vcl::TRect r = grid->CellRect(col, row);
        return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace column_grid_test

// A column grid on a shown form for the tests of its chooser, export and layouts: columns from a
// table of GRID_COLUMN records, cell texts by (column id, row), and a hook that may change each
// cell further.
#pragma once

#include "vx_column_grid.h"

#include "vcl/Forms.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace grid_tools_test {

struct ColumnSpec {
    const char* id;
    const wchar_t* caption;
    int width;
    bool hidden = false;
};

struct ToolsGridForm {
    vcl::TForm* form;
    VX_column_grid* grid;
    std::map<std::pair<int, int>, vcl::UnicodeString> texts; // (column id, row)
    std::function<void(GridCellData&)> fill;

    // `alignCol` is the set-up's align column id (-1 none); one fixed row, one fixed column.
    ToolsGridForm(const std::vector<ColumnSpec>& columns, int rows, int alignCol = -1, const char* gridId = "tools")
    {
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(40, 40, 640, 320);
        grid = vcl::New<VX_column_grid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 600, 260);
        grid->OnCellData = [this](vcl::TObject*, GridCellData& cell) {
            const auto found = texts.find({cell.colId, cell.row});
            if (found != texts.end())
                cell.text = found->second;
            if (fill)
                fill(cell);
        };
        std::vector<GRID_COLUMN> records;
        for (const ColumnSpec& c : columns)
            records.push_back({c.id, c.caption, L"", c.width, c.hidden});
        INIT_GRID init{};
        init.col_count = int(columns.size());
        init.row_count = rows;
        init.align_col = alignCol;
        init.fixed_cols = 1;
        init.fixed_rows = 1;
        std::strncpy(init.grid_id, gridId, sizeof init.grid_id - 1);
        form->Show();
        grid->init_grid(init, records.data());
        grid->setValidData(true);
        vcl::Application->ProcessMessages();
    }
    ~ToolsGridForm() { form->Free(); }
};

} // namespace grid_tools_test

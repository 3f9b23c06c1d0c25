// A standard grid on a form for the grid tests: cells of known sizes, texts from a table the
// test fills, painted into a bitmap through WM_PAINT.
#pragma once

#include "vx_standard_grid.h"

#include "vcl/Forms.h"

#include <functional>
#include <map>
#include <utility>

namespace grid_test {

// The grid's protected parts, for the tests.
struct TestGrid : VX_standard_grid {
    explicit TestGrid(vcl::TComponent* owner) : VX_standard_grid(owner) {}
    using VX_standard_grid::KeyDown;
};

// A grid of `cols` x `rows` 60-pixel columns at the top-left of a shown form, one fixed row and
// column, data valid. Texts come from `texts`; `fill` may change each cell further.
struct GridForm {
    vcl::TForm* form;
    TestGrid* grid;
    std::map<std::pair<int, int>, vcl::UnicodeString> texts;
    std::function<void(GridCellData&)> fill;

    GridForm(int cols, int rows, int width = 400, int height = 200)
    {
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(40, 40, width + 60, height + 80);
        grid = vcl::New<TestGrid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, width, height);
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        for (int c = 0; c < cols; ++c)
            grid->SetColWidths(c, 60);
        grid->OnCellData = [this](vcl::TObject*, GridCellData& cell) {
            const auto found = texts.find({cell.col, cell.row});
            if (found != texts.end())
                cell.text = found->second;
            if (fill)
                fill(cell);
        };
        form->Show();
        grid->UpdateView();
        vcl::Application->ProcessMessages();
    }
    ~GridForm() { form->Free(); }

    // The client area as WM_PAINT draws it.
    void paint(vcl::TBitmap& bitmap)
    {
        bitmap.SetPixelFormat(vcl::pf32bit);
        bitmap.SetSize(grid->ClientWidth(), grid->ClientHeight());
        grid->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
        GdiFlush();
    }
    // The client point at the middle of a cell.
    vcl::TPoint middle(int col, int row)
    {
        const vcl::TRect r = grid->CellRect(col, row);
        return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace grid_test

// A common grid on a shown form for the common and tree grid tests: columns set up through
// init_grid, texts from a table the test fills, row items from a list the test fills.
#pragma once

#include "vx_common_grid.h"

#include "vcl/Forms.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace common_grid_test {

// A common grid whose rows are the items of a list (plus the fixed rows).
struct ItemGrid : VX_common_grid {
    explicit ItemGrid(vcl::TComponent* owner) : VX_common_grid(owner) {}
    std::vector<void*> items;
    // When set, what countGridRows answers instead (a derived grid's mistake, for instance).
    int forcedCount = -1;

    int countGridRows() override
    {
        rowItems_.assign(size_t(FixedRows()), nullptr);
        rowItems_.insert(rowItems_.end(), items.begin(), items.end());
        return forcedCount >= 0 ? forcedCount : int(rowItems_.size());
    }
    using VX_common_grid::MouseMove;
};

// `columns` columns of `width` pixels with ids "c0", "c1" ... and captions "Column 0" ..., one
// fixed row and column, set up with init_grid on a shown form.
template <typename Grid = ItemGrid>
struct CommonGridForm {
    vcl::TForm* form;
    Grid* grid;
    std::map<std::pair<int, int>, vcl::UnicodeString> texts;   // (column id, row) -> text
    std::function<void(GridCellData&)> fill;

    explicit CommonGridForm(int columns = 4, int rows = 6, int width = 80, int formWidth = 420)
    {
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(40, 40, formWidth + 40, 300);
        grid = vcl::New<Grid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, formWidth, 240);
        grid->OnCellData = [this](vcl::TObject*, GridCellData& cell) {
            const auto found = texts.find({cell.colId, cell.row});
            if (found != texts.end())
                cell.text = found->second;
            if (fill)
                fill(cell);
        };
        ids.clear();
        captions.clear();
        for (int c = 0; c < columns; ++c) {
            ids.push_back("c" + std::to_string(c));
            captions.push_back(L"Column " + std::to_wstring(c));
        }
        std::vector<GRID_COLUMN> records;
        for (int c = 0; c < columns; ++c)
            records.push_back(GRID_COLUMN{ids[size_t(c)].c_str(), captions[size_t(c)].c_str(), L"", width, false});
        record = INIT_GRID{columns, rows, -1, 1, 1, "common_grid_test", 1, false};
        grid->init_grid(record, records.data());
        form->Show();
        grid->UpdateView();
        vcl::Application->ProcessMessages();
    }
    ~CommonGridForm() { form->Free(); }

    // The client point at the middle of a cell.
    vcl::TPoint middle(int col, int row)
    {
        const vcl::TRect r = grid->CellRect(col, row);
        return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Posts a message with a client point and lets the grid handle it.
    void post(UINT msg, WPARAM wParam, vcl::TPoint at)
    {
        PostMessageW(grid->Handle(), msg, wParam, MAKELPARAM(at.X, at.Y));
        vcl::Application->ProcessMessages();
    }
    void click(vcl::TPoint at)
    {
        post(WM_LBUTTONDOWN, MK_LBUTTON, at);
        post(WM_LBUTTONUP, 0, at);
    }
    // The cursor over the point and a mouse move there.
    void hover(vcl::TPoint at)
    {
        const vcl::TPoint screen = grid->ClientToScreen(at);
        SetCursorPos(screen.X, screen.Y);
        post(WM_MOUSEMOVE, 0, at);
    }

    INIT_GRID record{};

private:
    std::vector<std::string> ids;
    std::vector<std::wstring> captions;
};

} // namespace common_grid_test

// The column grid's column chooser: the grid's listed columns in display order, each with a
// check image (shown or hidden), moved up and down, the default layout restored, and the grid's
// align column switched on or off. Every change reaches the grid at once; the dialog only closes.
// Built in code; `VX_column_grid::executeColumnDialog` runs it.
#pragma once

#include "vx_sizeform.h"

#include "vcl/ComCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

class VX_column_grid;
class VX_custom_button;
class VX_Panel;

class Tdlg_cols : public TSizeForm {
public:
    // The state images of the list: a column shown (1) or hidden (0), plus 2 when it may not be
    // switched (grey).
    enum { check_off = 0, check_on = 1, check_grey = 2 };

    explicit Tdlg_cols(VX_column_grid* grid);

    VX_Panel* pnl_down;
    VX_Panel* pnl_down_buttons;
    vcl::TButton* btn_ok;
    VX_Panel* pnl_hline;
    VX_Panel* VX_Panel1;
    VX_Panel* pnl_main;
    vcl::TListView* list;
    VX_Panel* pnl_check;
    vcl::TCheckBox* btn_dolicz;
    VX_Panel* pnl_top;
    VX_Panel* bar_left;
    VX_custom_button* btn_move_up;
    VX_custom_button* btn_move_down;
    VX_custom_button* btn_default;
    vcl::TImageList* images_checks;
    vcl::TImageList* images_cols;

    VX_column_grid* Grid() const { return grid_; }

    // Fills the list from the grid (one item per listed column, its position as the item's data)
    // and sets up the align column's check box.
    void load_cols_to_list();
    // Move the selected item up (not items 0 and 1) or down (not item 0 nor the last): the two
    // columns change places in the grid with their widths. Nothing without a selected item.
    void btn_move_up_click(vcl::TObject* sender);
    void btn_move_down_click(vcl::TObject* sender);
    // The grid's default layout, and the list filled again.
    void btn_default_click(vcl::TObject* sender);

protected:
    // The client height fitted to the list's items.
    void DoShow() override;

private:
    void buildControls();
    void makeImages();
    void exchangeItems(int index, int other);
    void listMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void listMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    // The item whose check image lies at the point, or null.
    vcl::TListItem* checkImageItemAt(int x, int y);

    VX_column_grid* grid_;
    vcl::TListItem* downItem_ = nullptr;
};

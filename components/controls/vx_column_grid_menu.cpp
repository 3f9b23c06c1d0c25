// The column grid's popup menu behind the header button: column chooser, export, one-line list
// and fitting the column widths.
#include "vx_column_grid.h"

#include "vx_texts.h"

using namespace vcl;

// The four items' order is their MenuIndex, which menuItemClick switches on, and their menuItems_
// slot, which PopupGridMenu and setMenuColsVisible use.
void VX_column_grid::buildMenu()
{
    menu_ = New<TPopupMenu>(this);
    static const TextId captions[4] = {TextId::grid_choose_columns, TextId::grid_export_into_file, TextId::grid_one_row_list,
                                       TextId::grid_adjust_col_size};
    for (int index = 0; index < 4; ++index) {
        auto* item = New<TMenuItem>(menu_);
        item->SetCaption(GetLocalizationText(captions[index]));
        // Each item's image is the one at its own position in Images, so that list must follow the
        // same order.
        item->SetImageIndex(index);
        item->OnClick = [this](TObject* sender) { menuItemClick(sender); };
        menu_->Items()->Add(item);
        menuItems_[index] = item;
    }
    // The chooser is offered once the grid has columns with ids.
    menuItems_[0]->SetVisible(false);
    // With export disabled, the item stays in the menu, greyed, and its click handler is removed.
    if (!EnableExport) {
        menuItems_[1]->SetEnabled(false);
        menuItems_[1]->OnClick = nullptr;
    }
}

void VX_column_grid::menuItemClick(TObject* sender)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item)
        return;
    // MenuIndex is the item's position in the menu, so these cases follow buildMenu's order.
    switch (item->MenuIndex()) {
    case 0:
        executeColumnDialog();
        break;
    case 1:
        ExportGridToFile();
        break;
    case 2:
        switchOneLineList();
        break;
    case 3:
        AdjustAllColSizes(0);
        break;
    default:
        break;
    }
}

void VX_column_grid::setMenuColsVisible(bool visible)
{
    menuItems_[0]->SetVisible(visible);
}

void VX_column_grid::PopupGridMenu()
{
    // The event runs first, so its handler can change OneLineList or SaveDialog before the check
    // mark and visibility are set.
    if (OnBeforePopupGridMenu)
        OnBeforePopupGridMenu(this);
    menuItems_[2]->SetChecked(OneLineList());
    menuItems_[1]->SetVisible(SaveDialog != nullptr);
    menuItems_[3]->SetVisible(DblClickAdjustColumnSize());
    menu_->SetImages(Images);
    const TRect cell = CellRect(0, 0);
    // The menu opens at the bottom-left corner of the top-left cell, converted to screen
    // coordinates.
    const TPoint corner = ClientToScreen(TPoint(cell.Left, cell.Bottom));
    menu_->SetPopupComponent(this);
    menu_->Popup(corner.X, corner.Y);
}

// The plan's column dialog: the user orders the columns and shows or hides them; the first column
// stays where it is and stays shown.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "vx_sizeform.h"

#include <vector>

class VX_custom_button;
class VX_Panel;

namespace VX {

class TColumn;
class TColumns;

class TColumnDialog : public TSizeForm {
public:
    TColumnDialog();

    // One list item per column in collection order, the first selected; the client height
    // follows the number of columns.
    void LoadColumns(TColumns* columns);
    // Shows the dialog modally; true when it closed with OK.
    bool Execute();
    // Every column takes its item's position and is visible when its item is checked.
    void SaveColumns();
    // The pictures of the three tool buttons (2 up, 3 down, 4 defaults).
    void setImages(vcl::TCustomImageList* images);
    // The state pictures of the list: 0 hidden, 1 shown, 2 and 3 the same locked.
    void setCheckImages(vcl::TCustomImageList* images);
    TColumn* getColumn(vcl::TListItem* item) const;
    // The item of the column that this item's column is linked to, or null.
    vcl::TListItem* getLinkedItem(vcl::TListItem* item) const;
    void update_design() override;

    vcl::TListView* List() const { return list_; }
    VX_custom_button* UpButton() const { return up_; }
    VX_custom_button* DownButton() const { return down_; }
    VX_custom_button* DefaultsButton() const { return defaults_; }

private:
    void updateButtons();
    void moveSelected(int step);
    void restoreDefaults();
    void listMouseDown(int x, int y);
    void listMouseUp(int x, int y);
    // The item whose state image lies under the point, or null.
    vcl::TListItem* stateItemAt(int x, int y);
    vcl::TListItem* addItem(int index, TColumn* column, int state);
    // The columns behind the items, in list order.
    std::vector<TColumn*> itemColumns() const;
    // One item per column, in that order, checked by Visible or by DefaultVisible; the first
    // selected.
    void fillItems(const std::vector<TColumn*>& columns, bool defaults);

    TColumns* columns_ = nullptr;
    vcl::TListView* list_;
    VX_custom_button* up_;
    VX_custom_button* down_;
    VX_custom_button* defaults_;
    vcl::TListItem* pressedItem_ = nullptr;
};

} // namespace VX

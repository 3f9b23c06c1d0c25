// The column grid's column descriptions.
#include "vx_column_grid.h"

using namespace vcl;

VX_column::VX_column(TCollection* collection) : TCollectionItem(collection) {}

// Showing only sets the flag; hiding also marks the column Hidden and, while the grid uses ids,
// hides the grid column whose id is this item's index.
void VX_column::SetVisible(bool visible)
{
    visible_ = visible;
    if (visible)
        return;
    Hidden = true;
    auto* owner = dynamic_cast<VX_columns*>(Collection());
    if (owner && owner->Grid() && owner->Grid()->IsColIdMechanism())
        owner->Grid()->setColHidden(Index(), true);
}

void VX_column::Disable(bool hide)
{
    Disabled = true;
    Hidden = hide;
    // A disabled column that is also hidden goes through SetVisible, so the grid column is hidden
    // too.
    if (hide)
        SetVisible(false);
}

void VX_column::Enable(bool hide)
{
    Disabled = false;
    Hidden = hide;
    // The flag is set directly, so the grid column is not shown again here.
    visible_ = true;
}

UnicodeString VX_column::GetDisplayName() const
{
    const UnicodeString editor = Editor ? Editor->Name() : UnicodeString();
    // E.g. caption Name, mask X and editor Ed1 give "Name (X) = Ed1"; with no editor the text ends
    // in "= ".
    return Caption + L" (" + Mask + L") = " + editor;
}

void VX_column::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<VX_column*>(source)) {
        Id = other->Id;
        Caption = other->Caption;
        Mask = other->Mask;
        Width = other->Width;
        Hidden = other->Hidden;
        Disabled = other->Disabled;
        Align = other->Align;
        Hint = other->Hint;
        Editor = other->Editor;
        Tag = other->Tag;
        // The flag is copied without SetVisible, so the grid is not touched.
        visible_ = other->visible_;
        return;
    }
    TCollectionItem::Assign(source);
}

VX_columns::VX_columns(VX_column_grid* grid) : TOwnedCollection(grid, CollectionItemClass<VX_column>()), grid_(grid) {}

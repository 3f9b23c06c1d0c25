/*
 * Keeps each check box's state in a collection item, which owns the real TCheckBox made for it,
 * and places the boxes in a group box. Setters write the item's field first and then the box if it
 * exists. CheckBoxCollection::Layout makes any missing boxes, copies every item into its box and
 * lays out the visible ones column by column. It runs on item updates, visibility changes,
 * resizes, font changes and column-count changes. A click in a box is copied back into its item
 * before the group's OnCheckBoxClick sees it. The group nulls the collection's group_ before
 * freeing it, which turns Layout into a no-op during teardown.
 */
#include "vx_check_group.h"

using namespace vcl;

// ---- CheckBoxItem -------------------------------------------------------------------------------

CheckBoxItem::CheckBoxItem(TCollection* collection) : TCollectionItem(collection) {}

CheckBoxItem::~CheckBoxItem()
{
    // The box is made with no owner in Layout, so the item frees it here.
    vcl::Free(checkBox_);
    checkBox_ = nullptr;
}

CheckBoxCollection* CheckBoxItem::collection() const { return static_cast<CheckBoxCollection*>(Collection()); }

void CheckBoxItem::SetCaption(const UnicodeString& caption)
{
    caption_ = caption;
    if (checkBox_)
        checkBox_->SetCaption(caption);
}

void CheckBoxItem::SetChecked(bool checked)
{
    checked_ = checked;
    if (checkBox_)
        checkBox_->SetChecked(checked);
}

void CheckBoxItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (checkBox_)
        checkBox_->SetEnabled(enabled);
}

void CheckBoxItem::SetVisible(bool visible)
{
    visible_ = visible;
    if (checkBox_)
        checkBox_->SetVisible(visible);
    // Only visibility changes the placement; the other setters leave the layout as it is.
    if (CheckBoxCollection* owner = collection())
        owner->Layout();
}

void CheckBoxItem::Assign(TPersistent* source)
{
    // Goes through the setters, so existing boxes follow and the visibility step lays the group
    // out once more.
    if (auto* other = dynamic_cast<CheckBoxItem*>(source)) {
        SetCaption(other->caption_);
        SetChecked(other->checked_);
        SetEnabled(other->enabled_);
        SetVisible(other->visible_);
        return;
    }
    TCollectionItem::Assign(source);
}

void CheckBoxItem::checkBoxClicked(TObject*)
{
    // The item follows its box before the group's handler looks at it.
    checked_ = checkBox_->Checked();
    // Once the group's destructor has nulled group_, the click still updates checked_ but no event
    // is raised.
    CheckBoxCollection* owner = collection();
    VX_check_group* group = owner ? owner->Group() : nullptr;
    if (group && group->OnCheckBoxClick)
        group->OnCheckBoxClick(group, this);
}

// ---- CheckBoxCollection -------------------------------------------------------------------------

CheckBoxCollection::CheckBoxCollection(VX_check_group* group)
    : TCollection(CollectionItemClass<CheckBoxItem>()), group_(group)
{
}

TPersistent* CheckBoxCollection::Owner() const { return group_; }

void CheckBoxCollection::Update(TCollectionItem*) { Layout(); }

void CheckBoxCollection::countRows()
{
    visibleCount_ = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible())
            ++visibleCount_;
    // Rounds up, e.g. 7 visible items in 3 columns give 7/3 = 2 plus 1 = 3 rows; with no visible
    // items rowCount_ is 0, and the placing loop below never divides because it skips every hidden
    // item.
    rowCount_ = visibleCount_ / columnCount_ + (visibleCount_ % columnCount_ ? 1 : 0);
}

void CheckBoxCollection::Layout()
{
    // Also covers teardown, when the group's destructor has already set group_ to null.
    if (!group_ || group_->ComponentState().Contains(csDestroying))
        return;
    countRows();
    for (int i = 0; i < Count(); ++i) {
        CheckBoxItem* item = Items(i);
        if (!item->checkBox_)
            item->checkBox_ = New<TCheckBox>(nullptr);
        TCheckBox* box = item->checkBox_;
        box->SetCaption(item->Caption());
        box->SetVisible(item->Visible());
        box->SetChecked(item->Checked());
        box->SetEnabled(item->Enabled());
        box->SetParent(group_);
        // The handler captures the item, which frees this box in its own destructor.
        box->OnClick = [item](TObject* sender) { item->checkBoxClicked(sender); };
    }
    const int lineHeight = group_->LineHeight();
    // With lineHeight 21, top0 is 10 + 8 = 18, and three rows need 3 * 21 + 18 + 12 = 93 pixels.
    const int top0 = lineHeight / 2 + 8;
    const int columnWidth = group_->Width() / columnCount_ - 12;
    int k = 0;
    for (int i = 0; i < Count(); ++i) {
        CheckBoxItem* item = Items(i);
        if (!item->Visible())
            continue;
        // Fills down each column first: with 3 rows, the fourth visible item (k = 3) goes to
        // column 1, row 0.
        const int column = k / rowCount_;
        const int row = k % rowCount_;
        item->checkBox_->SetBounds(column * columnWidth + 12, row * lineHeight + top0, columnWidth, lineHeight);
        ++k;
    }
    neededHeight_ = rowCount_ * lineHeight + top0 + 12;
    // CanAutoSize reports neededHeight_, so it has to be set before the size is adjusted.
    group_->AdjustSize();
}

// ---- VX_check_group -----------------------------------------------------------------------------

VX_check_group::VX_check_group(TComponent* owner) : VX_GroupBox(owner), checkBoxes_(New<CheckBoxCollection>(this))
{
    // Its children are its items' check boxes only.
    controlStyle_ >> csAcceptsControls;
}

VX_check_group::~VX_check_group()
{
    // The items free their check boxes while the group, their parent, is still whole.
    checkBoxes_->group_ = nullptr;
    // With group_ null, the Layout calls from the items' destruction return at once.
    checkBoxes_->Free();
}

void VX_check_group::setCheckBoxes(CheckBoxCollection* checkBoxes) { checkBoxes_->Assign(checkBoxes); }

void VX_check_group::setChecked(int index, bool checked) { checkBoxes_->Items(index)->SetChecked(checked); }

bool VX_check_group::getChecked(int index) const { return checkBoxes_->Items(index)->Checked(); }

void VX_check_group::setColumnCount(int columnCount)
{
    if (columnCount < 1)
        columnCount = 1;
    // An unchanged count skips the relayout.
    if (columnCount == checkBoxes_->columnCount_)
        return;
    checkBoxes_->columnCount_ = columnCount;
    checkBoxes_->Layout();
}

bool VX_check_group::CanAutoSize(int&, int& newHeight)
{
    // The width is left as proposed; the height is the one worked out by the last Layout.
    newHeight = checkBoxes_->NeededHeight();
    return true;
}

void VX_check_group::Resize()
{
    // The base resize runs first so that Layout divides the new Width.
    VX_GroupBox::Resize();
    checkBoxes_->Layout();
}

void VX_check_group::fontChangedHandler()
{
    Canvas()->Font()->Assign(Font());
    // The box height follows the font, and only a real change triggers a relayout.
    const int lineHeight = Canvas()->TextHeight(L"Wy") + 7;
    if (lineHeight == lineHeight_)
        return;
    lineHeight_ = lineHeight;
    checkBoxes_->Layout();
}

void VX_check_group::WndProc(TMessage& message)
{
    // The base handles CM_FONTCHANGED first, so Font() already holds the new font when it is
    // measured.
    VX_GroupBox::WndProc(message);
    if (message.Msg == CM_FONTCHANGED)
        fontChangedHandler();
}

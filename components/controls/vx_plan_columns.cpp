/*
 * Keeps each column's width in step with its caption, mask and FixedWidth, and keeps the
 * collection's TotalWidth and Left positions in step with widths and visibility. The setters
 * adjust TotalWidth by the difference and call Changed, which reaches the collection's Update.
 * Update recomputes Left and TotalWidth from scratch and repaints the plan. The navigation helpers
 * walk only visible columns, honouring FirstSelectable, and removing a column clears the plan's
 * current column and closes an editor open on it.
 */
#include "vx_plan_columns.h"

#include "vx_plan.h"

#include <algorithm>
#include <vector>

using vcl::UnicodeString;

namespace VX {

// ---- TColumn

TColumn::TColumn(vcl::TCollection* collection) : vcl::TCollectionItem(collection) {}

void TColumn::setCaption(const UnicodeString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    UpdateWidth();
}

void TColumn::setMask(const UnicodeString& mask)
{
    if (mask == mask_)
        return;
    mask_ = mask;
    UpdateWidth();
}

void TColumn::setDrawTree(bool drawTree)
{
    if (drawTree == drawTree_)
        return;
    drawTree_ = drawTree;
    Changed(false);
}

void TColumn::setWidth(int width)
{
    if (width == width_)
        return;
    // Only a visible column counts toward TotalWidth. Example: a visible column going from 40 to
    // 60 adds 20, while a hidden one leaves the sum alone.
    if (visible_)
        if (TColumns* columns = getColumns())
            columns->TotalWidth += width - width_;
    width_ = width;
    Changed(false);
}

void TColumn::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    // Showing a column adds its current width and hiding it subtracts that width.
    if (TColumns* columns = getColumns())
        columns->TotalWidth += visible ? width_ : -width_;
    visible_ = visible;
    Changed(false);
}

void TColumn::UpdateWidth()
{
    // Example: a mask 120 pixels wide and a caption 80 wide give 124; without a plan, only the
    // 4-pixel margin is left.
    int width = FixedWidth;
    if (width == 0) {
        TColumns* columns = getColumns();
        TPlan* plan = columns ? columns->getPlan() : nullptr;
        if (plan)
            width = std::max(plan->TextWidth(mask_), plan->TextWidth(caption_)) + 4;
        else
            width = 4;
    }
    setWidth(width);
}

void TColumn::Assign(vcl::TPersistent* source)
{
    auto* other = dynamic_cast<TColumn*>(source);
    if (!other) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    // These fields are copied directly, so no width is recalculated here; visibility and width go
    // through their setters so TotalWidth stays right.
    caption_ = other->caption_;
    mask_ = other->mask_;
    drawTree_ = other->drawTree_;
    Editor = other->Editor;
    LinkedColumn = other->LinkedColumn;
    FixedWidth = other->FixedWidth;
    DefaultVisible = other->DefaultVisible;
    setVisible(other->visible_);
    setWidth(other->width_);
}

TColumn* TColumn::Next() const
{
    TColumns* columns = getColumns();
    if (!columns)
        return nullptr;
    for (int i = Index() + 1; i < columns->Count(); ++i)
        if (columns->getItem(i)->Visible())
            return columns->getItem(i);
    return nullptr;
}

TColumn* TColumn::Prev(bool all) const
{
    TColumns* columns = getColumns();
    if (!columns)
        return nullptr;
    // Without all, the search stops at FirstSelectable, so a column at that index has no previous
    // column.
    const int first = all ? 0 : columns->FirstSelectable;
    for (int i = Index() - 1; i >= first; --i)
        if (columns->getItem(i)->Visible())
            return columns->getItem(i);
    return nullptr;
}

TColumns* TColumn::getColumns() const { return static_cast<TColumns*>(Collection()); }

// ---- TColumns

TColumns::TColumns(TPlan* plan) : vcl::TOwnedCollection(plan, vcl::CollectionItemClass<TColumn>()), plan_(plan) {}

void TColumns::setHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    if (plan_)
        plan_->Invalidate();
}

TColumn* TColumns::Add() { return static_cast<TColumn*>(vcl::TCollection::Add()); }

TColumn* TColumns::Add(const UnicodeString& caption, const UnicodeString& mask, bool visible)
{
    // The caption and mask setters each run UpdateWidth, but they return early when the value
    // equals the current one (such as an empty caption). The last UpdateWidth covers that case.
    TColumn* column = Add();
    column->setCaption(caption);
    column->setMask(mask);
    column->setVisible(visible);
    column->DefaultVisible = visible;
    column->UpdateWidth();
    return column;
}

TColumn* TColumns::Add(const UnicodeString& caption, int fixedWidth, bool visible)
{
    TColumn* column = Add();
    // FixedWidth is set first so that the setter's UpdateWidth already uses it.
    column->FixedWidth = fixedWidth;
    column->setCaption(caption);
    column->setVisible(visible);
    column->DefaultVisible = visible;
    column->UpdateWidth();
    return column;
}

TColumn* TColumns::Add(const UnicodeString& caption, bool visible) { return Add(caption, UnicodeString(), visible); }

void TColumns::Update(vcl::TCollectionItem*)
{
    int left = 0;
    // Hidden columns keep whatever Left they had before.
    for (int i = 0; i < Count(); ++i) {
        TColumn* column = getItem(i);
        if (!column->Visible())
            continue;
        column->Left = left;
        left += column->Width();
    }
    TotalWidth = left;
    if (plan_)
        plan_->Invalidate();
}

void TColumns::Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action)
{
    vcl::TOwnedCollection::Notify(item, action);
    // Only removals and deletions count; an added item cannot be the current column.
    if (action != vcl::cnAdded && plan_ && plan_->CurrentColumn == item)
        plan_->CurrentColumn = nullptr;
    // An editor open on a column that goes has no cell left to report to.
    if (action != vcl::cnAdded && plan_ && plan_->EditorColumn() == item)
        plan_->HideEditor(false);
}

TColumn* TColumns::First(bool all) const
{
    for (int i = all ? 0 : FirstSelectable; i < Count(); ++i)
        if (getItem(i)->Visible())
            return getItem(i);
    return nullptr;
}

TColumn* TColumns::Last(bool all) const
{
    const int first = all ? 0 : FirstSelectable;
    // The i >= 0 test stops the loop at index 0 even if FirstSelectable is negative.
    for (int i = Count() - 1; i >= first && i >= 0; --i)
        if (getItem(i)->Visible())
            return getItem(i);
    return nullptr;
}

void TColumns::Sort(const std::function<bool(TColumn*, TColumn*)>& compare)
{
    std::vector<TColumn*> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(getItem(i));
    // stable_sort keeps columns that compare equal in their present order.
    std::stable_sort(order.begin(), order.end(), compare);
    // The indexes are set inside one update bracket, and the positions are recomputed once the
    // final order stands.
    BeginUpdate();
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)]->SetIndex(i);
    EndUpdate();
    Update(nullptr);
}

void TColumns::Default()
{
    Sort([](TColumn* a, TColumn* b) { return a->ID() < b->ID(); });
}

TColumn* TColumns::getItem(int index) const { return static_cast<TColumn*>(Items(index)); }

void TColumns::setItem(int index, TColumn* column) { SetItems(index, column); }

TColumn* TColumns::getId(int id) const
{
    // Linear search over the collection; the first column with a matching ID wins.
    for (int i = 0; i < Count(); ++i)
        if (getItem(i)->ID() == id)
            return getItem(i);
    return nullptr;
}

} // namespace VX

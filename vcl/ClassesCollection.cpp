/*
 * Keeps each collection's items as a vector of pointers and links every item back to its
 * collection, so both sides always agree. An item joins in two steps: insertItem in its
 * constructor sets the link and a fresh ID, and announceItem after construction checks the item
 * class, sends cnAdded and reports a change. Leaving always goes through removeItem, which runs
 * from the item's destructor or from SetCollection. Change reports reach Update only while the
 * update count is zero, so BeginUpdate/EndUpdate pairs turn many changes into one Update(nullptr)
 * at the outermost EndUpdate.
 */
#include "vcl/ClassesCollection.h"

#include "vcl/ClassesErrors.h"

#include <algorithm>

namespace vcl {

// ---- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection)
{
    // With a null collection the item stays unattached, and Index gives -1.
    if (collection)
        collection->insertItem(this);
}

// Leaving through SetCollection lets the collection send cnExtracting and drop its pointer before
// the item's memory goes.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::AfterConstruction()
{
    // Waiting until after the constructors means the class check and any overriding Notify see the
    // whole object.
    if (collection_)
        collection_->announceItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    // A move to the same collection, null to null included, sends no notifications.
    if (collection == collection_)
        return;
    if (collection_)
        collection_->removeItem(this);
    if (collection) {
        // The item is already whole here, so it is inserted and announced together; if
        // announceItem rejects its class, the item ends up in no collection.
        collection->insertItem(this);
        collection->announceItem(this);
    }
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& items = collection_->items_;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    // An item with no collection is left where it is, without an error.
    if (current < 0 || current == index)
        return;
    auto& items = collection_->items_;
    // The target must be an existing position, checked before the erase; with three items, moving
    // index 0 to 2 erases it (two left) and inserts it at 2, which is now the end.
    if (index < 0 || index >= int(items.size()))
        RaiseListIndexError(index);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // Changed(true) passes null to Update, so a move counts as a change of the whole collection.
    Changed(true);
}

UnicodeString TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::Changed(bool allItems)
{
    // Changes made while updating are dropped, not queued; the final EndUpdate reports the
    // collection as changed once.
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

// ---- TCollection

TCollection::TCollection(TCollectionItemClass itemClass) : itemClass_(itemClass) {}

TCollection::~TCollection()
{
    // The items go without reporting changes to a collection that is going too.
    updateCount_ = 1;
    // With the count at 1, Clear's BeginUpdate raises it to 2 and its EndUpdate brings it back to
    // 1, so Changed stays quiet.
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return items_[size_t(index)];
}

void TCollection::SetItems(int index, TCollectionItem* value) { Items(index)->Assign(value); }

// The item class's Create constructs the item with this collection, so it is appended and
// announced before Add returns.
TCollectionItem* TCollection::Add() { return itemClass_.Create(this); }

TCollectionItem* TCollection::Insert(int index)
{
    // Count itself is allowed; Insert(0) on two items adds the new one at index 2, then SetIndex
    // moves it to 0.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    // Items raises on a bad index before any notification; Free's destructor then removes the
    // item, which adds cnExtracting after cnDeleting.
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    BeginUpdate();
    // Each Free removes the item from items_ through its destructor, so the vector shrinks and the
    // loop ends.
    while (!items_.empty())
        items_.back()->Free();
    EndUpdate();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    // The count never drops below zero, but Changed still runs, so an unmatched EndUpdate reports
    // a change.
    if (updateCount_ > 0)
        --updateCount_;
    Changed();
}

void TCollection::Assign(TPersistent* source)
{
    const auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        // For a source that is not a collection, the base asks the source's AssignTo or raises
        // EConvertError.
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->items_)
            Add()->Assign(item);
    } catch (...) {
        // The update count is balanced before the exception goes on; items copied so far stay.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::insertItem(TCollectionItem* item)
{
    items_.push_back(item);
    item->collection_ = this;
    // nextId_ only grows, so an ID is not reused after deletions.
    item->id_ = nextId_++;
}

void TCollection::announceItem(TCollectionItem* item)
{
    if (!itemClass_.IsClassOf(item)) {
        // An item of a foreign class never stays: the collection's users rely on the class.
        items_.erase(std::find(items_.begin(), items_.end(), item));
        item->collection_ = nullptr;
        throw EListError(L"Invalid property value");
    }
    Notify(item, cnAdded);
    Changed();
}

void TCollection::removeItem(TCollectionItem* item)
{
    // Notify runs while the item is still in the list.
    Notify(item, cnExtracting);
    items_.erase(std::find(items_.begin(), items_.end(), item));
    item->collection_ = nullptr;
    Changed();
}

} // namespace vcl

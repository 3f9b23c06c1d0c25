// TCollection: an ordered list of items of one class (TCollectionItem), each knowing its
// collection, index and a stable ID; TOwnedCollection adds the persistent that owns it.
#pragma once

#include "vcl/ClassesComponent.h"

#include <vector>

namespace vcl {

class TCollection;
class TCollectionItem;

// The item class of a collection: makes a new item of the class in a collection and tells
// whether an item is of the class. CollectionItemClass<T>() gives the one of T.
struct TCollectionItemClass {
    TCollectionItem* (*Create)(TCollection* collection);
    bool (*IsClassOf)(const TCollectionItem* item);
};

template <typename T> TCollectionItemClass CollectionItemClass()
{
    return {[](TCollection* collection) -> TCollectionItem* { return New<T>(collection); },
            [](const TCollectionItem* item) { return dynamic_cast<const T*>(item) != nullptr; }};
}

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An item joins its collection in its constructor (so Collection, Index and ID hold in the
// constructors of derived items) and is announced (Notify cnAdded, Update) once it is whole, in
// AfterConstruction: items are created with New<T>(collection) or TCollection::Add. Freeing an
// item takes it out of its collection.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    void AfterConstruction() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item from its collection to another one (null: to none).
    void SetCollection(TCollection* collection);
    // Unique within the collection, never reused: the collection's next ID when the item joined.
    int ID() const { return id_; }
    // Position in the collection, -1 without one; setting it moves the item there.
    int Index() const;
    virtual void SetIndex(int index);
    // The name shown for the item; the base gives the class name.
    virtual UnicodeString GetDisplayName() const;
    UnicodeString DisplayName() const { return GetDisplayName(); }

protected:
    // Tells the collection that this item (allItems: every item) changed, unless it is updating.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass itemClass);
    ~TCollection() override;

    TCollectionItemClass ItemClass() const { return itemClass_; }
    int Count() const { return int(items_.size()); }
    // The item at index (0-based); EListError "List index out of bounds (index)" outside.
    TCollectionItem* Items(int index) const;
    // Copies value into the item at index (its Assign).
    void SetItems(int index, TCollectionItem* value);
    // A new item of the item class at the end.
    TCollectionItem* Add();
    // A new item of the item class at index.
    TCollectionItem* Insert(int index);
    // Notify(cnDeleting), then frees the item at index.
    void Delete(int index);
    // Frees every item (inside one update).
    void Clear();
    // While updating, item changes are not reported; EndUpdate of the outermost update reports
    // one change of the whole collection.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    // A collection takes another collection's items: its own are cleared and one item is added
    // per source item, copied with the item's Assign.
    void Assign(TPersistent* source) override;
    // The persistent that owns the collection; none for a plain collection.
    virtual TPersistent* Owner() const { return nullptr; }

protected:
    // Told of an item joining (cnAdded), leaving (cnExtracting) or being deleted (cnDeleting,
    // before cnExtracting).
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    // A change of item, or of the whole collection when item is null; nothing in the base.
    virtual void Update(TCollectionItem* item);
    // Update(null) unless updating.
    void Changed();

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* item);
    void announceItem(TCollectionItem* item);
    void removeItem(TCollectionItem* item);

    TCollectionItemClass itemClass_;
    std::vector<TCollectionItem*> items_;
    int updateCount_ = 0;
    int nextId_ = 0;
};

class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* owner, TCollectionItemClass itemClass) : TCollection(itemClass), owner_(owner) {}
    TPersistent* Owner() const override { return owner_; }

private:
    TPersistent* owner_;
};

} // namespace vcl

/*
 * Exercises a collection of Column items owned by a component: adding, inserting, deleting,
 * moving, freeing and reassigning items. The Columns subclass writes each Notify and Update call
 * into a text log, and every check drains that log through take. Notify entries carry the item's
 * ID, and Update entries carry either one ID or none. Each expected log string therefore spells
 * out, in order, what the collection reported for one step.
 */
#include "vcl/Classes.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

// Records Index() from inside its own constructor, so a check can see that an item already has its
// place before the derived body runs.
struct Column : TCollectionItem {
    explicit Column(TCollection* collection) : TCollectionItem(collection)
    {
        // Derived constructors already see their place, as in the VCL.
        indexAtConstruction = Index();
    }
    // Copies only the width from another Column; any other source goes to the base, which decides
    // whether it can convert.
    void Assign(TPersistent* source) override
    {
        if (auto* other = dynamic_cast<Column*>(source)) {
            width = other->width;
            return;
        }
        TCollectionItem::Assign(source);
    }
    void SetWidth(int value)
    {
        width = value;
        // Changed(false) reports a change of this item alone, which Columns logs as uID; inside
        // BeginUpdate it is held back, as the nested-update case shows.
        Changed(false);
    }
    int width = 0;
    // -2 differs from every index a collection can give, so a skipped assignment would not pass as
    // a real one.
    int indexAtConstruction = -2;
};

struct OtherItem : TCollectionItem {
    using TCollectionItem::TCollectionItem;
};

// Logs what the collection is told: "+ID" added, "xID" extracting, "-ID" deleting, "u" a change
// of everything, "uID" a change of one item.
struct Columns : TOwnedCollection {
    explicit Columns(TPersistent* owner) : TOwnedCollection(owner, CollectionItemClass<Column>()) {}
    Column* column(int index) const { return static_cast<Column*>(Items(index)); }
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        const wchar_t* sign = action == cnAdded ? L"+" : action == cnExtracting ? L"x" : L"-";
        log += sign + std::to_wstring(item->ID()) + L" ";
    }
    void Update(TCollectionItem* item) override { log += item ? L"u" + std::to_wstring(item->ID()) + L" " : L"u "; }
    // Hands over the log and leaves it empty, so each check sees only what happened since the last
    // take.
    std::wstring take()
    {
        std::wstring result;
        result.swap(log);
        return result;
    }
    std::wstring log;
};

} // namespace

TEST_CASE("collection items: add, insert, delete, move and free, each told to the collection")
{
    auto* owner = New<TComponent>(nullptr);
    Columns columns(owner);
    CHECK(columns.Owner() == owner);

    for (int i = 0; i < 3; ++i)
        columns.Add();
    // Each Add reports the new item and then a change of the whole collection.
    CHECK(columns.take() == L"+0 u +1 u +2 u ");
    CHECK(columns.column(2)->indexAtConstruction == 2);

    // IDs count up per collection: three items took 0 to 2, so the insert gets 3 though it lands
    // at index 1.
    auto* inserted = static_cast<Column*>(columns.Insert(1));
    CHECK(inserted->ID() == 3);
    CHECK(inserted->Index() == 1);
    CHECK(columns.take() == L"+3 u u ");
    // Count is 4 here, so index 6 is past the end and nothing is added.
    CHECK_THROWS_AS(columns.Insert(6), EListError);
    CHECK(columns.Count() == 4);

    inserted->SetWidth(40);
    CHECK(columns.take() == L"u3 ");

    columns.Delete(0);
    // Deleting reports the item twice, as deleting and then as extracting, and ends with a change
    // of everything.
    CHECK(columns.take() == L"-0 x0 u ");
    // IDs are never given twice, even after a deletion.
    CHECK(static_cast<Column*>(columns.Add())->ID() == 4);
    columns.take();

    // An item freed on its own leaves its collection.
    columns.column(0)->Free();
    // After Delete(0) and the Add the order is IDs 3, 1, 2, 4, so column(0) is the inserted item;
    // freeing it leaves 1, 2, 4.
    CHECK(columns.take() == L"x3 u ");
    CHECK(columns.Count() == 3);
    CHECK(columns.column(0)->ID() == 1);

    // Moving ID 4 from index 2 to 0 gives 4, 1, 2; with three items, index 3 is out of range for
    // SetIndex as for Items.
    columns.column(2)->SetIndex(0);
    CHECK(columns.column(0)->ID() == 4);
    CHECK_THROWS_AS(columns.column(0)->SetIndex(3), EListError);
    CHECK_THROWS_AS(columns.Items(3), EListError);
    CHECK_THROWS_AS(columns.Items(-1), EListError);
    owner->Free();
}

TEST_CASE("updates are reported once at the end of the outermost update")
{
    Columns columns(nullptr);
    columns.BeginUpdate();
    columns.BeginUpdate();
    columns.Add();
    static_cast<Column*>(columns.Add())->SetWidth(5);
    columns.EndUpdate();
    // While updating, additions are still reported at once but changes, the item change from
    // SetWidth included, are held; the inner EndUpdate reports nothing.
    CHECK(columns.take() == L"+0 +1 ");
    columns.EndUpdate();
    CHECK(columns.take() == L"u ");

    columns.Clear();
    // Clear extracts from the last item to the first and ends with one change.
    CHECK(columns.take() == L"x1 x0 u ");
    CHECK(columns.Count() == 0);
}

TEST_CASE("a collection takes another's items by Assign; items of a foreign class are refused")
{
    Columns source(nullptr);
    static_cast<Column*>(source.Add())->SetWidth(10);
    static_cast<Column*>(source.Add())->SetWidth(20);
    Columns copy(nullptr);
    copy.Add();
    copy.Add();
    copy.Add();
    copy.take();
    copy.Assign(&source);
    // Assign clears copy's three items last first, then adds one item per source item; the new IDs
    // continue copy's own count at 3 and 4, and Column::Assign carries the widths.
    CHECK(copy.take() == L"x2 x1 x0 +3 +4 u ");
    REQUIRE(copy.Count() == 2);
    CHECK(copy.column(0)->width == 10);
    CHECK(copy.column(1)->width == 20);

    CHECK_THROWS_AS(copy.Assign(nullptr), EConvertError);

    // (New does not free an object whose AfterConstruction raises, as the VCL does not.)
    CHECK_THROWS_AS(New<OtherItem>(&copy), EListError);
    // OtherItem is not the collection's item class, so its joining copy was refused, leaving count
    // and log as they were.
    CHECK(copy.Count() == 2);
    CHECK(copy.take().empty());

    // An item moved to another collection leaves the first one.
    Column* moved = copy.column(0);
    // SetCollection takes the item out of copy and appends it to source after its two items, hence
    // index 2.
    moved->SetCollection(&source);
    CHECK(copy.Count() == 1);
    CHECK(source.Count() == 3);
    CHECK(moved->Collection() == &source);
    CHECK(moved->Index() == 2);
    CHECK(moved->GetDisplayName() == L"Column");
}

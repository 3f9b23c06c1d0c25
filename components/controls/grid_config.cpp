/*
 * Implements the layout records: registration of their published properties with defaults,
 * member-wise copying, lookup by id or name, and the load and save paths that column grids use. A
 * Grid creates its Columns collection in its constructor, deletes it in its destructor and copies
 * it when assigned. SaveGridColumns finds the record by the grid's Id, appends one when none
 * exists and lets the grid fill it. LoadGridColumns applies a record only when one is found.
 */
#include "grid_config.h"

#include "vx_column_grid.h"

using namespace vcl;

namespace config {

namespace {

// The records' published properties: their form in the settings file.
const bool registered = [] {
    RegisterPublished<Column>("config::Column", "",
                              {Field("Id", &Column::Id).SetDefault(0), Field("Width", &Column::Width).SetDefault(0),
                               Field("Hidden", &Column::Hidden).SetDefault(false)});
    RegisterPublished<Grid>(
        "config::Grid", "",
        {Field("Name", &Grid::Name).SetDefault(0),
         ObjectProperty("Columns", [](TPersistent* o) -> TPersistent* { return static_cast<Grid*>(o)->Columns; }),
         Field("AlignCol", &Grid::AlignCol).SetDefault(true), Field("AlignColFixed", &Grid::AlignColFixed).SetDefault(false),
         Field("OneLineList", &Grid::OneLineList).SetDefault(false)});
    // The lambda runs once during static initialization. Grid's constructor names `registered`,
    // which ties the registration to any use of the records.
    return true;
}();

} // namespace

// ---- Column ---------------------------------------------------------------------------------------

Column::Column(TCollection* collection) : TCollectionItem(collection) {}

void Column::Assign(TPersistent* source)
{
    // Only a source that is a Column is copied field by field; any other source is handed to the
    // base class.
    if (auto* other = dynamic_cast<Column*>(source)) {
        Id = other->Id;
        Width = other->Width;
        Hidden = other->Hidden;
        return;
    }
    TCollectionItem::Assign(source);
}

// ---- Columns --------------------------------------------------------------------------------------

Columns::Columns() : TCollection(CollectionItemClass<Column>()) {}

Column* Columns::findColumnById(const AnsiString& id) const
{
    for (int i = 0; i < Count(); ++i)
        if (getColumn(i)->Id.str() == id.str())
            return getColumn(i);
    return nullptr;
}

// ---- Grid -----------------------------------------------------------------------------------------

Grid::Grid(TCollection* collection) : TCollectionItem(collection), Columns(new config::Columns)
{
    (void)registered;
}

Grid::~Grid() { delete Columns; }

void Grid::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<Grid*>(source)) {
        Name = other->Name;
        // The column collection is copied through the collection's Assign rather than by pointer,
        // because each Grid deletes its own Columns in its destructor.
        Columns->Assign(other->Columns);
        AlignCol = other->AlignCol;
        AlignColFixed = other->AlignColFixed;
        OneLineList = other->OneLineList;
        return;
    }
    TCollectionItem::Assign(source);
}

// ---- Grids ----------------------------------------------------------------------------------------

Grids::Grids() : TCollection(CollectionItemClass<Grid>()) {}

Grid* Grids::Add(const UnicodeString& name)
{
    auto* grid = static_cast<Grid*>(TCollection::Add());
    grid->Name = name;
    return grid;
}

Grid* Grids::FindGridConfig(const UnicodeString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (getGrid(i)->Name.str() == name.str())
            return getGrid(i);
    return nullptr;
}

void Grids::LoadGridColumns(VX_column_grid* grid) const
{
    if (Grid* record = FindGridConfig(grid->Id()))
        grid->SetColumnsFromGridData(record);
}

void Grids::SaveGridColumns(VX_column_grid* grid)
{
    // Appending only when no record is found means that repeated saves of the same grid reuse one
    // record.
    Grid* record = FindGridConfig(grid->Id());
    if (!record)
        record = Add(grid->Id());
    // The record is passed to the grid to fill; its previous columns are whatever the grid leaves
    // of them.
    grid->SetColumnsToGridData(record);
}

} // namespace config

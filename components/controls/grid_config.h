// The column layouts of column grids as persistent records: per grid (by its `Id`) the columns in
// display order with their widths and hidden state, whether its default align column was on and
// whether it was a one-line list. The records are published properties, so a settings component
// can keep any number of them in one file; the column grid reads and writes its own record.
#pragma once

#include "vcl/Classes.h"
#include "vx_config.h"

class VX_column_grid;

namespace config {

class Column : public vcl::TCollectionItem {
public:
    explicit Column(vcl::TCollection* collection);
    void Assign(vcl::TPersistent* source) override;

    vcl::AnsiString Id;   // the column's `Id`
    int Width = 0;
    bool Hidden = false;
};

class Columns : public vcl::TCollection {
public:
    Columns();

    Column* Add() { return static_cast<Column*>(TCollection::Add()); }
    Column* Insert(int index) { return static_cast<Column*>(TCollection::Insert(index)); }
    // EListError outside 0 .. Count - 1.
    Column* getColumn(int index) const { return static_cast<Column*>(Items(index)); }
    // The first record with exactly this `Id`, or null.
    Column* findColumnById(const vcl::AnsiString& id) const;
};

class Grid : public vcl::TCollectionItem {
public:
    explicit Grid(vcl::TCollection* collection);
    ~Grid() override;
    void Assign(vcl::TPersistent* source) override;

    vcl::UnicodeString Name;   // the grid's `Id`
    config::Columns* Columns;  // owned; display order
    bool AlignCol = true;
    bool AlignColFixed = false;   // kept in the file; the column grid neither writes nor reads it
    bool OneLineList = false;

    // Assigning copies the records.
    void SetColumns(config::Columns* value) { Columns->Assign(value); }
    Column* findColumnById(const vcl::AnsiString& id) const { return Columns->findColumnById(id); }
};

class Grids : public vcl::TCollection {
public:
    Grids();

    // A new record with that name at the end.
    Grid* Add(const vcl::UnicodeString& name);
    // The first record whose name equals `name` exactly (letter case counts), or null.
    Grid* FindGridConfig(const vcl::UnicodeString& name) const;
    // EListError outside 0 .. Count - 1.
    Grid* getGrid(int index) const { return static_cast<Grid*>(Items(index)); }

    // The grid's record (by its `Id`) applied to the grid; nothing when there is none.
    void LoadGridColumns(VX_column_grid* grid) const;
    // The grid's record (made at the end when missing) filled from the grid.
    void SaveGridColumns(VX_column_grid* grid);
};

// The settings component that keeps the layouts of all column grids in one settings file. Its
// construction, destruction and file side are defined with the settings-file unit; the column
// grid only asks it to load and save a grid's record.
class GridsConfig : public VX_config {
public:
    explicit GridsConfig(const vcl::UnicodeString& fileName);
    ~GridsConfig() override;

    config::Grids* Grids = nullptr;   // owned
    void SetGrids(config::Grids* value) { Grids->Assign(value); }

    void LoadGridColumns(VX_column_grid* grid) { Grids->LoadGridColumns(grid); }
    void SaveGridColumns(VX_column_grid* grid) { Grids->SaveGridColumns(grid); }
};

} // namespace config

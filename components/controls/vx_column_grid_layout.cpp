// The column grid's layout records: its columns in display order with widths and hidden state,
// written to and read from a grid record of the layout settings.
#include "vx_column_grid.h"

#include "grid_config.h"
#include "vx_column_grid_held.h"

#include "vcl/SysUtils.h"

#include <algorithm>
#include <set>
#include <string>

using namespace vcl;

// Loads the column layout only when the id mechanism is on, a GridsConfig store exists and the
// grid has a non-empty id; otherwise it does nothing.
void VX_column_grid::ReadColumnsFromConfig()
{
    if (idMechanism_ && GridsConfig && !id_.IsEmpty())
        GridsConfig->LoadGridColumns(this);
}

void VX_column_grid::WriteColumnsToConfig()
{
    if (idMechanism_ && GridsConfig && !id_.IsEmpty())
        GridsConfig->SaveGridColumns(this);
}

// Writes the columns in display order, position 0 first: each entry takes its description's Id, or
// the numeric id as text when no description exists. It also takes the remembered width, so a
// hidden column still records one, and the hidden flag.
void VX_column_grid::SetColumnsToGridData(config::Grid* record)
{
    if (!record)
        return;
    // AlignCol only records whether the current align column is the one set up at start.
    record->AlignCol = getAlignColId() == init_.align_col;
    record->OneLineList = OneLineList();
    record->Columns->Clear();
    // Positions beyond the id map are skipped, so the record never names a position without an id.
    const int count = std::min(ColCount(), int(idAtPosition_.size()));
    for (int position = 0; position < count; ++position) {
        const int id = get_col_id(position);
        config::Column* entry = record->Columns->Add();
        const VX_column* described = column(id);
        entry->Id = described ? described->Id : AnsiString(IntToStr(id));
        entry->Width = getRememberedWidth(id);
        entry->Hidden = getColHidden(id);
    }
}

// Linear search by the Id text over the ids that also have a position. It returns the first match,
// or -1 when nothing matches.
int VX_column_grid::idOfColumn(const AnsiString& columnId) const
{
    const int count = std::min(columns_->Count(), int(idAtPosition_.size()));
    for (int id = 0; id < count; ++id)
        if (columns_->Items(id)->Id.str() == columnId.str())
            return id;
    return -1;
}

void VX_column_grid::SetColumnsFromGridData(config::Grid* record)
{
    // Until the set-up ids equal positions: there is no order to restore.
    if (!record || !idMechanism_)
        return;
    const int count = std::min(ColCount(), int(idAtPosition_.size()));
    const int sortId = getSortColId();
    // Kept outside the block so UpdateView runs only after ViewHeld's destructor has given back
    // the valid flag.
    bool wasValid = false;
    {
        ViewHeld held(*this, false);
        wasValid = held.wasValid();
        // The positions before the reorder, so moveEditorsWithIds can move each editor with its
        // column.
        const std::vector<int> oldPositionOfId = positionOfId_;
        std::vector<int> oldWidth(size_t(count), 0);
        // Widths indexed by id; -1 marks a column that was hidden.
        for (int id = 0; id < count; ++id)
            oldWidth[size_t(id)] = ColWidths(get_col_nr(id));
        // The align column is unset during the reorder and set again from the record afterwards.
        VX_editors_grid::SetAlignColNumber(-1);

        // An entry naming no column, or a column an earlier entry already placed, is dropped
        // first: a repeated one would place its column twice and leave another without a place.
        std::set<int> named;
        // i only advances when the entry stays, because Delete shifts the next entry into place i.
        for (int i = 0; i < record->Columns->Count();) {
            const int id = idOfColumn(record->Columns->getColumn(i)->Id);
            if (id < 0 || !named.insert(id).second)
                record->Columns->Delete(i);
            else
                ++i;
        }
        // Described columns the record lacks are inserted at their id's index, clamped to the end,
        // with the description's own width and hidden flag. Example: count 3, entries for ids 2
        // and 0 give id 1 at index 1, so the order is 2, 1, 0.
        if (record->Columns->Count() != count)
            for (int id = 0; id < std::min(count, columns_->Count()); ++id) {
                if (named.count(id))
                    continue;
                const VX_column* described = columns_->Items(id);
                config::Column* entry = record->Columns->Insert(std::min(id, record->Columns->Count()));
                entry->Id = described->Id;
                entry->Width = described->Width;
                entry->Hidden = described->Hidden;
                named.insert(id);
            }

        const AnsiString alignKey(IntToStr(init_.align_col));
        std::vector<int> order;
        std::vector<bool> placed(size_t(count), false);
        for (int i = 0; i < record->Columns->Count(); ++i) {
            const int id = idOfColumn(record->Columns->getColumn(i)->Id);
            order.push_back(id);
            placed[size_t(id)] = true;
        }
        // Ids without a description keep their order after the recorded ones.
        for (int id = 0; id < count; ++id)
            if (!placed[size_t(id)])
                order.push_back(id);

        // Both maps are written together so idAtPosition_ and positionOfId_ stay each other's
        // inverse.
        for (int position = 0; position < count; ++position) {
            const int id = order[size_t(position)];
            idAtPosition_[size_t(position)] = id;
            positionOfId_[size_t(id)] = position;
        }
        for (int position = 0; position < count; ++position) {
            const int id = order[size_t(position)];
            // By default a column keeps its state: a hidden one gets its stored width back and
            // stays hidden, a shown one keeps its current width.
            int width = oldWidth[size_t(id)] == -1 ? widthOfId_[size_t(id)] : oldWidth[size_t(id)];
            bool hidden = oldWidth[size_t(id)] == -1;
            const config::Column* entry = position < record->Columns->Count() ? record->Columns->getColumn(position) : nullptr;
            // With AlignCol recorded, an entry naming the set-up align column leaves that column's
            // width and hidden state as they are.
            const bool keepOwn = record->AlignCol && entry && entry->Id.str() == alignKey.str();
            if (entry && !keepOwn) {
                // Only Hidden hides: a width too small to see is widened.
                width = std::max(entry->Width, minColumnWidth);
                hidden = entry->Hidden;
            }
            widthOfId_[size_t(id)] = width;
            // A width the grid refuses is skipped, so the remaining columns still get theirs.
            try {
                SetColWidths(position, hidden ? -1 : width);
            } catch (const Exception&) {
            }
        }
        setAlignColId(record->AlignCol ? init_.align_col : -1);
        SetOneLineList(record->OneLineList);
        moveEditorsWithIds(oldPositionOfId);
        // The sort column is set again by the id captured before the reorder, so it follows its
        // column to the new position.
        setSortColId(sortId);
        reapplyFixedCols();
    }
    // The view is rebuilt only if the data was valid before, and only after the held state has
    // ended.
    if (wasValid)
        UpdateView();
}

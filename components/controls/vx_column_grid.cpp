// The column grid's ids and positions, its columns addressed by id (hiding, widths, fixed, align
// and sort columns, exchanges) and its set-up from the plain records.
#include "vx_column_grid.h"

#include "grid_config.h"
#include "vx_column_grid_held.h"
#include "vx_texts.h"

#include "vcl/SysUtils.h"

#include <algorithm>

using namespace vcl;

// Class-wide settings shared by every column grid instance.
VX_save_dialog* VX_column_grid::SaveDialog = nullptr;
TCustomImageList* VX_column_grid::Images = nullptr;
bool VX_column_grid::EnableColumnLocalization = false;
config::GridsConfig* VX_column_grid::GridsConfig = nullptr;
bool VX_column_grid::EnableExport = true;
bool VX_column_grid::EnableAccessibility = true;

namespace {

// Vertical and horizontal lines, column sizing, editing, thumb tracking.
const TGridOptions COLUMN_GRID_OPTIONS{goVertLine, goHorzLine, goColSizing, goEditing, goThumbTracking};

} // namespace

// Starts with no fixed columns and with ids equal to positions.
VX_column_grid::VX_column_grid(TComponent* owner) : VX_editors_grid(owner), columns_(new VX_columns(this))
{
    setFixedCols(0);
    renewIdLists();
    buildMenu();
}

VX_column_grid::~VX_column_grid()
{
    // The column settings are written out before the column descriptions are deleted.
    WriteColumnsToConfig();
    delete columns_;
    columns_ = nullptr;
}

void VX_column_grid::WndProc(TMessage& message)
{
    // The accessibility object answers WM_GETOBJECT here (while EnableAccessibility is set);
    // every other message takes the editors grid's way.
    VX_editors_grid::WndProc(message);
}

void VX_column_grid::CreateHandle()
{
    VX_editors_grid::CreateHandle();
}

void VX_column_grid::DestroyWnd()
{
    VX_editors_grid::DestroyWnd();
}

// ---- ids and positions ----------------------------------------------------------------------------

void VX_column_grid::renewIdLists()
{
    // Resets the mapping to identity (id n at position n) and takes the current widths as the
    // remembered ones, so any earlier exchange is lost.
    const int count = ColCount();
    idAtPosition_.resize(size_t(count));
    positionOfId_.resize(size_t(count));
    widthOfId_.resize(size_t(count));
    for (int n = 0; n < count; ++n) {
        idAtPosition_[size_t(n)] = n;
        positionOfId_[size_t(n)] = n;
        widthOfId_[size_t(n)] = ColWidths(n);
    }
}

void VX_column_grid::SizeChanged(int oldColCount, int oldRowCount)
{
    VX_editors_grid::SizeChanged(oldColCount, oldRowCount);
    // Only a changed column count resets the mapping.
    if (ColCount() != int(idAtPosition_.size()))
        renewIdLists();
}

void VX_column_grid::SetColCount(int count)
{
    TCustomGrid::SetColCount(count);
    renewIdLists();
}

int VX_column_grid::get_col_id(int position) const
{
    // With the id mechanism off, positions and ids are the same; -2 passes through unchanged
    // either way.
    if (!idMechanism_ || position == -2)
        return position;
    // E.g. after positions 1 and 3 are exchanged, position 1 answers id 3; a position outside the
    // grid gives -1.
    if (position < 0 || position >= ColCount() || position >= int(idAtPosition_.size()))
        return -1;
    return idAtPosition_[size_t(position)];
}

int VX_column_grid::get_col_nr(int id) const
{
    // The inverse of get_col_id, with the same pass-through and -1 rules.
    if (!idMechanism_ || id == -2)
        return id;
    if (id < 0 || id >= ColCount() || id >= int(positionOfId_.size()))
        return -1;
    return positionOfId_[size_t(id)];
}

bool VX_column_grid::isKnownId(int id) const
{
    const int position = get_col_nr(id);
    // The id must also index the remembered widths, which setColHidden and set_width write to.
    return id >= 0 && id < int(widthOfId_.size()) && position >= 0 && position < ColCount();
}

bool VX_column_grid::getColHidden(int id) const
{
    const int position = get_col_nr(id);
    // An unknown id counts as hidden; a width of -1 is the hidden mark.
    if (position < 0 || position >= ColCount())
        return true;
    return ColWidths(position) == -1;
}

int VX_column_grid::GetFirstVisibleCol(int id) const
{
    // With id -1 the search starts after the fixed columns, otherwise after the id's position;
    // e.g. FixedCols 1 and widths 50, -1, 80 give position 2.
    int start = FixedCols() - 1;
    if (id != -1) {
        start = get_col_nr(id);
        if (start < 0)
            return 0;
    }
    for (int position = std::max(start + 1, 0); position < ColCount(); ++position)
        if (ColWidths(position) != -1)
            return position;
    // 0 also stands for "none found".
    return 0;
}

int VX_column_grid::GetLastVisibleCol(int id) const
{
    int start = ColCount();
    if (id != -1) {
        start = get_col_nr(id);
        if (start < 0)
            return 0;
    }
    // Searches from just before the id's position, or from the last column, down to the first
    // scrolled one.
    for (int position = std::min(start, ColCount()) - 1; position >= FixedCols(); --position)
        if (ColWidths(position) != -1)
            return position;
    return 0;
}

VX_column* VX_column_grid::column(int id) const
{
    // The descriptions are indexed by id, not by position.
    if (id < 0 || id >= columns_->Count())
        return nullptr;
    return columns_->Items(id);
}

TWinControl* VX_column_grid::getColEditors(int id) const
{
    const int position = get_col_nr(id);
    return position < 0 ? nullptr : VX_editors_grid::getColEditors(position);
}

void VX_column_grid::setColEditors(int id, TWinControl* control)
{
    const int position = get_col_nr(id);
    if (position < 0 || position >= ColCount())
        return;
    VX_editors_grid::setColEditors(position, control);
}

// ---- columns by id --------------------------------------------------------------------------------

void VX_column_grid::setColHidden(int id, bool hide)
{
    if (!isKnownId(id))
        return;
    const int position = get_col_nr(id);
    {
        ViewHeld held(*this, false);
        // The current width is remembered before hiding, so showing brings it back.
        const int width = ColWidths(position);
        if (width != -1)
            widthOfId_[size_t(id)] = width;
        // A column hidden before it ever had a width comes back at the default width.
        int shown = widthOfId_[size_t(id)];
        if (shown <= 0)
            shown = DefaultColWidth();
        // A failed width change is swallowed, and the fixed area is still reapplied after it.
        try {
            SetColWidths(position, hide ? -1 : shown);
        } catch (const Exception&) {
        }
        // Hiding or showing a column next to the fixed area can change how many columns are fixed.
        reapplyFixedCols();
    }
    VX_editors_grid::ColWidthsChanged();
}

void VX_column_grid::set_width(int id, int width)
{
    if (!isKnownId(id))
        return;
    widthOfId_[size_t(id)] = width;
    // The align column takes the value as its minimum width instead of a column width.
    if (id == getAlignColId()) {
        SetAlignColMinWidth(width);
        return;
    }
    const int position = get_col_nr(id);
    // A hidden column stays hidden: the width is what it gets back when shown.
    if (ColWidths(position) == -1)
        return;
    try {
        SetColWidths(position, width);
    } catch (const Exception&) {
    }
}

void VX_column_grid::setColWidths(int position, int width)
{
    const int id = get_col_id(position);
    // Unknown ids and unchanged widths return without writing the config.
    if (!isKnownId(id) || widthOfId_[size_t(id)] == width)
        return;
    set_width(id, width);
    if (IsValidData())
        WriteColumnsToConfig();
}

int VX_column_grid::getRememberedWidth(int id) const
{
    return id >= 0 && id < int(widthOfId_.size()) ? widthOfId_[size_t(id)] : -1;
}

// The requested count is stored even when it cannot be applied yet, and negative counts are
// ignored.
void VX_column_grid::setFixedCols(int count)
{
    if (count < 0)
        return;
    fixedColsStored_ = count;
    int fixed = count;
    // Hidden columns right after the fixed ones join the fixed area: a count of 1 with widths 60,
    // -1, -1, 80 fixes 3.
    if (idMechanism_)
        while (fixed < ColCount() && ColWidths(fixed) == -1)
            ++fixed;
    // The framework keeps at least one scrolled column.
    if (fixed < ColCount() && fixed != FixedCols())
        TCustomGrid::SetFixedCols(fixed);
}

void VX_column_grid::reapplyFixedCols()
{
    setFixedCols(fixedColsStored_);
}

int VX_column_grid::getAlignColId() const
{
    return get_col_id(VX_editors_grid::AlignColNumber());
}

void VX_column_grid::setAlignColId(int id)
{
    VX_editors_grid::SetAlignColNumber(get_col_nr(id));
}

bool VX_column_grid::getAlignColFixed()
{
    if (!idMechanism_)
        return false;
    const int position = get_col_nr(init_.align_col);
    // Fixed means the fixed area ends just after the align column and that column is not the last
    // visible one.
    return position >= 0 && FixedCols() == position + 1 && position != GetLastVisibleCol(-1);
}

void VX_column_grid::setAlignColFixed(bool fixed)
{
    if (!idMechanism_)
        return;
    const int position = get_col_nr(init_.align_col);
    // Fixing uses the align column's position + 1; unfixing goes back to the fixed count of the
    // set-up record.
    const int count = fixed ? position + 1 : init_.fixed_cols;
    if (fixed && position < 0)
        return;
    if (count >= 0 && count < ColCount())
        TCustomGrid::SetFixedCols(count);
}

int VX_column_grid::getSortColId() const
{
    return get_col_id(SortColNumber());
}

void VX_column_grid::setSortColId(int id)
{
    SetSortColNumber(get_col_nr(id));
}

// Each id's editor moves from its old position to its new one; positions left without an id get
// null.
void VX_column_grid::moveEditorsWithIds(const std::vector<int>& oldPositionOfId)
{
    // The list moves as a whole: its editors stay attached to this grid.
    std::vector<TWinControl*> moved(editors_.size(), nullptr);
    for (size_t id = 0; id < oldPositionOfId.size(); ++id) {
        const int from = oldPositionOfId[id];
        const int to = get_col_nr(int(id));
        if (from < 0 || to < 0 || size_t(from) >= editors_.size())
            continue;
        if (size_t(to) >= moved.size())
            moved.resize(size_t(to) + 1, nullptr);
        moved[size_t(to)] = editors_[size_t(from)];
    }
    editors_ = moved;
}

void VX_column_grid::ExchangeColumns(int position1, int position2, bool moveWidths)
{
    const int count = std::min(ColCount(), int(idAtPosition_.size()));
    if (position1 < 0 || position2 < 0 || position1 >= count || position2 >= count || position1 == position2)
        return;
    const int alignId = getAlignColId();
    const int sortId = getSortColId();
    bool alignFixed = false;
    {
        ViewHeld held(*this, true);
        // The align number is cleared during the swap and restored by id afterwards, like the sort
        // column.
        VX_editors_grid::SetAlignColNumber(-1);
        alignFixed = getAlignColFixed();
        std::swap(idAtPosition_[size_t(position1)], idAtPosition_[size_t(position2)]);
        // Both lists are kept inverse to each other after the swap.
        positionOfId_[size_t(idAtPosition_[size_t(position1)])] = position1;
        positionOfId_[size_t(idAtPosition_[size_t(position2)])] = position2;
        exchangeEditors(position1, position2);
        // With moveWidths the widths follow their columns, and the align column is reset to its
        // minimum width.
        if (moveWidths) {
            const int width1 = ColWidths(position1);
            const int width2 = ColWidths(position2);
            SetColWidths(position1, width2);
            SetColWidths(position2, width1);
            const int alignPosition = get_col_nr(alignId);
            if (alignId >= 0 && alignPosition >= 0)
                SetColWidths(alignPosition, AlignColMinWidth());
        }
        setSortColId(sortId);
    }
    reapplyFixedCols();
    setAlignColId(alignId);
    if (alignFixed)
        setAlignColFixed(true);
}

void VX_column_grid::ColumnMoved(int fromIndex, int toIndex)
{
    VX_editors_grid::ColumnMoved(fromIndex, toIndex);
    // A move onto itself would never reach its end below.
    if (fromIndex == toIndex)
        return;
    // Bubbles the moved id by single exchanges: moving 1 to 4 exchanges (1,4), (1,3), (1,2), so
    // ids b, c, d, e at positions 1 to 4 become c, d, e, b.
    const int step = toIndex < fromIndex ? 1 : -1;
    for (int other = toIndex; other != fromIndex; other += step)
        ExchangeColumns(fromIndex, other, false);
}

// ---- set-up ---------------------------------------------------------------------------------------

void VX_column_grid::init_grid(const INIT_GRID& record, const GRID_COLUMN* entries)
{
    columns_->Clear();
    for (int i = 0; i < record.col_count; ++i) {
        VX_column* column = columns_->Add();
        if (!entries)
            continue;
        const GRID_COLUMN& entry = entries[i];
        column->Id = AnsiString(entry.id);
        UnicodeString caption(entry.caption);
        if (EnableColumnLocalization) {
            const AnsiString key(caption);
            // The caption serves as both the lookup key and the fallback text.
            if (const wchar_t* text = GetLocalizationText(key.c_str(), caption.c_str()))
                caption = UnicodeString(text);
        }
        column->Caption = caption;
        column->Mask = UnicodeString(entry.mask);
        column->Width = entry.width;
        column->Hidden = entry.hidden;
    }
    init_grid(record, false);
}

void VX_column_grid::init_grid(const INIT_GRID& record, bool keepViewNotUpdated)
{
    // The application's cell-change handler must not see the set-up's moves.
    struct SelectCellDetached {
        // The handler is restored when the set-up returns, also when it throws.
        TSelectCellEvent& event;
        TSelectCellEvent saved;
        explicit SelectCellDetached(TSelectCellEvent& e) : event(e), saved(std::move(e)) { event = nullptr; }
        ~SelectCellDetached() { event = std::move(saved); }
    } detached(OnSelectCell);

    DontUpdateView();
    VX_editors_grid::SetAlignColNumber(-1);
    // During the set-up, ids are positions; the mechanism is switched on only after widths, hiding
    // and alignment are in place.
    idMechanism_ = false;
    init_ = record;
    // Terminates grid_id even when the record fills the whole buffer.
    init_.grid_id[sizeof(init_.grid_id) - 1] = 0;
    id_ = UnicodeString(init_.grid_id);
    SetColCount(record.col_count);
    SetRowCount(record.row_count);
    setFixedCols(record.fixed_cols);
    SetFixedRows(record.fixed_rows);
    setDefaultColumnSettings();
    SetDefaultRowHeight();
    setAlignColId(record.align_col);
    SetUseChecks(true);
    SetUseChecksOptions(TChecksOptions{ucDrawCheck, ucDrawSelected});
    SetOptions(COLUMN_GRID_OPTIONS);
    idMechanism_ = true;
    // With ids active, hidden columns at the fixed boundary are now counted as fixed.
    reapplyFixedCols();
    ReadColumnsFromConfig();
    // The editors are attached by id after the config is read.
    for (int id = 0; id < std::min(columns_->Count(), ColCount()); ++id)
        if (columns_->Items(id)->Editor)
            setColEditors(id, columns_->Items(id)->Editor);
    setMenuColsVisible(true);
    SetCol(GetFirstVisibleCol(-1));
    if (!keepViewNotUpdated)
        UpdateView();
}

void VX_column_grid::setDefaultColumnSettings()
{
    const int count = std::min({init_.col_count, columns_->Count(), ColCount()});
    for (int id = 0; id < count; ++id) {
        VX_column* column = columns_->Items(id);
        // An empty Id becomes the column's number as text, and a width of 0 becomes the measured
        // width.
        if (column->Id.IsEmpty())
            column->Id = AnsiString(IntToStr(id));
        if (column->Width == 0)
            column->Width = FindColWidth(id);
        setColWidths(id, column->Width);
        setColHidden(id, column->Hidden);
        if (id == init_.align_col)
            SetAlignColMinWidth(column->Width);
    }
}

int VX_column_grid::FindColWidth(int id)
{
    VX_column* column = this->column(id);
    if (!column)
        return DefaultColWidth();
    auto measure = [this](const UnicodeString& text, int elem) {
        // Empty text counts only the font margin; other text counts its extent + 10 + margin.
        const VX_FONT& font = Fonts()[TextElems()[elem].font];
        if (text.IsEmpty())
            return font.margin;
        TCanvas* canvas = DrawCanvas();
        canvas->Font()->Assign(font.font);
        SIZE size{};
        GetTextExtentPoint32W(canvas->Handle(), text.c_str(), text.Length(), &size);
        return int(size.cx) + 10 + font.margin;
    };
    // Id 0 makes room for the button, and wide headers add 21 to the caption.
    const int extra = id == 0 ? buttonWidth_ + 1 : init_.wide_headers ? 21 : 0;
    // The wider of the mask (text element 9) and the caption (element 1) wins.
    return std::max(measure(column->Mask, 9), measure(column->Caption, 1) + extra);
}

void VX_column_grid::set_to_default()
{
    const int sortId = getSortColId();
    const int count = std::min(ColCount(), int(idAtPosition_.size()));
    {
        ViewHeld held(*this, true);
        VX_editors_grid::SetAlignColNumber(-1);
        // The old positions are kept so that the editors can follow their ids afterwards.
        const std::vector<int> oldPositionOfId = positionOfId_;
        for (int id = 0; id < count; ++id) {
            idAtPosition_[size_t(id)] = id;
            positionOfId_[size_t(id)] = id;
            int width = widthOfId_[size_t(id)];
            bool hidden = false;
            if (VX_column* column = this->column(id)) {
                // The description's width wins; without one it is measured; ids with no
                // description keep their remembered width.
                width = column->Width > 0 ? column->Width : FindColWidth(id);
                hidden = column->Hidden;
            }
            widthOfId_[size_t(id)] = width;
            try {
                SetColWidths(id, hidden ? -1 : width);
            } catch (const Exception&) {
            }
        }
        moveEditorsWithIds(oldPositionOfId);
        setSortColId(sortId);
        if (init_.align_col >= 0 && init_.align_col < count)
            SetColWidths(get_col_nr(init_.align_col), AlignColMinWidth());
    }
    setAlignColId(init_.align_col);
    if (VX_column* align = column(init_.align_col))
        SetAlignColMinWidth(align->Width);
    reapplyFixedCols();
}

// ---- layout ---------------------------------------------------------------------------------------

void VX_column_grid::AdjustAllColSizes(int rows)
{
    const int alignPosition = VX_editors_grid::AlignColNumber();
    // Only scrolled, visible columns other than the align column are fitted to the first rows
    // rows, and the align column is worked out last.
    for (int position = FixedCols(); position < ColCount(); ++position)
        if (position != alignPosition && ColWidths(position) > 0)
            SetColWidths(position, getCellsMaxWidth(position, rows));
    recalcAlignColSize(-1);
}

void VX_column_grid::switchOneLineList()
{
    DontUpdateView();
    SetOneLineList(!OneLineList());
    UpdateView();
    if (OnOneLineListChanged)
        OnOneLineListChanged(this);
    // The new mode is saved after the handler has run.
    WriteColumnsToConfig();
}

UnicodeString VX_column_grid::getGridTitle() const
{
    // Gives "doc - id", or whichever of the two is non-empty.
    if (documentName_.IsEmpty())
        return id_;
    if (id_.IsEmpty())
        return documentName_;
    return documentName_ + L" - " + id_;
}

void VX_column_grid::SetDocumentNameFromFileName(const UnicodeString& path)
{
    exportFolder_ = ExtractFilePath(path);
    // E.g. orders.xml gives the document name orders.
    documentName_ = ChangeFileExt(ExtractFileName(path), UnicodeString());
}

void VX_column_grid::get_default_colors(bool fixed, TEXT_ELEM& element)
{
    // A temporary cell, fixed or normal, computes its font and colours, which are then copied into
    // element.
    GridCellData cell;
    cell.grid = this;
    cell.type = fixed ? 1 : 0;
    cell.stateFlags = fixed ? CELL_FIXED : 0;
    cell.UpdateFontAndColors();
    element = cell.elem;
}

void VX_column_grid::recalcAlignColSize(int width)
{
    // From -1 upward the editors grid handles the align column; below that, every visible column
    // whose description has Align shares the rest of the width.
    if (VX_editors_grid::AlignColNumber() >= -1) {
        VX_editors_grid::recalcAlignColSize(width);
        return;
    }
    if (width == -1)
        width = HandleAllocated() ? int(ClientRect().Width()) : Width();
    // Grid lines and columns that are not shared count as used.
    int used = ColCount() * GridLineWidth();
    std::vector<int> sharing;
    for (int position = 0; position < ColCount(); ++position) {
        const VX_column* described = column(get_col_id(position));
        if (!described || !described->Align) {
            if (ColWidths(position) > 0)
                used += ColWidths(position);
        } else if (ColWidths(position) != -1)
            sharing.push_back(position);
    }
    if (sharing.empty())
        return;
    // E.g. a width of 501 with 300 used and two sharing columns gives 100 and then 201 - 100 =
    // 101, each raised to at least AlignColMinWidth.
    const int rest = width - used;
    const int each = rest / int(sharing.size());
    int given = 0;
    for (size_t i = 0; i < sharing.size(); ++i) {
        // The last one takes what the division left over.
        const int share = std::max(i + 1 < sharing.size() ? each : rest - given, AlignColMinWidth());
        given += share;
        if (ColWidths(sharing[i]) != share)
            SetColWidths(sharing[i], share);
    }
}

void VX_column_grid::ColWidthsChanged()
{
    VX_editors_grid::ColWidthsChanged();
    // widening_ stops the SetColWidths calls below from re-entering this loop.
    if (!IsValidData() || widening_)
        return;
    widening_ = true;
    for (int position = 0; position < ColCount(); ++position) {
        int width = ColWidths(position);
        if (width == -1)
            continue;
        // Widths under minColumnWidth are raised to it, and the final width is remembered for the
        // column's id.
        if (width < minColumnWidth) {
            SetColWidths(position, minColumnWidth);
            width = minColumnWidth;
        }
        const int id = get_col_id(position);
        if (id >= 0 && id < int(widthOfId_.size()))
            widthOfId_[size_t(id)] = width;
    }
    widening_ = false;
    // The config is written only after the set-up has switched ids on.
    if (idMechanism_)
        WriteColumnsToConfig();
}

void VX_column_grid::RowHeightsChanged()
{
    VX_editors_grid::RowHeightsChanged();
}

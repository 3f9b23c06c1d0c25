// The column grid: an editors grid whose columns carry stable ids, so that the application
// addresses them by id while the user reorders, hides and resizes them. It keeps a collection of
// column descriptions, sets itself up from plain records, draws a menu button in the top-left
// header cell with a popup menu (column chooser, export, one-line list, fit widths), can share
// the free width among several columns, lets rows be dragged, and keeps its column layout in the
// grids' layout settings (grid_config.h).
//
// Ids and positions: a position is where a column shows now (what the framework grid knows); an
// id is the column's index in `Columns`. Until `init_grid` switches the mechanism on, ids equal
// positions. Every member says which of the two it takes.
#pragma once

#include "vx_editors_grid.h"

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

#include <functional>
#include <vector>

namespace config {
class Grid;
class GridsConfig;
} // namespace config
namespace xlsx {
class TXLSReadWriteII5;
}
class VX_column_grid;
class VX_save_dialog;
namespace VX {
class GridAccessible;
}

// One column's description; its index in the collection is the column's id.
class VX_column : public vcl::TCollectionItem {
public:
    explicit VX_column(vcl::TCollection* collection);

    vcl::AnsiString Id;
    vcl::UnicodeString Caption;
    // A sample text that sizes the column.
    vcl::UnicodeString Mask;
    int Width = 0;
    bool Hidden = false;
    // The user cannot show or hide it in the column chooser.
    bool Disabled = false;
    // Shares the free width when the grid's align column id is -2.
    bool Align = false;
    // The common grid shows cell hints in this column.
    bool Hint = false;
    vcl::TWinControl* Editor = nullptr;
    int Tag = 0;

    // Listed in the column chooser; false also hides the column (in the grid once it is set up).
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Disabled; Hidden = hide; not listed when hiding.
    void Disable(bool hide);
    // Enabled, Hidden = hide, listed.
    void Enable(bool hide);

    // Caption + " (" + Mask + ") = " + the editor's name.
    vcl::UnicodeString GetDisplayName() const override;
    void Assign(vcl::TPersistent* source) override;

private:
    bool visible_ = true;
};

// The grid's column descriptions; id n is the n-th item.
class VX_columns : public vcl::TOwnedCollection {
public:
    explicit VX_columns(VX_column_grid* grid);

    // EListError outside 0 .. Count - 1.
    VX_column* Items(int index) const { return static_cast<VX_column*>(TCollection::Items(index)); }
    VX_column* operator[](int index) const { return Items(index); }
    VX_column* Add() { return static_cast<VX_column*>(TCollection::Add()); }
    VX_column_grid* Grid() const { return grid_; }

private:
    VX_column_grid* grid_;
};

// The set-up record, copied whole into the grid.
struct INIT_GRID {
    int col_count;
    int row_count;
    // Id of the column that may be the align column; -1 none, -2 the columns with `Align` set.
    int align_col;
    int fixed_cols;
    int fixed_rows;
    char grid_id[128];   // 8-bit, zero-terminated
    int tree_col;        // read by the tree grid
    // 21 pixels are added to the caption width of every column but the first.
    bool wide_headers;
};

// One column of the set-up.
struct GRID_COLUMN {
    const char* id;
    const wchar_t* caption;
    const wchar_t* mask;
    int width;   // 0: computed from caption and mask
    bool hidden;
};

using TGridExportXlsEvent = std::function<void(vcl::TObject* sender, xlsx::TXLSReadWriteII5* xls)>;
using TGridExportCsvEvent = std::function<void(vcl::TObject* sender, vcl::TStringList* list)>;
using TGridRowDragEvent = std::function<void(vcl::TObject* sender, int from, int to, const vcl::TPoint& point, bool& can)>;
using TGridDrawBackgroundEvent =
    std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas, int col, int row, TEXT_ELEM& te, const vcl::TRect& rect,
                       int cellType, int cellState, bool& defaultDrawing)>;
using TGridGetEditorEvent = std::function<void(vcl::TObject* sender, int colId, int row, vcl::TWinControl*& editor)>;

class VX_column_grid : public VX_editors_grid {
public:
    explicit VX_column_grid(vcl::TComponent* owner);
    ~VX_column_grid() override;

    // ---- class-wide ----
    static VX_save_dialog* SaveDialog;          // the export's save dialog; none until set
    static vcl::TCustomImageList* Images;       // the popup menu's images
    static bool EnableColumnLocalization;       // captions are looked up as text keys
    static config::GridsConfig* GridsConfig;    // keeps the layouts; none until set
    static bool EnableExport;                   // read when a grid is created
    static bool EnableAccessibility;

    // ---- properties ----
    bool AlignColFixed() { return getAlignColFixed(); }
    void SetAlignColFixed(bool value) { setAlignColFixed(value); }
    // The align column's id; -2 shares the free width among the columns with `Align` set.
    int AlignColNumber() const { return getAlignColId(); }
    void SetAlignColNumber(int id) { setAlignColId(id); }
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    VX_columns* Columns() const { return columns_; }
    void SetColumns(VX_columns* columns) { columns_->Assign(columns); }
    const vcl::UnicodeString& DocumentName() const { return documentName_; }
    void SetDocumentName(const vcl::UnicodeString& name) { documentName_ = name; }
    const vcl::UnicodeString& Id() const { return id_; }
    void SetId(const vcl::UnicodeString& id) { id_ = id; }
    // Counted in positions, hidden ones included; the framework's count skips hidden columns.
    void SetFixedCols(int count) { setFixedCols(count); }
    int SortColId() const { return getSortColId(); }
    void SetSortColId(int id) { setSortColId(id); }
    bool ShowButtonAndMenu() const { return showButtonAndMenu_; }
    void SetShowButtonAndMenu(bool value);

    // ---- events ----
    TGridExportXlsEvent OnExportXls;
    TGridExportCsvEvent OnExportCsv;
    TGridRowDragEvent OnCanDragRow;
    TGridRowDragEvent OnCanDropRow;
    TGridDrawBackgroundEvent OnDrawBackground;   // kept for the application; the grid does not raise it
    vcl::TNotifyEvent OnOneLineListChanged;
    vcl::TNotifyEvent OnBeforePopupGridMenu;
    vcl::TNotifyEvent OnColumnDialogClose;
    TGridGetEditorEvent OnGetEditor;

    // Setting the count renews the id lists (id n at position n).
    void SetColCount(int count);

    // ---- ids and positions ----
    // The id at a position / the position of an id: the argument itself while the mechanism is
    // off or for -2; -1 outside 0 .. ColCount - 1.
    int get_col_id(int position) const;
    int get_col_nr(int id) const;
    bool IsColIdMechanism() const { return idMechanism_; }
    // True when the id has no position or its column is hidden (width -1).
    bool getColHidden(int id) const;
    // The first shown position after the id's (after FixedCols - 1 for -1); 0 when none.
    int GetFirstVisibleCol(int id) const;
    // The last shown position before the id's (before ColCount for -1), not left of FixedCols;
    // 0 when none.
    int GetLastVisibleCol(int id) const;
    int getCurrentColId() const { return get_col_id(Col()); }
    // The description of a column id; null for an id without one.
    VX_column* column(int id) const;
    // The editor of a column id (the editors grid's list through the id's position).
    vcl::TWinControl* getColEditors(int id) const;
    void setColEditors(int id, vcl::TWinControl* control);

    // ---- columns by id ----
    void setColHidden(int id, bool hide);
    // The id's remembered width becomes `width`; the align column takes it as its minimum.
    void set_width(int id, int width);
    // By position: set_width of the position's id unless it already has that width; the layout
    // is saved with valid data.
    void setColWidths(int position, int width);
    // The id's remembered width (the width a hidden column gets back); -1 for an unknown id.
    int getRememberedWidth(int id) const;
    void setFixedCols(int count);
    int getFixedCols() const { return fixedColsStored_; }
    int getAlignColId() const;
    void setAlignColId(int id);
    bool getAlignColFixed();
    void setAlignColFixed(bool fixed);
    int getSortColId() const;
    void setSortColId(int id);
    // Swaps the columns at two positions (ids, editors and, when moveWidths, widths).
    void ExchangeColumns(int position1, int position2, bool moveWidths);

    // ---- set-up and layout ----
    // Clears `Columns`, adds one per entry of `columns` (record.col_count entries), then init_grid.
    void init_grid(const INIT_GRID& record, const GRID_COLUMN* columns);
    void init_grid(const INIT_GRID& record, bool keepViewNotUpdated);
    const INIT_GRID& InitGridRecord() const { return init_; }
    // Every id back at its own position with its description's width and hidden state.
    void set_to_default();
    // Every shown column from FixedCols on (but the align column) fitted to its texts.
    void AdjustAllColSizes(int rows);
    void switchOneLineList();
    vcl::UnicodeString getGridTitle() const;
    void SetDocumentNameFromFileName(const vcl::UnicodeString& path);
    const vcl::UnicodeString& ExportFolder() const { return exportFolder_; }
    // The text element a fixed or plain cell of this grid resolves to.
    void get_default_colors(bool fixed, TEXT_ELEM& element);
    void ReadColumnsFromConfig();
    void WriteColumnsToConfig();
    void SetColumnsToGridData(config::Grid* record);
    void SetColumnsFromGridData(config::Grid* record);

    // ---- menu ----
    // Shows or hides the column chooser's item.
    void setMenuColsVisible(bool visible);
    vcl::TPopupMenu* GridMenu() const { return menu_; }
    // Pops the menu up under the button, as a click on it does.
    void PopupGridMenu();
    // The column chooser, modal; the layout is saved when it closes.
    void executeColumnDialog();
    // Asks for a file with SaveDialog and exports into it; nothing without SaveDialog.
    void ExportGridToFile();
    void ExportToCsv(const vcl::UnicodeString& path);
    // One line per grid row (fixed rows included, so the header rows carry the captions): for
    // every column position from 1 on whose cell exists in that row (hidden columns and rows have
    // none), the cell's text after the cell data event between double quotes, followed by ";". A
    // merged cell's text is empty; quotes inside a text are doubled; a row without fields is an
    // empty line.
    void exportCsvContent(vcl::TStrings* list);
    void ExportToXls(const vcl::UnicodeString& path);

    // The position's editor, or the one OnGetEditor chooses for the cell's column id.
    vcl::TWinControl* getEditorForCell(int col, int row) override;

    void WndProc(vcl::TMessage& message) override;

    // ---- members only the 32-bit build defines (vx_column_grid_32bit.cpp) ----
    // The id of GetFirstVisibleCol / GetLastVisibleCol.
    int GetFirstVisibleColId(int id);
    int GetLastVisibleColId(int id);
    // The current column becomes the id's position (nothing for an unknown id).
    void setCurrentColId(int id);
    // The row's height becomes -1 (hidden) or the default row height.
    void setRowHidden(int row, bool hide);
    // The position of the (n + 1)-th shown column from position 0; -1 when there are fewer.
    int get_visible_col_nr(int n);
    // Whether the column chooser's menu item shows.
    bool getMenuColsVisible() const;
    // setColHidden, then the column's Disable (Enable: only a disabled column is shown or hidden).
    void ColDisable(int id, bool hide);
    void ColEnable(int id, bool hide);
    // The client rectangle of the row's shown cells from column 0 (or the stored fixed columns)
    // up to the id's column, and after it to the last column; empty when there are none.
    vcl::TRect RectBefore(int id, int row, bool fromFirstColumn);
    vcl::TRect RectAfter(int id, int row);

protected:
    void CreateHandle() override;
    // The stand-in's counterpart of destroying the handle.
    void DestroyWnd() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    bool SelectCell(int col, int row) override;
    bool initCellDrawing(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState) override;
    void finishCellDrawing() override;
    void handleArrowsChangeRow(WORD& key, vcl::TShiftState shift) override;
    bool invokeOnSelectCellEvents(int col, int row) override;
    void recalcAlignColSize(int width) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    bool BeginRowDrag(int& origin, int& destination, const vcl::TPoint& mousePt) override;
    bool EndRowDrag(int& origin, int& destination, const vcl::TPoint& mousePt) override;

    // The menu button's hit area (client coordinates).
    bool isOverMenuButton(int x, int y);
    bool MenuButtonPressed() const { return buttonPressed_; }
    // The column chooser's item and the other three, by index.
    vcl::TMenuItem* MenuItem(int index) const { return menuItems_[index]; }

private:
    friend class GridToXlsExporter;
    // The export's cell pipeline: the cell at (col, row) as the grid paints it, the row number
    // unchanged; false when the cell does not exist.
    bool readExportedCell(int col, int row);
    bool isKnownId(int id) const;
    // The column id whose description has that `Id`; -1 for none.
    int idOfColumn(const vcl::AnsiString& columnId) const;
    // The editor list follows the ids from their old positions to their current ones.
    void moveEditorsWithIds(const std::vector<int>& oldPositionOfId);
    void buildMenu();
    void menuItemClick(vcl::TObject* sender);
    void renewIdLists();
    void setDefaultColumnSettings();
    int FindColWidth(int id);
    void reapplyFixedCols();
    bool isShownRow(int row) const;
    bool selectHiddenRow(int col, int row);
    bool selectHiddenCol(int col, int row);

    VX_columns* columns_ = nullptr;
    int buttonWidth_ = 15;
    bool showButtonAndMenu_ = true;
    vcl::UnicodeString documentName_;
    vcl::UnicodeString id_;
    vcl::UnicodeString exportFolder_;

    std::vector<int> idAtPosition_;
    std::vector<int> positionOfId_;
    std::vector<int> widthOfId_;
    bool idMechanism_ = false;
    int fixedColsStored_ = 0;
    INIT_GRID init_{};

    bool buttonPressed_ = false;
    vcl::TPopupMenu* menu_ = nullptr;
    vcl::TMenuItem* menuItems_[4] = {nullptr, nullptr, nullptr, nullptr};
    vcl::TPoint mouseDownPoint_;
    int mouseDownCol_ = -1;
    int mouseDownRow_ = -1;
    bool widening_ = false;
    int redirecting_ = 0;

    // The accessibility object (vx_grid_accessible.cpp): made on the first request, told the
    // window as it comes and goes, detached and released with the grid.
    void answerGetObject(vcl::TMessage& message);
    void releaseAccessible();
    VX::GridAccessible* accessible_ = nullptr;
};

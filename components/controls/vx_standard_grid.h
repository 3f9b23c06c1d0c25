// The root of the library's grids: a string grid that paints every cell itself from a
// `GridCellData` the application completes in `OnCellData`, through one off-screen bitmap shared
// by all grids. It sizes rows from their texts, gives one column the free width, shows a sort
// arrow, row checks, check-box cells and link cells, and keeps the row checks up to date from the
// mouse and the keyboard.
#pragma once

#include "cmpt_common.h"
#include "vx_grid_cell.h"

#include "vcl/Classes.h"
#include "vcl/Grids.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

#include <functional>
#include <memory>

enum SORT_COL_TYPE : int { sctUp = 0, sctDown = 1, sctCount = 2 };

enum TChecksOption : unsigned char { ucDrawCheck, ucDrawSelected };
using TChecksOptions = vcl::Set<TChecksOption>;

// The record handed to `OnSelectCellEx`; the grid owns one.
struct GridSelectCell {
    int oldRow = 0;
    int oldCol = 0;
    int oldColId = 0;
    int newRow = 0;
    int newCol = 0;
    int newColId = 0;
    bool canSelect = true;
    int reason = 0;   // 1 mouse button, 2 key, 3 mouse wheel, 0 anything else
    void* item = nullptr;
};

// The record handed to `OnCustomEditor`.
struct GridEditorCell {
    int row = 0;
    int col = 0;
    int colId = 0;
    vcl::UnicodeString text;
    void* item = nullptr;
};

// First and last row of a check change.
struct TRange {
    int first = 0;
    int last = 0;
};

// The check-box images of the grids: a list and the image of each of the three states.
class GridCheckboxImages {
public:
    vcl::TCustomImageList* list = nullptr;
    int index[3] = {-1, -1, -1};

    // The state's image; nothing for state 3 or while no list is set.
    void DrawCheckbox(vcl::TCanvas* canvas, int x, int y, int state, bool enabled) const;
    int getImageWidth() const;
    int getImageHeight() const;
};

// The two 7 x 8 sort-arrow bitmaps, made on first use.
class SortArrows {
public:
    ~SortArrows();
    vcl::TBitmap* GetBitmapArrowUp();
    vcl::TBitmap* GetBitmapArrowDown();

private:
    vcl::TBitmap* up_ = nullptr;
    vcl::TBitmap* down_ = nullptr;
};

using TGridCellDataEvent = std::function<void(vcl::TObject* sender, GridCellData& cell)>;
using TGridCellDrawBackgroundEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas,
                                                        const vcl::TRect& rect, GridCellData& cell,
                                                        bool& defaultDrawing)>;
using TGridCellTextRectEvent = std::function<void(vcl::TObject* sender, vcl::TRect& rect, GridCellData& cell)>;
using TGridCellFinishEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas, const vcl::TRect& rect,
                                                GridCellData& cell)>;
using TGridRowHeightEvent = std::function<void(vcl::TObject* sender, int row, int& height)>;
using TGridCheckChangedEvent = std::function<void(vcl::TObject* sender, TRange range)>;
using TGridCheckRowChangedEvent = std::function<void(vcl::TObject* sender, int row, bool oldState)>;
using TGridHeadEvent = std::function<void(vcl::TObject* sender, int col, int row)>;
using TGridCheckboxClickEvent = std::function<void(vcl::TObject* sender, const GridCellData& cell)>;
using TGridDrawCheckboxEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas, int x, int y,
                                                  const GridCellData& cell, bool& defaultDrawing)>;
using TGridLinkClickEvent = std::function<void(vcl::TObject* sender, const GridCellData& cell,
                                               const vcl::UnicodeString& link)>;
using TGridSelectCellExEvent = std::function<void(vcl::TObject* sender, GridSelectCell& select)>;
using TGridCustomEditorEvent = std::function<void(vcl::TObject* sender, GridEditorCell& editor)>;

class VX_standard_grid : public vcl::TStringGrid {
public:
    explicit VX_standard_grid(vcl::TComponent* owner);
    ~VX_standard_grid() override;

    // ---- class-wide ----
    static VX_FONT* DefaultFontTable;
    static TEXT_ELEM* DefaultTextElemTable;
    static bool touchMode;
    static bool useWinScrolling;
    static vcl::TBitmap* bitmap;
    static int referenceCount;
    static SortArrows sortArrows;
    static GridCheckboxImages CheckboxImages;
    static int minColumnWidth;

    // ---- properties ----
    int AlignColNumber() const { return alignColNumber_; }
    void SetAlignColNumber(int col);
    int AlignColMinWidth() const { return alignColMinWidth_; }
    void SetAlignColMinWidth(int width) { alignColMinWidth_ = width; }
    bool AlwaysSelectCell() const { return alwaysSelectCell_; }
    void SetAlwaysSelectCell(bool value) { alwaysSelectCell_ = value; }
    bool ArrowsChangeRow() const { return arrowsChangeRow_; }
    void SetArrowsChangeRow(bool value) { arrowsChangeRow_ = value; }
    bool AutoRowHeight() const { return autoRowHeight_; }
    void SetAutoRowHeight(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool BlockFirstRow() const { return blockFirstRow_; }
    void SetBlockFirstRow(bool value) { blockFirstRow_ = value; }
    VX_Colors* Colors() { return &colors_; }
    void SetColors(VX_Colors* colors) { colors_.Assign(colors); }
    bool DblClickAdjustColumnSize() const { return dblClickAdjustColumnSize_; }
    void SetDblClickAdjustColumnSize(bool value) { dblClickAdjustColumnSize_ = value; }
    bool HighlightCurrentRow() const { return highlightCurrentRow_; }
    void SetHighlightCurrentRow(bool value) { highlightCurrentRow_ = value; }
    bool OneLineList() const { return oneLineList_; }
    void SetOneLineList(bool value);
    vcl::TPopupMenu* PopupMenuHead() const { return popupMenus_[1]; }
    vcl::TPopupMenu* GridPopupMenu() const { return popupMenus_[0]; }
    // Index 0 is the data rows' menu (also the framework's popup menu), 1 the header rows'.
    void setPopupMenu(int index, vcl::TPopupMenu* menu);
    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool value);
    int SortColNumber() const { return sortColNumber_; }
    void SetSortColNumber(int col);
    SORT_COL_TYPE SortColType() const { return sortColType_; }
    void SetSortColType(SORT_COL_TYPE type);
    bool UseChecks() const { return useChecks_; }
    void SetUseChecks(bool value);
    TChecksOptions UseChecksOptions() const { return useChecksOptions_; }
    void SetUseChecksOptions(TChecksOptions options) { useChecksOptions_ = options; }

    // ---- events ----
    TGridCellDataEvent OnCellData;
    TGridCellDrawBackgroundEvent OnCellDrawBackground;
    TGridCellTextRectEvent OnCellTextRect;
    TGridCellFinishEvent OnCellFinish;
    TGridRowHeightEvent OnDrawCellSetRowHeight;
    vcl::TNotifyEvent OnColSizeChanged;
    vcl::TNotifyEvent OnRowSizeChanged;
    TGridCheckChangedEvent OnCheckChanged;
    TGridCheckRowChangedEvent OnCheckRowChanged;
    TGridHeadEvent OnClickHead;
    TGridHeadEvent OnDblClickHead;
    vcl::TMouseEvent OnBeforeMouseDown;
    vcl::TMouseEvent OnBeforeMouseUp;
    vcl::TMouseEvent OnAfterMouseUp;
    TGridCheckboxClickEvent OnCheckboxClick;
    TGridDrawCheckboxEvent OnDrawCheckbox;
    TGridLinkClickEvent OnLinkClick;
    TGridSelectCellExEvent OnSelectCellEx;
    TGridCustomEditorEvent OnCustomEditor;

    // ---- view state ----
    virtual void DontUpdateView();
    virtual void UpdateView();
    virtual void DenyRepaint() { repaintAllowed_ = false; }
    virtual void AllowRepaint();
    virtual bool CanRepaint() const { return repaintAllowed_; }
    virtual void setValidData(bool valid);
    bool IsValidData() const { return dataValid_; }
    virtual void InvalidateCell(int col, int row);
    virtual void InvalidateRow(int row);
    virtual void InvalidateCol(int col);

    // ---- cells ----
    int GetCellState(int col, int row);
    bool getCellData(int col, int row, const vcl::TRect& rect, const vcl::TGridDrawState* drawState, bool forEditor);
    vcl::TGridDrawState getGridDrawState(int col, int row);
    int AdjustRowNumber(int row);
    vcl::UnicodeString GetCellText(int col, int row);
    void CopyCellToClipboard(int col, int row);
    void CopyActiveCellToClipboard() { CopyCellToClipboard(Col(), Row()); }
    GridCellData& CellData() { return cell_; }
    const TEXT_ELEM* TextElems() const { return textElems_; }
    const VX_FONT* Fonts() const { return fonts_; }
    const VX_FONT& getDcFont(int fontIndex) const { return fonts_[fontIndex]; }
    const VX_FONT& GetDcFont(int cellType) const;

    // ---- sizes ----
    void setColWidths(int col, int width);
    int getColWidths(int col) const { return ColWidths(col); }
    void SetDefaultRowHeight();
    int UpdateRowHeight(int row, bool editing);
    void checkAllRowsHeight();
    void CheckVisibleRowsHeight();
    void updateColsRowsSizes(int width);
    virtual void recalcAlignColSize(int width);
    virtual int GetCellTextWidth(int col, int row);
    int getCellsMaxWidth(int col, int rows);
    void adjustColumnSize(int col, int rows);
    int CalcCellHeight(int cellType, int width, int format, const vcl::UnicodeString& text);
    int CalcCellHeight(const VX_FONT& font, int width, int format, const vcl::UnicodeString& text);
    void setRow(int row);
    int getRow() const { return Row(); }

    // ---- drawing for handlers ----
    void DrawCellBackGround(vcl::TCanvas* canvas, const vcl::TRect& rect, GridCellData& cell);
    void DrawCellText(vcl::TCanvas* canvas, const vcl::UnicodeString& text, const vcl::TRect& rect,
                      const TEXT_ELEM& elem, int format);
    void DrawCheckSymbol(const TEXT_ELEM& elem, const vcl::TRect& rect);
    void notifyWinEvents(int col, int row);

    // ---- checks ----
    virtual bool getChecks(int row);
    virtual bool checkRow(int row, bool state);
    int CheckCount() const { return checkCount_; }
    bool IsChecked() const { return checkCount_ != 0; }
    void ClearChecks();
    void CheckAll();
    void SetCheckUpTo(int row);
    void SetCheckAdd(int row);
    void SetCheckOnly(int row);
    // Row checks toggle on a plain click instead of replacing the others.
    void setToggleCheckMode(bool on) { toggleCheckMode_ = on; }

    // ---- check boxes, links, custom editor ----
    void invokeOnCheckboxClickEvent(int col, int row, int button);
    void invokeOnLinkClickEvent(int col, int row);
    void getCellFromCursor(int& col, int& row);
    GridEditorCell& EditorCell() { return editorCell_; }
    GridSelectCell& SelectCellData() { return selectCell_; }

    void WndProc(vcl::TMessage& message) override;

    // ---- members only the 32-bit build defines (vx_standard_grid_32bit.cpp) ----
    // checkRow when UseChecks is on; nothing otherwise.
    void setChecks(int row, bool checked);
    // Makes the row current (the one after it when BlockFirstRow keeps the top row for the first
    // data row), takes it as the anchor source of range checks, keeps one row below it in view
    // and tells accessibility clients.
    void SelectRow(int row);
    bool IsCurrentRowVisible();
    // Scrolls the current row into view: centred when asked and not every row fits, else with
    // as many rows above it as fit; a row above the view comes in four rows below the top.
    void SetCurrentRowVisible(bool centre);
    bool getHasVerticalScroll();
    // The focused-border lines of the current drawing rectangle: under and over it with draw flag
    // 0x8, right and left of it with 0x20.
    void drawSelectedCellFrame();
    // The next button-up changes no checks.
    void NotCheckMouseUp() { mouseDownRow_ = -1; }
    int GetMouseDownRow() const { return mouseDownRow_; }
    // The cell under the mouse cursor now (-1 outside the cells).
    void GetCellFromCursor(int& col, int& row);
    void ResetLastMouseHitPoint(int x, int y);
    int CalcCellWidth(const VX_FONT& font, const vcl::UnicodeString& text, bool addTen, bool addMargin);
    int CalcCellWidth(int cellType, const vcl::UnicodeString& text, bool addTen, bool addMargin);
    // The room the columns (rows) at positions from <= p < to take with their grid lines; a
    // negative start counts from 0, an end past the grid stops at its last column (row).
    int get_some_cols_width(int from, int to);
    int get_some_rows_height(int from, int to);
    // The width of the scrolled columns out of view on the left.
    int left_col_shift();
    static int extra_cell_height() { return 4; }
    // Both editor margins: the font's margin rounded down to an even number.
    static int extra_cell_width(const VX_FONT& font) { return font.margin & ~1; }
    // The summation sign in the element's font and colour, on the drawing canvas.
    void DrawSumSymbol(const TEXT_ELEM& elem, const vcl::TRect& rect);
    const VX_FONT& getGrayedFont() const;

protected:
    void Paint() override;
    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    // Touch mode widens the zones for fingers.
    int SizingZoneWidth() const override { return touchMode ? 17 : 7; }
    bool SelectCell(int col, int row) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DblClick() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;

    virtual bool initCellDrawing(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState);
    virtual bool initCellSelecting(int col, int row);
    virtual void drawCellBackground();
    virtual void finishCellDrawing();
    virtual void invokeCellDataEvent();
    virtual void handleArrowsChangeRow(WORD& key, vcl::TShiftState shift);
    virtual bool invokeOnSelectCellEvents(int col, int row);
    virtual int calculateCellHeight(const vcl::UnicodeString& text, int fontIndex);
    virtual int calculateCellWidth(const vcl::UnicodeString& text, int fontIndex);

    // The canvas cells are drawn and measured on: the shared bitmap's.
    vcl::TCanvas* DrawCanvas() const;
    int findRowHeight(int col, int row, bool forEditor);
    // Runs a handler; an exception goes to the application's handler and the grid's counters,
    // flags and painting come back to where they were.
    void guarded(const std::function<void()>& action);

    bool isMetering() const { return metering_ > 0; }
    // Grids that rebuild their rows stop painting and accessibility notifications meanwhile.
    bool isPaintingSuppressed() const { return paintingSuppressed_; }
    void setPaintingSuppressed(bool suppressed) { paintingSuppressed_ = suppressed; }
    bool areNotificationsOff() const { return notificationsOff_; }
    void setNotificationsOff(bool off) { notificationsOff_ = off; }
    // A derived grid that brings tables of its own installs them here.
    void setTables(VX_FONT* fonts, TEXT_ELEM* elems) { fonts_ = fonts; textElems_ = elems; }

    GridCellData cell_;
    vcl::TRect drawRect_;
    vcl::TRect textRect_;
    GridSelectCell selectCell_;
    GridEditorCell editorCell_;

private:
    void customPaint();
    void paintPass(const vcl::TGridDrawInfo& info, bool fixedCols, bool fixedRows, vcl::TGridDrawState state);
    void drawOneCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state);
    void drawCellTextAndSubText();
    void drawSortArrow();
    void drawCellFrame();
    void drawCellCheckbox();
    void paintBorder();
    void updateHeaderColors();
    bool rowHeightsComputable();
    void handleCheckMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int col, int row);
    void mouseWheel(int delta);
    void takeTables();

    int alignColNumber_ = -1;
    int alignColMinWidth_ = 0;
    bool alwaysSelectCell_ = false;
    bool arrowsChangeRow_ = true;
    bool autoRowHeight_ = true;
    bool autoSize_ = false;
    bool blockFirstRow_ = false;
    VX_Colors colors_;
    bool dblClickAdjustColumnSize_ = false;
    bool highlightCurrentRow_ = false;
    bool oneLineList_ = false;
    vcl::TPopupMenu* popupMenus_[2] = {nullptr, nullptr};
    bool showBorder_ = true;
    int sortColNumber_ = -1;
    SORT_COL_TYPE sortColType_ = sctDown;
    bool useChecks_ = true;
    TChecksOptions useChecksOptions_;

    VX_FONT* fonts_ = nullptr;
    TEXT_ELEM* textElems_ = nullptr;
    vcl::TColor headerHi_ = 0;
    vcl::TColor headerLo_ = 0;

    bool dataValid_ = false;
    bool repaintAllowed_ = true;
    bool paintingSuppressed_ = false;
    bool notificationsOff_ = false;
    bool drawingCell_ = false;
    bool alignAtMinimum_ = false;
    bool toggleCheckMode_ = false;
    bool skipMouseUp_ = false;
    int metering_ = 0;

    vcl::TBits checks_;
    int checkCount_ = 0;
    int anchorRow_ = 0;
    int mouseDownRow_ = -1;
    int mouseDownCurrentRow_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;

    static bool settingHeight_;
};

// Walks the checked rows top down (or the one given row when none is checked).
class GridIterator {
public:
    GridIterator(VX_standard_grid* grid, bool clearWhenDone = false) : grid_(grid), clear_(clearWhenDone) {}
    virtual ~GridIterator();
    virtual int GetFirst(int row = -1);
    virtual int GetNext();

protected:
    VX_standard_grid* grid_;
    bool clear_;
    int last_ = -1;
};

// Walks the checked rows bottom up (or the current row when none is checked).
class ReverseGridIterator : public GridIterator {
public:
    using GridIterator::GridIterator;
    int GetFirst(int row = -1) override;
    int GetNext() override;
};

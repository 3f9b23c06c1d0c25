// The plan control: a grid of columns on the left whose rows are the visible nodes of a tree,
// and a time scale on the right with the works of each row and the links between them. This is
// the control's model: its ranges and geometry, columns, rows, links and the redraw requests;
// painting and input build on it.
#pragma once

#include "cmpt_common.h"
#include "vcl/Controls.h"
#include "vcl/HintWindow.h"
#include "vcl/ImgList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/ComCtrls.h"
#include "vx_plan_calendar.h"
#include "vx_plan_cell.h"
#include "vx_plan_columns.h"
#include "vx_plan_links.h"
#include "vx_plan_ranges.h"
#include "vx_plan_rows.h"

#include <functional>

class Smp_Node_Ex;

namespace VX {

// The plan's hint: a plain frame drawn by itself around one centred line.
class THint : public vcl::THintWindow {
public:
    explicit THint(vcl::TComponent* owner);
    // The frame and text as Paint draws them.
    void PaintHint(vcl::TCanvas* canvas, const vcl::TRect& client);

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;
};

enum TOption : unsigned char { opDrawWorks, opDrawLinks };
using TOptions = vcl::Set<TOption>;

struct TDateLabel {
    vcl::TColor Color;
    vcl::TDateTime Date;
};

class TPlan : public vcl::TCustomControl {
public:
    enum TPopupEnum { peWork, peLink, pePlan, peDays, peGrid };
    static constexpr int PopupCount = 5;
    enum TImageEnum { ieLink, iePin, ieChecked, ieUnChecked, ieDeadline };
    static constexpr int ImageCount = 5;

    using TCellSetDataEvent = std::function<void(vcl::TObject* sender, TCell& cell)>;
    using TGetWorksEvent = std::function<void(vcl::TObject* sender, TRow* row)>;
    using TGetLinksEvent = std::function<void(vcl::TObject* sender, TLinks* links)>;
    using TGetNodeVisibleEvent = std::function<void(vcl::TObject* sender, Smp_Node_Ex* node, bool& visible)>;
    using TSetLinkEvent =
        std::function<void(vcl::TObject* sender, TWork* from, TLinkType fromType, TWork* to, TLinkType toType)>;
    using TMoveWorkEvent = std::function<void(vcl::TObject* sender, TWork* work, int days)>;
    using TSelectWorkEvent = std::function<bool(vcl::TObject* sender, TWork* work)>;
    using TSelectCellEvent = std::function<bool(vcl::TObject* sender, TRow* row, TColumn* column)>;
    using TWorkingDayEvent = std::function<bool(vcl::TObject* sender, int day)>;
    using TTreeSignEvent = std::function<void(vcl::TObject* sender, Smp_Node_Ex* node)>;
    using TEditorExitEvent = std::function<bool(vcl::TObject* sender, TRow* row, TColumn* column, TEditorValue& value)>;
    using TDrawBackgroundEvent =
        std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas, const vcl::TRect& rect, TCell& cell)>;

    TCellSetDataEvent OnCellSetData;
    TGetWorksEvent OnGetWorks;
    TGetLinksEvent OnGetLinks;
    TGetNodeVisibleEvent OnGetNodeVisible;
    TSetLinkEvent OnSetLink;
    TMoveWorkEvent OnMoveWork;
    TSelectWorkEvent OnSelectWork;
    TSelectCellEvent OnSelectCell;
    TWorkingDayEvent OnWorkingDay;
    TTreeSignEvent OnTreeSign;
    TEditorExitEvent OnEditorExit;
    TDrawBackgroundEvent OnDrawBackground;

    // Scrolling with the wheel as the platform's scroll bars do (see the wheel handling).
    static bool useWinScrolling;

    explicit TPlan(vcl::TComponent* owner);
    // Saves the columns under the name given to Init, if any.
    ~TPlan() override;

    VX_Colors* Colors() const { return colors_; }
    // Copies the scheme.
    void setColors(VX_Colors* colors);
    TColumns* Columns() const { return columns_; }
    // Copies the columns (they get new collection IDs, after the old ones).
    void setColumns(TColumns* columns);
    vcl::TCustomImageList* Images() const { return images_; }
    void setImages(vcl::TCustomImageList* images);
    vcl::TCustomImageList* CheckImages() const { return checkImages_; }
    void setCheckImages(vcl::TCustomImageList* images);
    TOptions Options() const { return options_; }
    void setOptions(TOptions options);
    vcl::TPopupMenu* Popup(int index) const { return index >= 0 && index < PopupCount ? popups_[index] : nullptr; }
    void setPopup(int index, vcl::TPopupMenu* menu);
    // An index into Images, -1 for none.
    int ImageIndex(int index) const { return index >= 0 && index < ImageCount ? imageIndexes_[index] : -1; }
    void setImageIndex(int index, int value);

    Smp_Node_Ex* Root = nullptr;
    // Builds the rows from the visible nodes below root, keeping the current row and the
    // selected work where their node or data is found again. Every row, work and link pointer
    // is invalid afterwards.
    void setRoot(Smp_Node_Ex* root);
    void ForceRedraw() { setRoot(Root); }
    // While the rows are built nothing is painted.
    bool Building() const { return building_; }

    // 0: no calendar.
    vcl::TDateTime StartDate() const { return startDate_; }
    void setStartDate(vcl::TDateTime date);
    bool WithoutDate() const { return withoutDate_; }
    void setWithoutDate(bool value);
    const vcl::UnicodeString& DateFormat() const { return dateFormat_; }
    void setDateFormat(const vcl::UnicodeString& format);
    std::vector<TDateLabel> DateLabels;
    // The start (d1) and the end (the day after d2) of the application's period; 0 leaves one out.
    void SetDateLabels(vcl::TDateTime d1, vcl::TDateTime d2);

    bool ReadOnly = false;
    bool ShowBillingPeriod = false;
    int BillingPeriodBegin = 5;
    int BillingPeriodEnd = 15;
    vcl::TColor BillingPeriodColor = 0x4FD091;

    // OnWorkingDay, or Monday to Friday counted from day 0.
    bool IsWorkingDay(int day);

    // The header gradient pair, the line colour and the dark line colour, from the scheme.
    vcl::TColor HeaderHi = 0, HeaderLo = 0, LineColor = 0, DarkLineColor = 0;
    int HeaderButtonWidth = 16;
    THint* HintWindow() const { return hint_; }

    // What the mouse is doing: the overlay drawn over the bitmap, the header hint bubble.
    enum TMouseState { msIdle, msLinkDrag, msMove, msColumnResize, msColumnMove, msHint, msPan };
    int MouseState = msIdle;
    int HintDay = 0;
    vcl::UnicodeString HintText;

    // The off-screen picture every full drawing goes into; it grows with the client, never shrinks.
    vcl::TBitmap* Bitmap() const { return bitmap_; }
    vcl::TCanvas* DrawCanvas() const { return bitmap_->Canvas(); }

    // The time header's texts in the current view and width.
    vcl::UnicodeString DayName(int day) const;
    vcl::UnicodeString WeekName(int day) const;
    vcl::UnicodeString MonthName(int day) const;
    vcl::UnicodeString QuarterName(int day) const;
    // The day hint without a calendar: the day counted from 1.
    vcl::UnicodeString DayNumber(int day) const;
    void DrawHeaderText(const vcl::UnicodeString& text, const vcl::TRect& rect);

    // The gantt area's background and time header, into the bitmap.
    void DrawGanttBackground();
    void DrawWeekHeader(const vcl::TRect& rect);
    void DrawMonthHeader(const vcl::TRect& rect);
    void DrawQuarterHeader(const vcl::TRect& rect);
    void DrawDateLine(int day, vcl::TColor color);
    void DrawBillingPeriod(int p1, int p2, vcl::TColor color);
    void DrawHint();

    // The whole picture into the bitmap: header, rows, then the gantt area.
    void Draw();
    void DrawColumn(TColumn* column, bool first);
    void DrawRow(TRow* row);
    void DrawCell(TCell& cell);
    void DrawWork(const TWork& work);
    void DrawHandles();
    void DrawSelectedDay();
    void DrawLinks();
    void DrawLink(TLink* link);
    // The overlay of a drag, straight onto the window.
    void DrawDynamicState(HDC dc);
    // The link images of the last drawing, for hit tests.
    TLinkButtons LinkButtons;
    // The selected day's pin is shown after the plan's popup opened on a day.
    bool ShowPin = false;
    // The column button is held down.
    bool ColumnButtonPressed = false;

    // The drag being shown (see the mouse handling).
    struct TDrag {
        vcl::TPoint Start;  // link drag: the dragged handle's point
        vcl::TPoint Target; // link drag: the target point
        bool OnHandle = false;
        int Shift = 0;      // move: days
        int GrabOffset = 0; // move: pixels from the work's left edge
        int GuideX = 0;     // column resize or move
        int HandleType = 0; // link drag: 0 begin, 1 end
        int SourceRow = 0, SourceDay = 0, TargetRow = 0, TargetDay = 0;
        int TextOffset = 0;
        TColumn* Column = nullptr; // resized or moved
        TColumn* TargetColumn = nullptr;
        int GuideOffset = 0;
        int PanFirst = 0, PanX = 0;
    } Drag;
    vcl::TPoint PressPoint;
    bool HeaderPressed = false;
    // The last cursor position, for the auto-scroll ticks.
    vcl::TPoint CursorPos;

    // Arrow route kinds of the links.
    enum TArrowType { atDownAcross, atAcrossDown, atAroundDown };
    static int ArrowType(const TLink& link);

    void WndProc(vcl::TMessage& message) override;

    // Selection; each answers false when the application refuses the change.
    bool SelectCell(TRow* row, TColumn* column);
    bool SelectWork(TWork* work);
    void SelectRow(int index);
    bool SelectPrevRow(int n);
    void SelectNextRow(int n);
    void Popup(int which, int x, int y, bool invalidate);

    // The in-place editing of a cell by its column's Editor: a one-line edit, a numbers-only
    // edit or a date picker over the cell (made once, reused); a check cell toggles through
    // OnEditorExit without a control. key is the key that opened it (0: the mouse).
    void ShowEditor(TRow* row, TColumn* column, WORD key);
    // Tells OnEditorExit a changed value when accept (a false answer keeps the editor open),
    // then hides the editor. The value goes to the row and column the editor was opened on.
    void HideEditor(bool accept);
    // The open editor control, or null.
    vcl::TWinControl* ActiveEditor() const { return editor_; }
    // The cell's value when the editor opened.
    const TEditorValue& OldValue() const { return oldValue_; }
    TRow* EditorRow() const { return editorRow_; }
    TColumn* EditorColumn() const { return editorColumn_; }
    // The editor controls' handlers: Tab and Enter accept, Escape drops, the picker's close-up
    // accepts.
    void editorKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void editorKeyPress(vcl::TObject* sender, wchar_t& key);
    void dateCloseUp(vcl::TObject* sender);

    // Auto-scroll while a link is drawn near an edge.
    void createTimer(int interval, int code, bool vertical);
    void deleteTimer();
    void onTimer(vcl::TObject* sender);
    vcl::TTimer* Timer() const { return timer_; }

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    // The mouse wheel as the message gives it (delta in wheel steps of 120).
    void MouseWheel(int delta, bool ctrl);

    TRows Rows;
    TDays Days;
    TLinks Links;

    TRow* CurrentRow = nullptr;
    TColumn* CurrentColumn = nullptr; // null: the focus is on the gantt side
    TWork* SelectedWork = nullptr;
    TLink* SelectedLink = nullptr;
    int SelectedDay = -1;

    // Set with every invalidation: the next painting draws everything anew.
    bool FullRedraw = false;

    // The client size taken at the last resize.
    int ViewWidth() const { return clientWidth_; }
    int ViewHeight() const { return clientHeight_; }
    int TotalWidth() const { return columns_->TotalWidth; }
    int HeaderHeight() const { return columns_->Height(); }

    // Remembers the name for saving at destruction and applies the stored layout.
    bool Init(const vcl::UnicodeString& name);
    const vcl::UnicodeString& LayoutName() const { return layoutName_; }
    // The width of the text on the plan's canvas, line feeds breaking lines and nothing else.
    int TextWidth(const vcl::UnicodeString& text);

    // Fits the whole day range into the gantt area.
    void Zoom();
    // x of the left edge of day's column; clamped to TotalWidth - Indent .. ClientWidth + Indent.
    int DayToPixel(int day, bool clamp) const;
    int DayToPixel(int day) const { return DayToPixel(day, true); }
    int PixelToDay(int x) const;
    // The top of the row, clamped to HeaderHeight - 10 .. ClientHeight + 10.
    int RowToPixel(int row) const;
    int PixelToRow(int y) const;
    TRow* GetRow(int y) const;
    // The visible column under x; a border pixel belongs to the column on its left.
    TColumn* GetCol(int x) const;
    bool CellRect(int column, int row, vcl::TRect& rect) const;
    Smp_Node_Ex* getNode(int row) const;
    void IterateVisibleRows(const std::function<void(TRow*)>& callback) const;

    void InvalidateGantt();
    void InvalidateGrid();
    void InvalidateRow(int index);
    void InvalidateRect(int x1, int y1, int x2, int y2);
    void InvalidateRect(vcl::TPoint point, int r);
    void InvalidateRect(vcl::TPoint p1, vcl::TPoint p2);

    // Shows the whole text of a cell too narrow for it in the hint window, over the cell.
    void ActivateHint(TColumn* column, TRow* row);
    // Hides the cell hint (scrolling moves the cell away from it).
    void ReleaseHint();
    bool HintShown = false;

protected:
    void Resize() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void colorsChanged(vcl::TObject*);

    VX_Colors* colors_;
    TColumns* columns_;
    vcl::TCustomImageList* images_ = nullptr;
    vcl::TCustomImageList* checkImages_ = nullptr;
    TOptions options_{opDrawWorks, opDrawLinks};
    vcl::TPopupMenu* popups_[PopupCount] = {};
    int imageIndexes_[ImageCount] = {-1, -1, -1, -1, -1};
    THint* hint_;
    vcl::TBitmap* bitmap_;
    // The bottom of the gantt background: the last row's when the rows end above the client's.
    int rowsBottom() const;
    void paintMessage(vcl::TMessage& message);
    void toIdle();
    void linkTarget(int x, int y);
    void idleMove(int x, int y);
    void invalidateGuide(int width);
    TWork* workAt(int rowIndex, int x);
    vcl::TTimer* timer_ = nullptr;
    // The editor controls, made on first use; the open one and the cell it was opened on.
    vcl::TEdit* textEditor_ = nullptr;
    vcl::TEdit* numberEditor_ = nullptr;
    vcl::TDateTimePicker* dateEditor_ = nullptr;
    vcl::TWinControl* editor_ = nullptr;
    TRow* editorRow_ = nullptr;
    TColumn* editorColumn_ = nullptr;
    TEditorValue oldValue_;
    bool hidingEditor_ = false;
    vcl::TWinControl* editorFor(TEditorType type);
    // After a rebuild: the editor's row found again by its node or node data, else it closes.
    void refindEditorRow(Smp_Node_Ex* node, void* data);
    TRow* hintRow_ = nullptr;
    TColumn* hintColumn_ = nullptr;
    int timerCode_ = 0;
    bool timerVertical_ = false;
    void paintFrame();
    bool building_ = false;
    vcl::TDateTime startDate_ = 0;
    bool withoutDate_ = true;
    vcl::UnicodeString dateFormat_ = L"DD MMM YYYY";
    vcl::UnicodeString layoutName_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

} // namespace VX

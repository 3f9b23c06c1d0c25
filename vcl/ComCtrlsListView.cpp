/*
 * Mirrors list-view columns and items, which live in C++ objects, into a SysListView32 window.
 * TListColumns and TListItems own their TListColumn and TListItem objects and call the view's
 * insertColumn, updateColumn, insertItem and updateItem; those do nothing until a handle exists.
 * CreateWnd replays every column and then every item into each new window, and DestroyWnd copies
 * selection, focus and checks back into the items. Item state is read from the window when there
 * is one, and from the stored fields otherwise. Reflected notifications (CN_NOTIFY) become Click,
 * OnSelectItem, OnChange, OnColumnClick and custom-draw events, and auto-size columns are refitted
 * whenever sizes change.
 */
#include "vcl/ComCtrlsListView.h"

#include "vcl/ClassesErrors.h"

#include <commctrl.h>
#include <algorithm>

namespace vcl {

namespace {

// Runs on every CreateParams, so the list-view class is registered before CreateSubClass looks up
// WC_LISTVIEWW.
void init_list_view_class()
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
}

// ColorToRGB resolves system colours to real ones, and the mask keeps only the low 24 bits that a
// COLORREF carries.
COLORREF rgb(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

// Both right and centre map to their own format; every other alignment falls back to LVCFMT_LEFT.
int column_format(TAlignment alignment)
{
    return alignment == taRightJustify ? LVCFMT_RIGHT : alignment == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
}

} // namespace

// ---- TListColumn / TListColumns -----------------------------------------------------------------

int TListColumn::Index() const
{
    // Linear search by pointer, so the cost grows with the column count; the result is the
    // column's position in the list and in the window.
    const auto& list = view_->columns_->columns_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

// A bound of 0 means no bound. The minimum is applied before the maximum, so with MinWidth 80 and
// MaxWidth 60 a width of 50 becomes 80 and then 60.
int TListColumn::clamp(int width) const
{
    if (minWidth_ > 0 && width < minWidth_)
        width = minWidth_;
    if (maxWidth_ > 0 && width > maxWidth_)
        width = maxWidth_;
    return width;
}

void TListColumn::SetCaption(const UnicodeString& caption)
{
    caption_ = caption;
    view_->updateColumn(Index());
}

// The width is clamped first, then written to the window. The other auto-size columns are refitted
// afterwards because a changed fixed width changes the space they share.
void TListColumn::SetWidth(int width)
{
    // For an auto-size column, fitAutoSizeColumns may overwrite this value straight away.
    width_ = clamp(width);
    view_->updateColumn(Index());
    view_->fitAutoSizeColumns();
}

void TListColumn::SetMinWidth(int width)
{
    minWidth_ = width;
    // Setting the current width again reapplies clamp with the new bound and pushes the result to
    // the window.
    SetWidth(width_);
}

void TListColumn::SetMaxWidth(int width)
{
    maxWidth_ = width;
    SetWidth(width_);
}

// No updateColumn here: the width changes only through fitAutoSizeColumns. Switching AutoSize off
// keeps the last fitted width.
void TListColumn::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    view_->fitAutoSizeColumns();
}

void TListColumn::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    view_->updateColumn(Index());
}

TListColumns::~TListColumns()
{
    for (TListColumn* column : columns_)
        delete column;
}

// The column is pushed before insertColumn, because insertColumn looks it up with Items(Count() -
// 1).
TListColumn* TListColumns::Add()
{
    auto* column = new TListColumn(view_);
    columns_.push_back(column);
    view_->insertColumn(Count() - 1);
    view_->fitAutoSizeColumns();
    return column;
}

TListColumn* TListColumns::Items(int index) const
{
    // Out-of-range indexes raise through RaiseListIndexError instead of returning null.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return columns_[size_t(index)];
}

void TListColumns::Clear()
{
    // Window columns are deleted from the last one down, so each index sent still names an
    // existing column.
    if (view_->HandleAllocated())
        for (int i = Count() - 1; i >= 0; --i)
            view_->send(LVM_DELETECOLUMN, WPARAM(i));
    for (TListColumn* column : columns_)
        delete column;
    columns_.clear();
}

// ---- TListItem ----------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner)
{
    auto* list = new TStringList;
    // Any edit of the sub-item strings rewrites the item's whole row in the window through
    // updateItem.
    list->OnChange = [this](TObject*) { subItemsChanged(); };
    subItems_ = list;
}

TListItem::~TListItem() { delete subItems_; }

TCustomListView* TListItem::ListView() const { return owner_->view_; }

// This is -1 while the item is not in its owner's list; updateItem ignores -1.
int TListItem::Index() const { return owner_->IndexOf(this); }

void TListItem::subItemsChanged() { owner_->view_->updateItem(Index()); }

void TListItem::SetCaption(const UnicodeString& caption)
{
    caption_ = caption;
    owner_->view_->updateItem(Index());
}

void TListItem::SetStateIndex(int index)
{
    stateIndex_ = index;
    owner_->view_->updateItem(Index());
}

void TListItem::SetImageIndex(int index)
{
    imageIndex_ = index;
    owner_->view_->updateItem(Index());
}

bool TListItem::Selected() const
{
    TCustomListView* view = owner_->view_;
    // Without a window, the cached field answers; DestroyWnd refreshes that field from the window
    // before the window goes.
    if (!view->HandleAllocated())
        return selected_;
    return (view->send(LVM_GETITEMSTATE, WPARAM(Index()), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool selected)
{
    // The field is set even when a window exists, so the value also holds for a window created
    // later.
    selected_ = selected;
    TCustomListView* view = owner_->view_;
    if (!view->HandleAllocated())
        return;
    LVITEMW item{};
    // The state mask limits LVM_SETITEMSTATE to the selected bit, so focus and the state image are
    // left as they are.
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    view->send(LVM_SETITEMSTATE, WPARAM(Index()), LPARAM(&item));
}

bool TListItem::Focused() const
{
    TCustomListView* view = owner_->view_;
    if (!view->HandleAllocated())
        return focused_;
    return (view->send(LVM_GETITEMSTATE, WPARAM(Index()), LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
}

void TListItem::SetFocused(bool focused)
{
    focused_ = focused;
    TCustomListView* view = owner_->view_;
    if (!view->HandleAllocated())
        return;
    LVITEMW item{};
    item.stateMask = LVIS_FOCUSED;
    item.state = focused ? LVIS_FOCUSED : 0;
    view->send(LVM_SETITEMSTATE, WPARAM(Index()), LPARAM(&item));
}

bool TListItem::Checked() const
{
    TCustomListView* view = owner_->view_;
    // Without check boxes there is no check image in the window to read, so the stored field
    // answers.
    if (!view->HandleAllocated() || !view->checkboxes_)
        return checked_;
    // The state image index sits in bits 12 to 15, and insertItem writes 2 for checked and 1 for
    // unchecked. For example, a state of 0x2000 shifted right by 12 gives 2, which reads as
    // checked.
    return ((view->send(LVM_GETITEMSTATE, WPARAM(Index()), LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void TListItem::SetChecked(bool checked)
{
    checked_ = checked;
    // Goes through updateItem, which rewrites the state image as 2 or 1 when Checkboxes is on.
    owner_->view_->updateItem(Index());
}

TRect TListItem::DisplayRect(TDisplayCode code) const
{
    TCustomListView* view = owner_->view_;
    if (!view->HandleAllocated())
        return TRect();
    // The order of this table matches TDisplayCode, which is used as the index.
    static const int codes[] = {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS};
    RECT r{};
    // LVM_GETITEMRECT takes the LVIR_ code in the left field of the rectangle and overwrites the
    // whole rectangle with the result.
    r.left = codes[code];
    view->send(LVM_GETITEMRECT, WPARAM(Index()), LPARAM(&r));
    return TRect(r);
}

void TListItem::MakeVisible(bool partialOk)
{
    TCustomListView* view = owner_->view_;
    if (view->HandleAllocated())
        view->send(LVM_ENSUREVISIBLE, WPARAM(Index()), partialOk);
}

// The item object is deleted here, so the caller must not use it afterwards.
void TListItem::Delete() { owner_->Delete(Index()); }

// ---- TListItems ---------------------------------------------------------------------------------

TListItems::~TListItems()
{
    for (TListItem* item : items_)
        delete item;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index)
{
    // An index equal to Count() is allowed, which appends the item.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    auto* item = new TListItem(this);
    // The item goes into the vector before insertItem, because insertItem finds it with
    // Item(index).
    items_.insert(items_.begin() + index, item);
    view_->insertItem(index);
    return item;
}

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return items_[size_t(index)];
}

int TListItems::IndexOf(const TListItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TListItems::Delete(int index)
{
    // Item raises on a bad index before anything is changed. The window row is removed before the
    // vector entry, so both keep the same indexes.
    TListItem* item = Item(index);
    if (view_->HandleAllocated())
        view_->send(LVM_DELETEITEM, WPARAM(index));
    items_.erase(items_.begin() + index);
    delete item;
}

void TListItems::Clear()
{
    if (view_->HandleAllocated())
        view_->send(LVM_DELETEALLITEMS);
    for (TListItem* item : items_)
        delete item;
    items_.clear();
}

void TListItems::BeginUpdate()
{
    // Calls nest: only the first BeginUpdate turns redrawing off. Without a window the counter
    // still rises.
    if (updateCount_++ == 0 && view_->HandleAllocated())
        view_->send(WM_SETREDRAW, FALSE);
}

void TListItems::EndUpdate()
{
    // An EndUpdate with no open BeginUpdate is ignored. Only the outermost one redraws and refits
    // the columns, which insertItem skips while an update is open.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (view_->HandleAllocated()) {
        view_->send(WM_SETREDRAW, TRUE);
        view_->fitAutoSizeColumns();
        view_->Invalidate();
    }
}

// ---- TCustomListView ----------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner), columns_(new TListColumns(this)), items_(new TListItems(this))
{
    // Clicks come from the list's notifications (its own mouse loop takes the button-up).
    controlStyle_ = TControlStyle{csSetCaption, csDoubleClicks};
    // Default size of 250 by 150 pixels.
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomListView::~TCustomListView()
{
    delete items_;
    delete columns_;
}

LRESULT TCustomListView::send(UINT msg, WPARAM wparam, LPARAM lparam)
{
    return SendMessageW(Handle(), msg, wparam, lparam);
}

void TCustomListView::CreateParams(TCreateParams& params)
{
    init_list_view_class();
    TWinControl::CreateParams(params);
    // The array below is indexed by TViewStyle, so its order must follow that enum.
    // LVS_SHAREIMAGELISTS keeps the window from destroying image lists that belong to the
    // TCustomImageList objects.
    CreateSubClass(params, WC_LISTVIEWW);
    static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    params.Style |= views[viewStyle_] | LVS_SHAREIMAGELISTS;
    if (!hideSelection_)
        params.Style |= LVS_SHOWSELALWAYS;
    if (!multiSelect_)
        params.Style |= LVS_SINGLESEL;
    if (!readOnly_)
        params.Style |= LVS_EDITLABELS;
    if (!showColumnHeaders_)
        params.Style |= LVS_NOCOLUMNHEADER;
    if (!columnClick_)
        params.Style |= LVS_NOSORTHEADER;
    // A single border is a sunken client edge with Ctl3D and a plain border without it; bsNone
    // adds nothing.
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomListView::CreateWnd()
{
    TWinControl::CreateWnd();
    // The extended style, which includes check boxes, is set before any item is written, so the
    // check state images exist when insertItem sets state 2 or 1.
    applyExtendedStyle();
    if (stateImages_)
        send(LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(stateImages_->Handle()));
    if (smallImages_)
        send(LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(smallImages_->Handle()));
    applyColors();
    // Suppresses the LVN_ITEMCHANGED events that inserting rows with stored selection and focus
    // would fire. Columns are replayed before items so sub-item texts have their columns.
    filling_ = true;
    for (int i = 0; i < columns_->Count(); ++i)
        insertColumn(i);
    for (int i = 0; i < items_->Count(); ++i)
        insertItem(i);
    filling_ = false;
    fitAutoSizeColumns();
}

void TCustomListView::DestroyWnd()
{
    // The window's selection and checks go back to the items for the next window.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        for (TListItem* item : items_->items_) {
            item->selected_ = item->Selected();
            item->focused_ = item->Focused();
            item->checked_ = item->Checked();
        }
    }
    TWinControl::DestroyWnd();
}

void TCustomListView::applyExtendedStyle()
{
    if (!HandleAllocated())
        return;
    DWORD style = 0;
    if (rowSelect_)
        style |= LVS_EX_FULLROWSELECT;
    if (gridLines_)
        style |= LVS_EX_GRIDLINES;
    if (checkboxes_)
        style |= LVS_EX_CHECKBOXES;
    if (doubleBuffered_)
        style |= LVS_EX_DOUBLEBUFFER;
    // The mask confines the change to these four bits, so any other extended style in the window
    // is kept.
    const DWORD mask = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_DOUBLEBUFFER;
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style);
}

void TCustomListView::applyColors()
{
    if (!HandleAllocated())
        return;
    send(LVM_SETBKCOLOR, 0, LPARAM(rgb(Color())));
    // The text background matches the control background, so cells don't show a different colour
    // behind their text.
    send(LVM_SETTEXTBKCOLOR, 0, LPARAM(rgb(Color())));
    send(LVM_SETTEXTCOLOR, 0, LPARAM(rgb(Font()->Color())));
}

void TCustomListView::insertColumn(int index)
{
    if (!HandleAllocated())
        return;
    TListColumn* column = columns_->Items(index);
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    info.fmt = column_format(column->alignment_);
    info.cx = column->width_;
    info.pszText = const_cast<wchar_t*>(column->caption_.c_str());
    // Column n shows sub-item n, and column 0 shows the caption.
    info.iSubItem = index;
    send(LVM_INSERTCOLUMNW, WPARAM(index), LPARAM(&info));
}

void TCustomListView::updateColumn(int index)
{
    // The range check lets callers pass any index, such as Index() of a column not yet listed,
    // without Items raising.
    if (!HandleAllocated() || index < 0 || index >= columns_->Count())
        return;
    TListColumn* column = columns_->Items(index);
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    info.fmt = column_format(column->alignment_);
    info.cx = column->width_;
    info.pszText = const_cast<wchar_t*>(column->caption_.c_str());
    send(LVM_SETCOLUMNW, WPARAM(index), LPARAM(&info));
}

// Splits the client width left by fixed columns evenly among auto-size columns. For example, a
// width of 400 with fixed columns of 100 and 50 and two auto columns gives (400 - 150) / 2 = 125
// each before clamping. When the fixed columns are wider than the client area, the share is 0 and
// only MinWidth applies.
void TCustomListView::fitAutoSizeColumns()
{
    if (!HandleAllocated() || viewStyle_ != vsReport)
        return;
    int fixed = 0, autoCount = 0;
    for (TListColumn* column : columns_->columns_) {
        if (column->autoSize_)
            ++autoCount;
        else
            fixed += column->width_;
    }
    if (autoCount == 0)
        return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const int share = std::max(0, int(client.right) - fixed) / autoCount;
    for (TListColumn* column : columns_->columns_) {
        if (!column->autoSize_)
            continue;
        const int width = column->clamp(share);
        // The window's own width is also compared, so a width changed in the window is restored
        // even when width_ already holds the fitted value.
        if (width != column->width_ || send(LVM_GETCOLUMNWIDTH, WPARAM(column->Index())) != width) {
            column->width_ = width;
            send(LVM_SETCOLUMNWIDTH, WPARAM(column->Index()), LPARAM(width));
        }
    }
}

void TCustomListView::insertItem(int index)
{
    if (!HandleAllocated())
        return;
    TListItem* source = items_->Item(index);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(source->caption_.c_str());
    // The lParam holds the TListItem pointer.
    item.lParam = LPARAM(source);
    item.iImage = source->imageIndex_;
    // With check boxes, the state image is 2 for checked and 1 for unchecked. Otherwise it is
    // StateIndex + 1, so -1 gives 0, which means no state image, and StateIndex 3 gives image 4
    // (0x4000 once shifted).
    const int stateImage = checkboxes_ ? (source->checked_ ? 2 : 1) : source->stateIndex_ + 1;
    item.state = INDEXTOSTATEIMAGEMASK(UINT(std::max(stateImage, 0))) | (source->selected_ ? LVIS_SELECTED : 0) |
                 (source->focused_ ? LVIS_FOCUSED : 0);
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED;
    send(LVM_INSERTITEMW, 0, LPARAM(&item));
    for (int i = 0; i < source->subItems_->Count(); ++i) {
        const UnicodeString text = source->subItems_->Strings(i);
        LVITEMW sub{};
        // Sub-item i goes into column i + 1, because column 0 is the caption.
        sub.iSubItem = i + 1;
        sub.pszText = const_cast<wchar_t*>(text.c_str());
        send(LVM_SETITEMTEXTW, WPARAM(index), LPARAM(&sub));
    }
    if (items_->updateCount_ == 0)
        fitAutoSizeColumns(); // a scroll bar may have come
}

void TCustomListView::updateItem(int index)
{
    if (!HandleAllocated() || index < 0)
        return;
    TListItem* source = items_->Item(index);
    LVITEMW item{};
    // Without LVIF_PARAM the stored pointer is kept, and the state mask below leaves selection and
    // focus to the window.
    item.mask = LVIF_TEXT | LVIF_STATE | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(source->caption_.c_str());
    item.iImage = source->imageIndex_;
    const int stateImage = checkboxes_ ? (source->checked_ ? 2 : 1) : source->stateIndex_ + 1;
    item.state = INDEXTOSTATEIMAGEMASK(UINT(std::max(stateImage, 0)));
    item.stateMask = LVIS_STATEIMAGEMASK;
    send(LVM_SETITEMW, 0, LPARAM(&item));
    // Columns past the current sub-items are set to empty text, so texts removed from SubItems
    // don't linger. With 4 columns and 1 sub-item, column 1 gets the text and columns 2 and 3 are
    // blanked.
    const int columns = std::max(columns_->Count(), source->subItems_->Count() + 1);
    for (int i = 1; i < columns; ++i) {
        const UnicodeString text = i - 1 < source->subItems_->Count() ? source->subItems_->Strings(i - 1) : UnicodeString();
        LVITEMW sub{};
        sub.iSubItem = i;
        sub.pszText = const_cast<wchar_t*>(text.c_str());
        send(LVM_SETITEMTEXTW, WPARAM(index), LPARAM(&sub));
    }
}

void TCustomListView::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // Only removals matter: a freed image list is detached from the field and from the window.
    if (operation != opRemove)
        return;
    if (component == stateImages_)
        SetStateImages(nullptr);
    if (component == smallImages_)
        SetSmallImages(nullptr);
}

void TCustomListView::SetStateImages(TCustomImageList* images)
{
    stateImages_ = images;
    // FreeNotification makes the image list report its removal here through Notification.
    if (images)
        images->FreeNotification(this);
    if (HandleAllocated())
        send(LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(images ? images->Handle() : nullptr));
}

void TCustomListView::SetSmallImages(TCustomImageList* images)
{
    smallImages_ = images;
    if (images)
        images->FreeNotification(this);
    if (HandleAllocated())
        send(LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images ? images->Handle() : nullptr));
}

void TCustomListView::SetViewStyle(TViewStyle style)
{
    // These style bits are fixed when the window is created, so they take effect only through
    // RecreateWnd; DestroyWnd and CreateWnd carry the items across.
    viewStyle_ = style;
    RecreateWnd();
}

void TCustomListView::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    RecreateWnd();
}

void TCustomListView::SetRowSelect(bool rowSelect)
{
    rowSelect_ = rowSelect;
    // Extended styles can change on a live window, so no recreation is needed here.
    applyExtendedStyle();
}

void TCustomListView::SetColumnClick(bool columnClick)
{
    columnClick_ = columnClick;
    RecreateWnd();
}

void TCustomListView::SetShowColumnHeaders(bool show)
{
    showColumnHeaders_ = show;
    RecreateWnd();
}

void TCustomListView::SetCheckboxes(bool checkboxes)
{
    checkboxes_ = checkboxes;
    RecreateWnd();
}

void TCustomListView::SetGridLines(bool gridLines)
{
    gridLines_ = gridLines;
    applyExtendedStyle();
}

void TCustomListView::SetHideSelection(bool hide)
{
    hideSelection_ = hide;
    RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    RecreateWnd();
}

void TCustomListView::SetDoubleBuffered(bool doubleBuffered)
{
    doubleBuffered_ = doubleBuffered;
    applyExtendedStyle();
}

void TCustomListView::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    RecreateWnd();
}

TListItem* TCustomListView::Selected()
{
    if (!HandleAllocated()) {
        // Without a window, the first item whose stored selection is set answers.
        for (TListItem* item : items_->items_)
            if (item->selected_)
                return item;
        return nullptr;
    }
    // Searching from -1 with LVNI_SELECTED finds the first selected row.
    const int index = int(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    return index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr;
}

void TCustomListView::SetSelected(TListItem* item)
{
    // Every other selected item is cleared first, so a null item clears the whole selection. The
    // new item is also focused.
    for (TListItem* other : items_->items_)
        if (other != item && other->Selected())
            other->SetSelected(false);
    if (item) {
        item->SetSelected(true);
        item->SetFocused(true);
    }
}

int TCustomListView::ItemIndex()
{
    TListItem* item = Selected();
    return item ? item->Index() : -1;
}

void TCustomListView::SetItemIndex(int index)
{
    // An index out of range clears the selection instead of raising.
    SetSelected(index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr);
}

TListItem* TCustomListView::ItemFocused()
{
    // Unlike Selected, this doesn't fall back to the stored focus fields and returns null without
    // a window.
    if (!HandleAllocated())
        return nullptr;
    const int index = int(send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    return index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr;
}

// Returns 0 without a window, even if items hold a stored selection.
int TCustomListView::SelCount() { return HandleAllocated() ? int(send(LVM_GETSELECTEDCOUNT)) : 0; }

TListItem* TCustomListView::GetItemAt(int x, int y)
{
    if (!HandleAllocated())
        return nullptr;
    LVHITTESTINFO info{};
    info.pt = POINT{x, y};
    // The sub-item hit test also finds the row for points in report-view sub-item columns. Only
    // hits on a part of the item count.
    const int index = int(send(LVM_SUBITEMHITTEST, 0, LPARAM(&info)));
    if (index < 0 || index >= items_->Count() || !(info.flags & LVHT_ONITEM))
        return nullptr;
    return items_->Item(index);
}

THitTests TCustomListView::GetHitTestInfoAt(int x, int y)
{
    THitTests result;
    if (!HandleAllocated())
        return result;
    LVHITTESTINFO info{};
    info.pt = POINT{x, y};
    send(LVM_HITTEST, 0, LPARAM(&info));
    if (info.flags & LVHT_ABOVE) result << htAbove;
    if (info.flags & LVHT_BELOW) result << htBelow;
    if (info.flags & LVHT_NOWHERE) result << htNowhere;
    // All three part bits at once mean the row outside its parts (a sub-item of a selected row).
    if ((info.flags & LVHT_ONITEM) == LVHT_ONITEM) {
        result << htOnItem;
    } else if (info.flags & LVHT_ONITEM) {
        result << htOnItem;
        if (info.flags & LVHT_ONITEMICON) result << htOnIcon;
        if (info.flags & LVHT_ONITEMLABEL) result << htOnLabel;
        if (info.flags & LVHT_ONITEMSTATEICON) result << htOnStateIcon;
    }
    if (info.flags & LVHT_TOLEFT) result << htToLeft;
    if (info.flags & LVHT_TORIGHT) result << htToRight;
    return result;
}

TListItem* TCustomListView::TopItem()
{
    // An empty list returns null without asking the window.
    if (!HandleAllocated() || items_->Count() == 0)
        return nullptr;
    const int index = int(send(LVM_GETTOPINDEX));
    return index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr;
}

int TCustomListView::VisibleRowCount() { return HandleAllocated() ? int(send(LVM_GETCOUNTPERPAGE)) : 0; }

void TCustomListView::notify(TMessage& message)
{
    // Every case that returns early sets its own Result; those that break out get 0.
    auto* header = reinterpret_cast<NMHDR*>(message.LParam);
    switch (header->code) {
    case NM_CLICK:
        // Tells WndProc that the list's mouse loop reported a click, so it can send the missing
        // button-up.
        clicked_ = true;
        Click();
        break;
    case NM_DBLCLK:
        DblClick();
        break;
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        if (OnColumnClick && column >= 0 && column < columns_->Count())
            OnColumnClick(this, columns_->Items(column));
        break;
    }
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Events are skipped while CreateWnd replays rows, for changes that don't touch state, and
        // for rows not in the item list.
        if (filling_ || !(change->uChanged & LVIF_STATE) || change->iItem < 0 || change->iItem >= items_->Count())
            break;
        TListItem* item = items_->Item(change->iItem);
        // OnSelectItem fires only when the selected bit flipped, while OnChange fires for any
        // state change, such as focus or the check image.
        if ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) {
            if (OnSelectItem)
                OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
        }
        if (OnChange)
            OnChange(this, item, ctState);
        break;
    }
    case LVN_ENDLABELEDITW: {
        auto* edit = reinterpret_cast<NMLVDISPINFOW*>(header);
        // The text is null when the edit was cancelled. The caption is stored without updateItem,
        // because Result TRUE lets the window keep the edited text itself.
        if (edit->item.pszText && edit->item.iItem >= 0 && edit->item.iItem < items_->Count()) {
            items_->Item(edit->item.iItem)->caption_ = edit->item.pszText;
            message.Result = TRUE;
        }
        return;
    }
    case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        message.Result = CDRF_DODEFAULT;
        if (!OnCustomDrawItem)
            return;
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            // Asks the list to send a notification for each item, which happens only while a
            // handler is set.
            message.Result = CDRF_NOTIFYITEMDRAW;
            return;
        }
        if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || int(draw->nmcd.dwItemSpec) >= items_->Count())
            return;
        TCustomDrawState state;
        const UINT itemState = draw->nmcd.uItemState;
        if (itemState & CDIS_SELECTED) state << cdsSelected;
        if (itemState & CDIS_GRAYED) state << cdsGrayed;
        if (itemState & CDIS_DISABLED) state << cdsDisabled;
        if (itemState & CDIS_CHECKED) state << cdsChecked;
        if (itemState & CDIS_FOCUS) state << cdsFocused;
        if (itemState & CDIS_HOT) state << cdsHot;
        // The canvas starts from the control's font and colour, and only the colours the handler
        // leaves there are passed to the list.
        canvas_.Font()->Assign(Font());
        canvas_.Brush()->SetColor(Color());
        bool defaultDraw = true;
        OnCustomDrawItem(this, items_->Item(int(draw->nmcd.dwItemSpec)), state, defaultDraw);
        draw->clrText = rgb(canvas_.Font()->Color());
        draw->clrTextBk = rgb(canvas_.Brush()->Color());
        // CDRF_NEWFONT makes the list use the colours written above; clearing defaultDraw skips
        // the list's own drawing of the item.
        message.Result = defaultDraw ? CDRF_NEWFONT : CDRF_SKIPDEFAULT;
        return;
    }
    default:
        break;
    }
    message.Result = 0;
}

void TCustomListView::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CN_NOTIFY:
        notify(message);
        return;
    case WM_NOTIFY: {
        // The header's notifications: a column keeps its width within MinWidth..MaxWidth.
        auto* header = reinterpret_cast<NMHEADERW*>(message.LParam);
        // Result TRUE to HDN_ITEMCHANGING refuses the drag. With MinWidth 40, dragging to 30
        // clamps to 40, which differs from 30, so the change is refused.
        if ((header->hdr.code == HDN_ITEMCHANGINGW || header->hdr.code == HDN_ITEMCHANGINGA) && header->pitem &&
            (header->pitem->mask & HDI_WIDTH) && header->iItem >= 0 && header->iItem < columns_->Count()) {
            TListColumn* column = columns_->Items(header->iItem);
            if (column->clamp(header->pitem->cxy) != header->pitem->cxy) {
                message.Result = TRUE; // refused
                return;
            }
        }
        TWinControl::WndProc(message);
        // After the header accepts a width, it is read back into width_, so Width() follows what
        // the user dragged.
        if ((header->hdr.code == HDN_ITEMCHANGEDW || header->hdr.code == HDN_ITEMCHANGEDA) && header->iItem >= 0 &&
            header->iItem < columns_->Count())
            columns_->Items(header->iItem)->width_ = int(send(LVM_GETCOLUMNWIDTH, WPARAM(header->iItem)));
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The list's own mouse loop takes the button-up and reports a click instead: the
        // button-up is given to the control afterwards, as the VCL does.
        clicked_ = false;
        TWinControl::WndProc(message);
        if (clicked_) {
            POINT point;
            GetCursorPos(&point);
            ::ScreenToClient(Handle(), &point);
            Perform(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        }
        return;
    }
    case WM_SIZE:
        TWinControl::WndProc(message);
        // A new client width changes the space that the auto-size columns share.
        fitAutoSizeColumns();
        return;
    case CM_CTL3DCHANGED:
        TWinControl::WndProc(message);
        // Ctl3D chooses between the client edge and a plain border in CreateParams, so the window
        // must be recreated.
        RecreateWnd();
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        TWinControl::WndProc(message);
        // Colour and font changes are pushed into the list's own background and text colours.
        applyColors();
        return;
    default:
        TWinControl::WndProc(message);
    }
}

} // namespace vcl

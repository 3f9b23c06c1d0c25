/*
 * Builds a Win32 popup menu from a tree of TMenuItem objects each time it is shown, and routes the
 * user's choice back to the item. TPopupMenu::Popup turns the visible items into an HMENU through
 * build. build stores each item's pointer as the menu item data and numbers the leaf items with
 * command ids. The menu is then tracked against a hidden window created for that one showing,
 * whose procedure answers the owner-draw messages by calling the item's measure and draw handlers
 * or its own MeasureItem and AdvancedDrawItem. After the menu closes, findCommand looks up the
 * returned command and that item's Click runs.
 */
#include "vcl/Menus.h"

#include "vcl/ImgList.h"
#include "vcl/SysInit.h"
#include "vcl/SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {

constexpr const wchar_t* popupWindowClass = L"TPopupList";

// Owner-drawn items are measured and drawn through the window that owns the shown menu.
LRESULT CALLBACK popup_window_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    try {
        if (msg == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
            // itemData is the TMenuItem pointer that build stored with MIIM_DATA.
            auto* item = reinterpret_cast<TMenuItem*>(measure->itemData);
            if (measure->CtlType == ODT_MENU && item) {
                TCanvas canvas;
                HDC dc = GetDC(window);
                canvas.SetHandle(dc);
                // These defaults, 80 pixels wide and one menu bar high, stay as they are for an
                // item that only has its own draw handlers; OnMeasureItem may change them,
                // otherwise MeasureItem computes them for items drawn by AdvancedDrawItem.
                int width = 80, height = GetSystemMetrics(SM_CYMENU);
                if (item->OnMeasureItem)
                    item->OnMeasureItem(item, &canvas, width, height);
                else if (!item->OnDrawItem && !item->OnAdvancedDrawItem)
                    item->MeasureItem(&canvas, width, height);
                // The canvas is detached before the DC is released, so it never holds a released
                // handle.
                canvas.SetHandle(nullptr);
                ReleaseDC(window, dc);
                measure->itemWidth = UINT(width);
                measure->itemHeight = UINT(height);
                return TRUE;
            }
        } else if (msg == WM_DRAWITEM) {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
            auto* item = reinterpret_cast<TMenuItem*>(draw->itemData);
            if (draw->CtlType == ODT_MENU && item) {
                TCanvas canvas;
                canvas.SetHandle(draw->hDC);
                const TRect rect(draw->rcItem);
                // OnAdvancedDrawItem gets the full owner-draw state, OnDrawItem only whether the
                // item is selected.
                if (item->OnAdvancedDrawItem)
                    item->OnAdvancedDrawItem(item, &canvas, rect, draw->itemState);
                else if (item->OnDrawItem)
                    item->OnDrawItem(item, &canvas, rect, (draw->itemState & ODS_SELECTED) != 0);
                else
                    item->AdvancedDrawItem(&canvas, rect, draw->itemState, false);
                canvas.SetHandle(nullptr);
                return TRUE;
            }
        }
    } catch (...) {
        // Nothing may unwind through the system's menu loop.
    }
    return DefWindowProcW(window, msg, wparam, lparam);
}

HWND popup_window()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = popup_window_proc;
        windowClass.hInstance = HInstance();
        windowClass.lpszClassName = popupWindowClass;
        // Removing any class of this name already registered for the module lets the registration
        // below succeed with this procedure.
        UnregisterClassW(popupWindowClass, windowClass.hInstance);
        RegisterClassW(&windowClass);
        registered = true;
    }
    // A fresh zero-sized tool window is made for each showing; Popup destroys it once the menu
    // returns.
    return CreateWindowExW(WS_EX_TOOLWINDOW, popupWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           HInstance(), nullptr);
}

} // namespace

TShortCut ShortCut(WORD key, bool shift, bool ctrl, bool alt)
{
    // Only the low byte of key is kept, and the modifiers are high bits: Ctrl with key 0x53 gives
    // 0x4053.
    return TShortCut((key & 0xFF) | (shift ? 0x2000 : 0) | (ctrl ? 0x4000 : 0) | (alt ? 0x8000 : 0));
}

// ---- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // Children are freed first, then this item leaves its parent, so the parent keeps no pointer
    // to it.
    Clear();
    if (parent_)
        parent_->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(L"Menu index out of range");
    return items_[size_t(index)];
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // An item can have only one parent: a null item or one already attached is refused before the
    // index is checked.
    if (!item || item->parent_)
        throw EInvalidOperation(L"Menu inserted twice");
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        throw EListError(L"Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int index)
{
    TMenuItem* item = Items(index);
    // Detaching first means the child's destructor finds no parent and does not search this list
    // again.
    Remove(item);
    item->Free();
}

void TMenuItem::Clear()
{
    // Deleting from the end avoids shifting the remaining pointers.
    while (!items_.empty())
        Delete(Count() - 1);
}

int TMenuItem::IndexOf(TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const UnicodeString& caption) const
{
    auto plain = [](const UnicodeString& text) {
        std::wstring result = text.str();
        result.erase(std::remove(result.begin(), result.end(), L'&'), result.end());
        return UnicodeString(result);
    };
    // Access-key ampersands are dropped on both sides and SameText ignores case, so "&File"
    // matches "file".
    for (TMenuItem* item : items_)
        if (SameText(plain(item->caption_), plain(caption)))
            return item;
    return nullptr;
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    // Checking a radio item unchecks the other radio items among its direct siblings that share
    // its group index; unchecking touches nothing else.
    if (checked && radioItem_ && parent_) {
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
                sibling->checked_ = false;
    }
}

void TMenuItem::SetAction(TBasicAction* action)
{
    if (action_ == action)
        return;
    if (action_)
        action_->RemoveFreeNotification(this);
    action_ = action;
    // Registering for free notification lets Notification clear action_ when the action is
    // destroyed.
    if (action_)
        action_->FreeNotification(this);
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == action_)
        action_ = nullptr;
}

void TMenuItem::Click()
{
    if (!enabled_)
        return;
    // A disabled item does nothing; an OnClick handler takes precedence over the action.
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

void TMenuItem::AdvancedDrawItem(TCanvas* canvas, const TRect& rect, UINT state, bool topLevel)
{
    if (OnAdvancedDrawItem) {
        OnAdvancedDrawItem(this, canvas, rect, state);
        return;
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    // A selected top-level item keeps the menu colour; only items inside the menu are highlighted.
    canvas->Brush()->SetColor(selected && !topLevel ? clHighlight : clMenu);
    canvas->FillRect(rect);
    HDC dc = canvas->Handle();
    if (IsLine()) {
        RECT line{rect.Left, (rect.Top + rect.Bottom) / 2 - 1, rect.Right, (rect.Top + rect.Bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool grayed = !enabled_ || (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const TColor text = grayed ? clGrayText : selected && !topLevel ? clHighlightText : clMenuText;
    // The check mark takes a square of the menu's check size at the left, as a plain menu draws it;
    // a menu with images widens that column to the images.
    TCustomImageList* images = MenuImages();
    // The left column is as wide as the larger of the system check mark and the images, so with a
    // 16-pixel image list it is at least 16.
    const int check = std::max(GetSystemMetrics(SM_CXMENUCHECK), images ? images->Width() : 0);
    const bool checked = checked_ || (state & ODS_CHECKED);
    if (images && imageIndex_ >= 0 && imageIndex_ < images->Count()) {
        const int top = (rect.Top + rect.Bottom - images->Height()) / 2;
        images->Draw(canvas, rect.Left + 2, top, imageIndex_, !grayed);
        if (checked) {
            // A checked item with an image shows its check as a sunken frame 2 pixels around the
            // image instead of a mark.
            RECT frame{rect.Left, top - 2, rect.Left + images->Width() + 4, top + images->Height() + 2};
            DrawEdge(canvas->Handle(), &frame, BDR_SUNKENOUTER, BF_RECT);
        }
    } else if (checked) {
        HDC maskDc = CreateCompatibleDC(dc);
        // DrawFrameControl renders a radio bullet or a check mark into a one-bit bitmap the size
        // of the column.
        HBITMAP mask = CreateBitmap(check, check, 1, 1, nullptr);
        HGDIOBJ old = SelectObject(maskDc, mask);
        RECT box{0, 0, check, check};
        DrawFrameControl(maskDc, &box, DFC_MENU, radioItem_ ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        // The mask is black where the mark is: draw it in the text colour.
        const int top = (rect.Top + rect.Bottom - check) / 2;
        // When a monochrome source is copied to a colour DC, GDI uses the text colour for black
        // pixels and the background colour for white, so the mark takes the item's colours.
        SetTextColor(dc, ColorToRGB(text));
        SetBkColor(dc, ColorToRGB(canvas->Brush()->Color()));
        BitBlt(dc, rect.Left + 2, top, check, check, maskDc, 0, 0, SRCCOPY);
        SelectObject(maskDc, old);
        DeleteObject(mask);
        DeleteDC(maskDc);
    }
    if (default_)
        canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
    canvas->Font()->SetColor(text);
    dc = canvas->Handle();
    // The caption starts 6 pixels past the check column and stops 4 short of the right edge; with
    // a 16-pixel column it starts at Left + 22.
    RECT textRect{rect.Left + check + 6, rect.Top, rect.Right - 4, rect.Bottom};
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, caption_.c_str(), -1, &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | ((state & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
    SetBkMode(dc, oldMode);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height)
{
    TCustomImageList* images = MenuImages();
    const int check = std::max(GetSystemMetrics(SM_CXMENUCHECK), images ? images->Width() : 0);
    std::wstring plain = caption_.str();
    plain.erase(std::remove(plain.begin(), plain.end(), L'&'), plain.end());
    // A default item is measured in bold, as it is drawn.
    if (default_)
        canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
    // The width adds the check column, a 6-pixel gap, the caption without '&' and 16 pixels of
    // margin: a 16-pixel column and a 50-pixel caption give 88.
    width = check + 6 + canvas->TextWidth(plain) + 16;
    // The height is at least one menu bar, or the image height plus 4 when the menu has images.
    height = std::max(GetSystemMetrics(SM_CYMENU), images ? images->Height() + 4 : 0);
}

TCustomImageList* TMenuItem::MenuImages() const
{
    const TMenuItem* root = this;
    // Images come from the popup menu that owns the root item, so nested items share them.
    while (root->parent_)
        root = root->parent_;
    auto* menu = dynamic_cast<TPopupMenu*>(root->Owner());
    return menu ? menu->Images() : nullptr;
}

// ---- TPopupMenu ---------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(New<TMenuItem>(this)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetImages(TCustomImageList* images)
{
    images_ = images;
    // FreeNotification makes Notification clear images_ if the list is freed first.
    if (images)
        images->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
    if (operation == opRemove && component == popupComponent_)
        popupComponent_ = nullptr;
    // The root item is a component owned by this menu and may be freed before it; Popup then shows
    // nothing.
    if (operation == opRemove && component == items_)
        items_ = nullptr;
}

HMENU TPopupMenu::build(TMenuItem* item, UINT& nextCommand)
{
    HMENU menu = CreatePopupMenu();
    for (TMenuItem* child : item->items_) {
        // Each child's command is cleared first, so a hidden item or a separator answers no
        // command; only shown leaf items get one below.
        child->command_ = 0;
        if (!child->visible_)
            continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        info.dwItemData = ULONG_PTR(child);
        if (child->IsLine()) {
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask |= MIIM_STRING;
            info.dwTypeData = const_cast<wchar_t*>(child->caption_.c_str());
            // With images every item is drawn by the framework's look, so that the captions of
            // items with and without an image line up.
            if (child->OnDrawItem || child->OnAdvancedDrawItem || images_)
                info.fType |= MFT_OWNERDRAW;
            if (child->radioItem_)
                info.fType |= MFT_RADIOCHECK;
        }
        info.fState = (child->checked_ ? MFS_CHECKED : 0) | (child->enabled_ ? 0 : MFS_GRAYED) |
                      (child->default_ ? MFS_DEFAULT : 0);
        if (!child->items_.empty()) {
            info.fMask |= MIIM_SUBMENU;
            // Submenus are built before later siblings are numbered, so ids follow a depth-first
            // order: items A, B (children C and D) and E give A 1, C 2, D 3, E 4, and B none.
            info.hSubMenu = build(child, nextCommand);
        } else if (!child->IsLine()) {
            child->command_ = nextCommand++;
            info.wID = child->command_;
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
    return menu;
}

TMenuItem* TPopupMenu::findCommand(TMenuItem* item, UINT command) const
{
    for (TMenuItem* child : item->items_) {
        // Command 0 means no command and never matches; the search is depth-first.
        if (child->command_ == command && command != 0)
            return child;
        if (TMenuItem* found = findCommand(child, command))
            return found;
    }
    return nullptr;
}

void TPopupMenu::Popup(int x, int y)
{
    // OnPopup runs before the menu is built, so a handler can still add, hide or change items.
    if (OnPopup)
        OnPopup(this);
    if (!items_)
        return;
    UINT nextCommand = 1;
    HMENU menu = build(items_, nextCommand);
    HWND owner = popup_window();
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id, or 0 when dismissed, and
    // TPM_NONOTIFY keeps it from sending notifications to the owner window.
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
    flags |= alignment_ == paRight ? TPM_RIGHTALIGN : alignment_ == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
    const UINT command = UINT(TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr));
    // Destroying the menu also destroys the submenus attached to it.
    DestroyMenu(menu);
    DestroyWindow(owner);
    if (OnClose)
        OnClose(this);
    // The chosen item's handler runs once the menu is gone (it may show a window of its own).
    if (TMenuItem* chosen = command ? findCommand(items_, command) : nullptr)
        chosen->Click();
}

} // namespace vcl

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
            auto* item = reinterpret_cast<TMenuItem*>(measure->itemData);
            if (measure->CtlType == ODT_MENU && item) {
                TCanvas canvas;
                HDC dc = GetDC(window);
                canvas.SetHandle(dc);
                int width = 80, height = GetSystemMetrics(SM_CYMENU);
                if (item->OnMeasureItem)
                    item->OnMeasureItem(item, &canvas, width, height);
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
                if (item->OnAdvancedDrawItem)
                    item->OnAdvancedDrawItem(item, &canvas, rect, draw->itemState);
                else if (item->OnDrawItem)
                    item->OnDrawItem(item, &canvas, rect, (draw->itemState & ODS_SELECTED) != 0);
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
        UnregisterClassW(popupWindowClass, windowClass.hInstance);
        RegisterClassW(&windowClass);
        registered = true;
    }
    return CreateWindowExW(WS_EX_TOOLWINDOW, popupWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           HInstance(), nullptr);
}

} // namespace

TShortCut ShortCut(WORD key, bool shift, bool ctrl, bool alt)
{
    return TShortCut((key & 0xFF) | (shift ? 0x2000 : 0) | (ctrl ? 0x4000 : 0) | (alt ? 0x8000 : 0));
}

// ---- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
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
    if (!item || item->parent_)
        throw EInvalidOperation(L"Menu inserted twice");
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
    Remove(item);
    item->Free();
}

void TMenuItem::Clear()
{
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
    for (TMenuItem* item : items_)
        if (SameText(plain(item->caption_), plain(caption)))
            return item;
    return nullptr;
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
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
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

// ---- TPopupMenu ---------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(New<TMenuItem>(this)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetImages(TCustomImageList* images)
{
    images_ = images;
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
    if (operation == opRemove && component == items_)
        items_ = nullptr;
}

HMENU TPopupMenu::build(TMenuItem* item, UINT& nextCommand)
{
    HMENU menu = CreatePopupMenu();
    for (TMenuItem* child : item->items_) {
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
            if (child->OnDrawItem || child->OnAdvancedDrawItem)
                info.fType |= MFT_OWNERDRAW;
            if (child->radioItem_)
                info.fType |= MFT_RADIOCHECK;
        }
        info.fState = (child->checked_ ? MFS_CHECKED : 0) | (child->enabled_ ? 0 : MFS_GRAYED) |
                      (child->default_ ? MFS_DEFAULT : 0);
        if (!child->items_.empty()) {
            info.fMask |= MIIM_SUBMENU;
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
        if (child->command_ == command && command != 0)
            return child;
        if (TMenuItem* found = findCommand(child, command))
            return found;
    }
    return nullptr;
}

void TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup(this);
    if (!items_)
        return;
    UINT nextCommand = 1;
    HMENU menu = build(items_, nextCommand);
    HWND owner = popup_window();
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
    flags |= alignment_ == paRight ? TPM_RIGHTALIGN : alignment_ == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
    const UINT command = UINT(TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr));
    DestroyMenu(menu);
    DestroyWindow(owner);
    if (OnClose)
        OnClose(this);
    // The chosen item's handler runs once the menu is gone (it may show a window of its own).
    if (TMenuItem* chosen = command ? findCommand(items_, command) : nullptr)
        chosen->Click();
}

} // namespace vcl

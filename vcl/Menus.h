// Stand-in for the VCL's Menus unit: menu items in a tree and the pop-up menu, shown with the
// system's TrackPopupMenu and built afresh from the items at every showing.
#pragma once

#include "vcl/Classes.h"
#include "vcl/ClassesAction.h"
#include "vcl/Graphics.h"

#include <vector>
#include <windows.h>

namespace vcl {

using TShortCut = WORD;
class TMenuItem;
class TCustomImageList;

using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, bool selected)>;
using TAdvancedMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, UINT state)>;
using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;

// A menu item: a command, a separator (Caption "-") or a submenu (it has items). It owns its
// items: deleting it deletes them.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption) { caption_ = caption; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Default() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radio) { radioItem_ = radio; }
    // Checked radio items of one GroupIndex under one parent exclude each other.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut) { shortCut_ = shortCut; }
    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint) { hint_ = hint; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    bool IsLine() const { return caption_ == L"-"; }
    // The command the item runs when it has no OnClick of its own (not owned; dropped when freed).
    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* action);

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out (not deleted).
    void Remove(TMenuItem* item);
    // Deletes the item at index.
    void Delete(int index);
    // Deletes every item.
    void Clear();
    int IndexOf(TMenuItem* item) const;
    TMenuItem* Find(const UnicodeString& caption) const;

    // Runs OnClick (a checked-on-click radio item gets checked first).
    virtual void Click();
    // Draws the owner-drawn item: OnAdvancedDrawItem when it is set, else the framework's own look
    // (background, check mark, caption with its accelerator, gray when disabled; a separator line).
    // With images on its menu the item's image stands in the check column, framed when checked.
    void AdvancedDrawItem(TCanvas* canvas, const TRect& rect, UINT state, bool topLevel);
    // The framework's own size of the item drawn by AdvancedDrawItem.
    void MeasureItem(TCanvas* canvas, int& width, int& height);
    // The image list of the popup menu the item belongs to; null for none.
    TCustomImageList* MenuImages() const;

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

    // The command id of the item in the menu being shown (0 when it has none).
    UINT Command() const { return command_; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TPopupMenu;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    UnicodeString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    TShortCut shortCut_ = 0;
    UnicodeString hint_;
    int helpContext_ = 0;
    int imageIndex_ = -1;
    TBasicAction* action_ = nullptr;
    UINT command_ = 0;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The root item: its items are the menu's.
    TMenuItem* Items() const { return items_; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment alignment) { alignment_ = alignment; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    // The control the menu was last shown for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) { popupComponent_ = component; }

    // Shows the menu at a screen point and waits until it closes (OnPopup first); the chosen
    // item's Click runs after the menu is gone.
    virtual void Popup(int x, int y);

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    HMENU build(TMenuItem* item, UINT& nextCommand);
    TMenuItem* findCommand(TMenuItem* item, UINT command) const;

    TMenuItem* items_;
    TPopupAlignment alignment_ = paLeft;
    bool autoPopup_ = true;
    TCustomImageList* images_ = nullptr;
    TComponent* popupComponent_ = nullptr;
};

// "Ctrl+S" and the like from a key and its shift keys (the VCL's ShortCut function).
TShortCut ShortCut(WORD key, bool shift, bool ctrl, bool alt);

} // namespace vcl

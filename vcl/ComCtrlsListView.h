// The list view of the VCL's ComCtrls unit over the system's SysListView32: columns and items
// are kept by the control (so they survive RecreateWnd and exist before the window does) and
// mirrored into the window; report style, state images, hit tests, custom-drawn item colours.
#pragma once

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"
#include "vcl/ImgList.h"

#include <vector>

namespace vcl {

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum THitTest : unsigned char { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel,
                                htOnRight, htOnStateIcon, htToLeft, htToRight };
using THitTests = Set<THitTest>;
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
enum TCustomDrawStateItem : unsigned char { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault,
                                            cdsHot, cdsMarked, cdsIndeterminate };
using TCustomDrawState = Set<TCustomDrawStateItem>;
enum TItemChange { ctText, ctImage, ctState };

class TCustomListView;
class TListItems;

class TListColumn {
public:
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    // The width in pixels (kept within MinWidth..MaxWidth when those are not 0).
    int Width() const { return width_; }
    void SetWidth(int width);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int width);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int width);
    // Takes the width that the other columns leave in the client area.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    int Index() const;

private:
    friend class TListColumns;
    friend class TCustomListView;
    explicit TListColumn(TCustomListView* view) : view_(view) {}
    int clamp(int width) const;

    TCustomListView* view_;
    UnicodeString caption_;
    int width_ = 50;
    int minWidth_ = 0;
    int maxWidth_ = 0;
    bool autoSize_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TListColumns {
public:
    explicit TListColumns(TCustomListView* view) : view_(view) {}
    ~TListColumns();
    TListColumn* Add();
    int Count() const { return int(columns_.size()); }
    TListColumn* Items(int index) const;
    TListColumn* operator[](int index) const { return Items(index); }
    void Clear();

private:
    friend class TListColumn;
    friend class TCustomListView;
    TCustomListView* view_;
    std::vector<TListColumn*> columns_;
};

class TListItem {
public:
    TListItems* Owner() const { return owner_; }
    TCustomListView* ListView() const;
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    // The texts of the columns after the first.
    TStrings* SubItems() { return subItems_; }
    // The image of the list's StateImages shown before the item (-1: none).
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int index);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    bool Selected() const;
    void SetSelected(bool selected);
    bool Focused() const;
    void SetFocused(bool focused);
    // With Checkboxes: the item's check box.
    bool Checked() const;
    void SetChecked(bool checked);
    int Index() const;
    // The item's rectangle (client coordinates); empty while there is no window.
    TRect DisplayRect(TDisplayCode code) const;
    void MakeVisible(bool partialOk);
    // Deletes the item (the object goes).
    void Delete();

private:
    friend class TListItems;
    friend class TCustomListView;
    explicit TListItem(TListItems* owner);
    ~TListItem();
    void subItemsChanged();

    TListItems* owner_;
    UnicodeString caption_;
    TStrings* subItems_;
    int stateIndex_ = -1;
    int imageIndex_ = -1;
    void* data_ = nullptr;
    bool selected_ = false; // while there is no window
    bool focused_ = false;
    bool checked_ = false;
};

class TListItems {
public:
    explicit TListItems(TCustomListView* view) : view_(view) {}
    ~TListItems();
    TListItem* Add();
    TListItem* Insert(int index);
    int Count() const { return int(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    int IndexOf(const TListItem* item) const;
    void Delete(int index);
    void Clear();
    // The window is not redrawn between the two.
    void BeginUpdate();
    void EndUpdate();
    TCustomListView* Owner() const { return view_; }

private:
    friend class TListItem;
    friend class TCustomListView;
    TCustomListView* view_;
    std::vector<TListItem*> items_;
    int updateCount_ = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
// The handler may change the canvas's font colour and brush colour for the item's text.
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw)>;

class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListColumns* Columns() { return columns_; }
    TListItems* Items() { return items_; }
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool rowSelect);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool columnClick);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool show);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool checkboxes);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool gridLines);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool doubleBuffered);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TCustomImageList* StateImages() const { return stateImages_; }
    void SetStateImages(TCustomImageList* images);
    TCustomImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TCustomImageList* images);

    // The first selected item (null when none); assigning selects only that item.
    TListItem* Selected();
    void SetSelected(TListItem* item);
    int ItemIndex();
    void SetItemIndex(int index);
    TListItem* ItemFocused();
    int SelCount();
    void Clear() { items_->Clear(); }
    TListItem* GetItemAt(int x, int y);
    // What lies at a client point: the item's parts (htOnItem with htOnIcon, htOnLabel or
    // htOnStateIcon), or htNowhere, htAbove, htBelow, htToLeft, htToRight.
    THitTests GetHitTestInfoAt(int x, int y);
    TListItem* TopItem();
    int VisibleRowCount();
    TCanvas* Canvas() { return &canvas_; }

    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVColumnClickEvent OnColumnClick;
    TLVCustomDrawItemEvent OnCustomDrawItem;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TListColumn;
    friend class TListColumns;
    friend class TListItem;
    friend class TListItems;

    LRESULT send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
    void applyExtendedStyle();
    void applyColors();
    void insertColumn(int index);
    void updateColumn(int index);
    void fitAutoSizeColumns();
    void insertItem(int index);
    void updateItem(int index);
    void notify(TMessage& message);

    TListColumns* columns_;
    TListItems* items_;
    TCanvas canvas_;
    TViewStyle viewStyle_ = vsIcon;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool columnClick_ = true;
    bool showColumnHeaders_ = true;
    bool checkboxes_ = false;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    bool multiSelect_ = false;
    bool doubleBuffered_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    TCustomImageList* stateImages_ = nullptr;
    TCustomImageList* smallImages_ = nullptr;
    bool clicked_ = false;
    bool filling_ = false; // items being written into a new window: no change events
};

class TListView : public TCustomListView {
public:
    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

} // namespace vcl

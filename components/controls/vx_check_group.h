// The check group of the 32-bit build: a flat group box holding a collection of check boxes,
// laid out column by column, with one event for a click on any of them. With AutoSize its height
// follows its rows.
#pragma once

#include "vx_group_box.h"

#include "vcl/Classes.h"

#include <functional>

class VX_check_group;
class CheckBoxCollection;

class CheckBoxItem : public vcl::TCollectionItem {
public:
    explicit CheckBoxItem(vcl::TCollection* collection);
    ~CheckBoxItem() override;

    // The setters change the check box too once it exists; Visible also lays the group out.
    const vcl::UnicodeString& Caption() const { return caption_; }
    void SetCaption(const vcl::UnicodeString& caption);
    bool Checked() const { return checked_; }
    // Through the check box, which reports the change as a click: OnCheckBoxClick runs.
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Made by the group's first layout after the item joined; null before.
    vcl::TCheckBox* CheckBox() const { return checkBox_; }

    vcl::UnicodeString GetDisplayName() const override { return caption_; }
    void Assign(vcl::TPersistent* source) override;

private:
    friend class CheckBoxCollection;
    CheckBoxCollection* collection() const;
    void checkBoxClicked(vcl::TObject* sender);

    vcl::UnicodeString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    vcl::TCheckBox* checkBox_ = nullptr;
};

class CheckBoxCollection : public vcl::TCollection {
public:
    explicit CheckBoxCollection(VX_check_group* group);

    // EListError outside 0 .. Count - 1, as every collection.
    CheckBoxItem* Items(int index) const { return static_cast<CheckBoxItem*>(TCollection::Items(index)); }
    CheckBoxItem* Add() { return static_cast<CheckBoxItem*>(TCollection::Add()); }
    int ColumnCount() const { return columnCount_; }
    int RowCount() const { return rowCount_; }
    int VisibleCount() const { return visibleCount_; }
    int NeededHeight() const { return neededHeight_; }
    VX_check_group* Group() const { return group_; }
    vcl::TPersistent* Owner() const override;

    // Makes the missing check boxes, copies the items into them and places the visible ones.
    void Layout();

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    friend class VX_check_group;
    void countRows();

    int neededHeight_ = 0;
    int rowCount_ = 1;
    int columnCount_ = 1;
    int visibleCount_ = 0;
    VX_check_group* group_;
};

using CheckBoxClickEvent = std::function<void(vcl::TObject* sender, CheckBoxItem* checkBox)>;

class VX_check_group : public VX_GroupBox {
public:
    explicit VX_check_group(vcl::TComponent* owner);
    ~VX_check_group() override;

    CheckBoxCollection* CheckBoxes() const { return checkBoxes_; }
    // Takes a copy of the items of checkBoxes.
    void setCheckBoxes(CheckBoxCollection* checkBoxes);
    // The item's Checked; EListError for an index outside the collection.
    void setChecked(int index, bool checked);
    bool getChecked(int index) const;
    int getColumnCount() const { return checkBoxes_->ColumnCount(); }
    // Below 1 is taken as 1 (the layout divides the width by it).
    void setColumnCount(int columnCount);
    // Text height of "Wy" + 7 with the group's font; 0 until the font is known.
    int LineHeight() const { return lineHeight_; }

    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void WndProc(vcl::TMessage& message) override;

    CheckBoxClickEvent OnCheckBoxClick;

protected:
    void Resize() override;
    void fontChangedHandler();

private:
    CheckBoxCollection* checkBoxes_;
    int lineHeight_ = 0;
};

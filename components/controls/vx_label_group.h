// The label group of the 32-bit build: a flat group box holding title and value label pairs, one
// pair per row, the titles bold in a column as wide as the widest title up to MaxTitleWidth.
#pragma once

#include "vx_group_box.h"

#include "vcl/Classes.h"

class VX_label_group;
class LabelCollection;

class LabelItem : public vcl::TCollectionItem {
public:
    explicit LabelItem(vcl::TCollection* collection);
    ~LabelItem() override;

    // Title and Text set the label's caption, then lay the group out; Visible shows or hides both.
    const vcl::UnicodeString& Title() const { return title_; }
    void SetTitle(const vcl::UnicodeString& title);
    const vcl::UnicodeString& Text() const { return text_; }
    void SetText(const vcl::UnicodeString& text);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Made by the group's first layout after the item joined; null before.
    vcl::TLabel* TitleLabel() const { return titleLabel_; }
    vcl::TLabel* TextLabel() const { return textLabel_; }

    vcl::UnicodeString GetDisplayName() const override { return title_; }
    void Assign(vcl::TPersistent* source) override;

private:
    friend class LabelCollection;
    LabelCollection* collection() const;

    vcl::UnicodeString title_;
    vcl::UnicodeString text_;
    bool visible_ = true;
    vcl::TLabel* titleLabel_ = nullptr;
    vcl::TLabel* textLabel_ = nullptr;
};

class LabelCollection : public vcl::TCollection {
public:
    explicit LabelCollection(VX_label_group* group);

    // EListError outside 0 .. Count - 1, as every collection.
    LabelItem* Items(int index) const { return static_cast<LabelItem*>(TCollection::Items(index)); }
    LabelItem* Add() { return static_cast<LabelItem*>(TCollection::Add()); }
    int NeededHeight() const { return neededHeight_; }
    int VisibleCount() const { return visibleCount_; }
    int TitleWidth() const { return titleWidth_; }
    VX_label_group* Group() const { return group_; }
    vcl::TPersistent* Owner() const override;

    // Makes the missing labels, copies the items into them and places the visible pairs.
    void Layout();

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    friend class VX_label_group;
    void makeLabels(LabelItem* item);
    int measureTitles();

    int neededHeight_ = 0;
    int visibleCount_ = 0;
    int titleWidth_ = 0;
    VX_label_group* group_;
};

class VX_label_group : public VX_GroupBox {
public:
    explicit VX_label_group(vcl::TComponent* owner);
    ~VX_label_group() override;

    LabelCollection* Labels() const { return labels_; }
    // Takes a copy of the items of labels.
    void setLabels(LabelCollection* labels);
    int MaxTitleWidth() const { return maxTitleWidth_; }
    void setMaxTitleWidth(int width);
    // Text height of "Wy" + 4 with the group's font; 0 until the font is known.
    int LineHeight() const { return lineHeight_; }

    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void WndProc(vcl::TMessage& message) override;

protected:
    void Resize() override;
    void fontChangedHandler();

private:
    LabelCollection* labels_;
    int lineHeight_ = 0;
    int maxTitleWidth_ = 120;
};

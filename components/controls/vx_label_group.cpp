/*
 * Makes a group box list title and value pairs. LabelCollection::Layout is the one step that
 * creates each item's two labels, copies title, text and visibility into them, and sizes the bold
 * title column. It then places the visible rows and records the needed height before calling
 * AdjustSize, which reads that height back through CanAutoSize. Item setters, collection updates,
 * resizing, font changes and the maximum title width all lead to Layout. The group clears the
 * collection's back pointer before freeing it, so layout stops during destruction.
 */
#include "vx_label_group.h"

#include <algorithm>

using namespace vcl;

// ---- LabelItem ----------------------------------------------------------------------------------

LabelItem::LabelItem(TCollection* collection) : TCollectionItem(collection) {}

LabelItem::~LabelItem()
{
    // Each item owns its two labels and frees them here.
    vcl::Free(titleLabel_);
    vcl::Free(textLabel_);
    titleLabel_ = textLabel_ = nullptr;
}

LabelCollection* LabelItem::collection() const { return static_cast<LabelCollection*>(Collection()); }

void LabelItem::SetTitle(const UnicodeString& title)
{
    // An unchanged title costs no layout.
    if (title == title_)
        return;
    title_ = title;
    if (titleLabel_)
        titleLabel_->SetCaption(title);
    if (LabelCollection* owner = collection())
        owner->Layout();
}

void LabelItem::SetText(const UnicodeString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (textLabel_)
        textLabel_->SetCaption(text);
    if (LabelCollection* owner = collection())
        owner->Layout();
}

void LabelItem::SetVisible(bool visible)
{
    // There is no change check here, so every call lays the group out again.
    visible_ = visible;
    if (titleLabel_)
        titleLabel_->SetVisible(visible);
    if (textLabel_)
        textLabel_->SetVisible(visible);
    if (LabelCollection* owner = collection())
        owner->Layout();
}

void LabelItem::Assign(TPersistent* source)
{
    // Copying goes through the setters, so each changed field triggers its own layout.
    if (auto* other = dynamic_cast<LabelItem*>(source)) {
        SetTitle(other->title_);
        SetText(other->text_);
        SetVisible(other->visible_);
        return;
    }
    TCollectionItem::Assign(source);
}

// ---- LabelCollection ----------------------------------------------------------------------------

LabelCollection::LabelCollection(VX_label_group* group) : TCollection(CollectionItemClass<LabelItem>()), group_(group) {}

TPersistent* LabelCollection::Owner() const { return group_; }

// Any item change re-lays out the whole group.
void LabelCollection::Update(TCollectionItem*) { Layout(); }

void LabelCollection::makeLabels(LabelItem* item)
{
    for (TLabel** slot : {&item->titleLabel_, &item->textLabel_}) {
        // Labels are created without an owner; the item's destructor is what frees them.
        if (!*slot)
            *slot = New<TLabel>(nullptr);
        TLabel* label = *slot;
        label->SetAutoSize(false);
        // A copy of the group's font, not its parent's: the title is made bold below.
        label->SetFont(group_->Font());
        // Opaque on the group's own face colour, so the rows read as part of the group.
        label->SetTransparent(false);
        label->SetParentColor(true);
        label->SetVisible(item->Visible());
        label->SetParent(group_);
    }
    // Taken from the label's own copy of the font, so only the title turns bold and the text label
    // keeps the group's style.
    TFontStyles bold = item->titleLabel_->Font()->Style();
    bold << fsBold;
    item->titleLabel_->Font()->SetStyle(bold);
    item->titleLabel_->SetCaption(item->Title());
    item->textLabel_->SetCaption(item->Text());
}

int LabelCollection::measureTitles()
{
    TCanvas* canvas = group_->Canvas();
    canvas->Font()->Assign(group_->Font());
    TFontStyles bold = canvas->Font()->Style();
    bold << fsBold;
    canvas->Font()->SetStyle(bold);
    // Starting at -1 tells "no visible items" (0) apart from a real width. For example, a widest
    // title of 80 gives 82.
    int widest = -1;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible())
            widest = std::max(widest, canvas->TextWidth(Items(i)->Title()));
    return widest < 0 ? 0 : widest + 2;
}

void LabelCollection::Layout()
{
    // Returns when the group is being torn down. The group's destructor also nulls group_ so this
    // check stops any layout.
    if (!group_ || group_->ComponentState().Contains(csDestroying))
        return;
    visibleCount_ = 0;
    for (int i = 0; i < Count(); ++i) {
        makeLabels(Items(i));
        if (Items(i)->Visible())
            ++visibleCount_;
    }
    // The width is capped by MaxTitleWidth. A measured 150 with the default 120 gives 120.
    titleWidth_ = std::min(measureTitles(), group_->MaxTitleWidth());
    const int lineHeight = group_->LineHeight();
    // The first row starts half a line plus 8 pixels down, clear of the frame's caption. With
    // lineHeight 17 that is 16.
    const int top0 = lineHeight / 2 + 8;
    int k = 0;
    for (int i = 0; i < Count(); ++i) {
        LabelItem* item = Items(i);
        if (!item->Visible())
            continue;
        const int top = k * lineHeight + top0;
        item->titleLabel_->SetBounds(12, top, titleWidth_, lineHeight);
        // The text starts 12 pixels right of the title column. Its width leaves a 12 pixel right
        // margin: 12 + title + 12 + text + 12 = Width.
        item->textLabel_->SetBounds(titleWidth_ + 24, top, group_->Width() - 36 - titleWidth_, lineHeight);
        ++k;
    }
    // For example, 3 visible rows of 17 give 51 + 16 + 12 = 79.
    neededHeight_ = visibleCount_ * lineHeight + top0 + 12;
    group_->AdjustSize();
}

// ---- VX_label_group -----------------------------------------------------------------------------

VX_label_group::VX_label_group(TComponent* owner) : VX_GroupBox(owner), labels_(New<LabelCollection>(this))
{
    // Its children are its items' labels only.
    controlStyle_ >> csAcceptsControls;
}

VX_label_group::~VX_label_group()
{
    // The items free their labels while the group, their parent, is still whole.
    labels_->group_ = nullptr;
    // With group_ null, Layout returns at once, so freeing items no longer lays out the group.
    labels_->Free();
}

void VX_label_group::setLabels(LabelCollection* labels) { labels_->Assign(labels); }

void VX_label_group::setMaxTitleWidth(int width)
{
    if (width == maxTitleWidth_)
        return;
    maxTitleWidth_ = width;
    labels_->Layout();
}

bool VX_label_group::CanAutoSize(int&, int& newHeight)
{
    // Only the height is supplied; the width passed in stays as it is.
    newHeight = labels_->NeededHeight();
    return true;
}

void VX_label_group::Resize()
{
    VX_GroupBox::Resize();
    // A new width changes the text column's width, so the rows are placed again.
    labels_->Layout();
}

void VX_label_group::fontChangedHandler()
{
    Canvas()->Font()->Assign(Font());
    // For example, a "Wy" height of 13 gives lines of 17.
    lineHeight_ = Canvas()->TextHeight(L"Wy") + 4;
    labels_->Layout();
}

void VX_label_group::WndProc(TMessage& message)
{
    // The base runs first, so the new Font is in place before the line height is measured.
    VX_GroupBox::WndProc(message);
    if (message.Msg == CM_FONTCHANGED)
        fontChangedHandler();
}

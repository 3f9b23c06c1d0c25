// The columns of the plan's grid part: caption, automatic width, visibility, editor kind, tree
// lines and a partner column shown or hidden with it; the collection keeps their positions and
// total width and stores order, widths and visibility per user in the registry.
#pragma once

#include "vcl/Classes.h"

#include <functional>

namespace VX {

class TPlan;
class TColumns;

enum TEditorType { etNone, etText, etMultiLine, etNumber, etDateTime, etBool };

class TColumn : public vcl::TCollectionItem {
public:
    explicit TColumn(vcl::TCollection* collection);

    const vcl::UnicodeString& Caption() const { return caption_; }
    void setCaption(const vcl::UnicodeString& caption);
    // A sample text that only widens the automatic width.
    const vcl::UnicodeString& Mask() const { return mask_; }
    void setMask(const vcl::UnicodeString& mask);
    int Width() const { return width_; }
    void setWidth(int width);
    bool DrawTree() const { return drawTree_; }
    void setDrawTree(bool drawTree);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    TEditorType Editor = etNone;
    // The collection ID of the column shown and hidden with this one; -1 for none (the
    // streamed default is 0, but a new column links nothing).
    int LinkedColumn = -1;
    // x in the grid part, meaningful for visible columns (TColumns::Update).
    int Left = 0;
    // The requested width; 0 lets the width follow Caption and Mask.
    int FixedWidth = 0;
    bool DefaultVisible = true;

    vcl::UnicodeString GetDisplayName() const override { return caption_; }
    void Assign(vcl::TPersistent* source) override;
    // FixedWidth, or the wider of Mask and Caption as the plan measures them, plus 4.
    virtual void UpdateWidth();

    // The next visible column in collection order, or null.
    TColumn* Next() const;
    // The previous visible column, not before TColumns::FirstSelectable unless all; or null.
    TColumn* Prev(bool all) const;
    TColumns* getColumns() const;

private:
    vcl::UnicodeString caption_, mask_;
    int width_ = 0;
    bool drawTree_ = false;
    bool visible_ = true;
};

class TColumns : public vcl::TOwnedCollection {
public:
    explicit TColumns(TPlan* plan);

    // Sum of the widths of the visible columns: the width of the grid part.
    int TotalWidth = 0;
    // The plan header's height.
    int Height() const { return height_; }
    void setHeight(int height);
    // The smallest width mouse resizing gives.
    int MinWidth = 15;
    // First, Last and Prev skip the columns before this index unless told to take all.
    int FirstSelectable = 1;

    TColumn* Add();
    TColumn* Add(const vcl::UnicodeString& caption, const vcl::UnicodeString& mask, bool visible);
    TColumn* Add(const vcl::UnicodeString& caption, int fixedWidth, bool visible);
    TColumn* Add(const vcl::UnicodeString& caption, bool visible);

    TColumn* First(bool all) const;
    TColumn* Last(bool all) const;
    // Reorders the collection by compare (a strict "comes before"), then recomputes positions.
    void Sort(const std::function<bool(TColumn*, TColumn*)>& compare);
    // The order in which the columns were created.
    void Default();

    TColumn* getItem(int index) const;
    void setItem(int index, TColumn* column);
    // The column with that collection ID, or null.
    TColumn* getId(int id) const;
    TPlan* getPlan() const { return plan_; }

    // The column dialog, modal: on OK the columns take the order and visibility chosen there.
    void ShowDialog();

    // Order, widths and visibility as one binary value named `name` under
    // HKEY_CURRENT_USER\Software\Veltraxo\Common: per column, by ascending collection ID, its
    // index, width and visibility as little-endian int32s. Failures are silent.
    void Save(const vcl::UnicodeString& name);
    // Applies a value that Save wrote for as many columns; false, nothing changed, for a missing
    // key or value, another size or type, indexes that are not 0 .. count - 1 each once, or a
    // negative width.
    bool Load(const vcl::UnicodeString& name);

protected:
    // Gives each visible column its Left and sums TotalWidth.
    void Update(vcl::TCollectionItem* item) override;
    // A column that leaves stops being the plan's current column.
    void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

private:
    TPlan* plan_;
    int height_ = 50;
};

} // namespace VX

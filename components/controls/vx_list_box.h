// VX_list_box: a list box of the entry-control family (the colour pair, Enter to the next tab
// stop) with a virtual mode in which the window stores no strings and the owner hands out each
// item's text on demand (OnGetData, also for further columns and an item colour), telling the
// owner when the list scrolled (OnTopIndexChanged).
#pragma once

#include "vx_entry_common.h"

#include "vcl/StdCtrls.h"

#include <functional>
#include <vector>

// Fills `data` (ANSI) with the text of item `index` in `column`; `colour` may be null, else the
// handler may change the item's colour.
using TVXGetDataEvent =
    std::function<void(vcl::TObject* sender, int index, int column, vcl::AnsiString& data, vcl::TColor* colour)>;
using TVXTopIndexChangedEvent = std::function<void(vcl::TObject* sender, int oldTop, int newTop)>;

class VX_list_box : public vcl::TListBox {
public:
    explicit VX_list_box(vcl::TComponent* owner) : TListBox(owner) {}

    bool Virtual() const { return virtual_; }
    // A change re-creates the window (not while the form stream is read).
    void set_virtual(bool value);
    // The virtual count when Virtual, else the number of items.
    int get_count();
    // Stores the virtual count (a negative one is 0) and hands it to the window, which is not
    // touched while the form stream is read: the count goes with every new window.
    void set_count(int count);

    // The text of an item's column (the column and colour only matter to OnGetData); a copy,
    // empty for an index outside the items.
    vcl::AnsiString GetString(int index, int column, vcl::TColor* colour);
    int ColCount() const { return int(colWidths_.size()); }
    // 0 for an index outside 0 .. column count - 1.
    int get_col_widths(int index) const;
    // The only way to give the list more columns (the combo edit's list draws them). New columns
    // are 50 pixels wide; a negative count changes nothing; an index outside the columns is
    // ignored. Only the 32-bit build defines them.
    void set_col_count(int count);
    void set_col_widths(int index, int width);

    // Colour slots 0..3 (normal text, normal background, active text, active background); an index
    // outside them changes nothing.
    void set_color(int index, vcl::TColor colour);
    vcl::TColor get_color(int index) const;

    void select_next() { vx_entry::select_next(this); }
    void Update() override;

    TVXGetDataEvent OnGetData;
    TVXTopIndexChangedEvent OnTopIndexChanged;

    void WndProc(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void ResetContent() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(wchar_t& key) override;

private:
    bool reading() const;
    // Tells OnTopIndexChanged when the list scrolled since the last request; false while the
    // handler runs and the top index is unchanged (its own requests get no text).
    bool checkTopIndex();
    void answerTextRequest(vcl::TMessage& message);

    bool virtual_ = false;
    int virtualCount_ = 0;
    std::vector<int> colWidths_{50};
    vcl::AnsiString buffer_;
    vx_entry::Colors colors_;
    // Each list keeps its own: two virtual lists never see each other's scrolling.
    int lastTopIndex_ = 0;
    bool busy_ = false;
};

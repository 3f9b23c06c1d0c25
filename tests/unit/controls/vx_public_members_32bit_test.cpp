// The further public members of the 32-bit build: the button's drawing state over its flags, the
// list box's column widths, the combo box's minimum drop-down width read back from the window,
// the browse control's column sums, the number edit's text and rectangle, and the editors grid's
// right alignment for number editors.
#include "vx_browse.h"
#include "vx_button.h"
#include "vx_combo.h"
#include "vx_editors_grid.h"
#include "vx_line_edit.h"
#include "vx_list_box.h"
#include "vx_number_edit.h"

#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <vector>

using namespace vcl;

// Drawing states: 1 normal and 2 under the mouse; 4 when disabled, where hovering makes no
// difference. Checked adds 4 to each: 5, 6 and 8.
TEST_CASE("a button's drawing state follows Checked, Enabled and the mouse")
{
    TForm* form = New<TForm>(nullptr);
    VX_Button* button = New<VX_Button>(form);
    button->SetParent(form);
    struct Case {
        bool checked, enabled, hover;
        int state;
    };
    const Case cases[] = {
        {false, true, false, 1}, {false, true, true, 2}, {false, false, false, 4}, {false, false, true, 4},
        {true, true, false, 5},  {true, true, true, 6},  {true, false, false, 8},  {true, false, true, 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.checked);
        CAPTURE(c.enabled);
        CAPTURE(c.hover);
        button->set_checked(c.checked);
        button->set_enabled(c.enabled);
        // The enter and leave messages are what switch the hover part of the state.
        button->Perform(c.hover ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
        CHECK(button->get_btn_state() == c.state);
    }
    form->Free();
}

TEST_CASE("a list box's columns: new ones are 50 wide, kept ones keep their width")
{
    TForm* form = New<TForm>(nullptr);
    VX_list_box* list = New<VX_list_box>(form);
    // Widths are read for every current column, so each check also proves the column count.
    auto widths = [&] {
        std::vector<int> out;
        for (int i = 0; i < list->ColCount(); ++i)
            out.push_back(list->get_col_widths(i));
        return out;
    };
    // A new list box has a single column, 50 pixels wide.
    CHECK(widths() == std::vector<int>{50});
    list->set_col_count(3);
    CHECK(widths() == std::vector<int>{50, 50, 50});
    // Indexes outside 0..count-1 are ignored on both sides.
    list->set_col_widths(3, 80);  // past the columns: nothing
    list->set_col_widths(-1, 80);
    CHECK(widths() == std::vector<int>{50, 50, 50});
    list->set_col_widths(1, 80);
    // Shrinking keeps the widths of the remaining columns, so the 80 of column 1 survives.
    list->set_col_count(2);
    CHECK(widths() == std::vector<int>{50, 80});
    list->set_col_count(-1);  // a negative count changes nothing
    CHECK(widths() == std::vector<int>{50, 80});
    // Growing adds 50-pixel columns after the kept ones.
    list->set_col_count(4);
    CHECK(widths() == std::vector<int>{50, 80, 50, 50});
    form->Free();
}

TEST_CASE("a combo box's drop-down list is widened only when the control is narrower")
{
    TForm* form = New<TForm>(nullptr);
    VX_combo* combo = New<VX_combo>(form);
    combo->SetParent(form);
    combo->SetWidth(100);
    // The handle is needed before the drop-down width can be read back with CB_GETDROPPEDWIDTH.
    combo->HandleNeeded();
    const auto dropped = [&] { return int(SendMessageW(combo->Handle(), CB_GETDROPPEDWIDTH, 0, 0)); };
    const int initial = dropped();
    combo->SetDropdownMinWidth(80);
    // 80 is less than the control's 100-pixel width, so the window's drop-down width is not
    // changed.
    CHECK(dropped() == initial);
    combo->SetDropdownMinWidth(250);
    // 250 is wider than the control and is sent to the window.
    CHECK(dropped() == 250);
    combo->SetDropdownMinWidth(100);  // not narrower than 100: the 250 stays
    CHECK(dropped() == 250);
    form->Free();
}

TEST_CASE("the browse control sums column widths with their grid lines")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(0, 0, 200, 200);
    VX_browse* browse = New<VX_browse>(form);
    browse->SetParent(form);
    browse->SetBounds(0, 0, 60, 100);
    browse->SetColCount(5);
    browse->SetFixedCols(1);
    browse->SetGridLineWidth(1);
    const int widths[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i)
        browse->SetColWidths(i, widths[i]);
    struct Case {
        int first, end, sum;
    };
    // Each column counts its width plus the 1-pixel grid line over [first, end). A first below 0
    // counts from 0 (11 + 21); an end past the count stops at the last column (41 + 51); first >=
    // end gives 0. All five columns: 150 + 5 = 155.
    const Case cases[] = {{1, 3, 21 + 31}, {3, 3, 0}, {4, 2, 0}, {-2, 2, 11 + 21}, {0, 5, 155}, {3, 9, 41 + 51}};
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CAPTURE(c.end);
        CHECK(browse->get_some_cols_width(c.first, c.end) == c.sum);
    }
    CHECK(browse->left_col_shift() == 0);
    browse->SetLeftCol(3);
    REQUIRE(browse->LeftCol() == 3);
    // The shift sums the columns between the fixed column and LeftCol: columns 1 and 2, 21 + 31.
    CHECK(browse->left_col_shift() == 21 + 31);
    form->Free();
}

TEST_CASE("the number edit's text copy and fitted rectangle, and right-aligned number cells")
{
    TForm* form = New<TForm>(nullptr);
    VX_number_edit* number = New<VX_number_edit>(form);
    number->SetParent(form);
    number->set_value(12.5);
    // get_text answers the control's Text, and after set_value that text is not empty.
    CHECK(number->get_text() == number->Text());
    CHECK(!number->get_text().IsEmpty());

    // With true the rectangle is inset by 1 pixel on every side; with false it is returned
    // unchanged.
    CHECK(number->fit_rect(TRect(0, 0, 10, 10), true) == TRect(1, 1, 9, 9));
    CHECK(number->fit_rect(TRect(0, 0, 10, 10), false) == TRect(0, 0, 10, 10));

    VX_editors_grid* grid = New<VX_editors_grid>(form);
    VX_line_edit* line = New<VX_line_edit>(form);
    int format = DT_VCENTER;
    // Only a number editor adds DT_RIGHT to the format. A line editor and a null editor leave
    // DT_VCENTER as it was.
    grid->update_text_format(line, format);
    CHECK(format == DT_VCENTER);
    grid->update_text_format(nullptr, format);
    CHECK(format == DT_VCENTER);
    grid->update_text_format(number, format);
    CHECK(format == (DT_VCENTER | DT_RIGHT));
    form->Free();
}

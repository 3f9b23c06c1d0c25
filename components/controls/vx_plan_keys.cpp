// The plan's keyboard, wheel and scroll bars.
#include "vx_plan.h"

#include <algorithm>

namespace VX {

// The base call comes first so the OnKeyDown handler sees the key. Every move clears the selected
// work first. After navigation, a printable key or Enter on an editable cell opens the editor.
void TPlan::KeyDown(WORD& key, vcl::TShiftState shift)
{
    vcl::TCustomControl::KeyDown(key, shift);
    if (!CurrentRow)
        return;
    const int index = CurrentRow->Index;
    const int last = Rows.Count() - 1;
    auto moveTo = [this](int row) {
        SelectWork(nullptr);
        SelectRow(row);
    };
    switch (key) {
    case VK_PRIOR:
        // Page Up moves up by one less than the visible span. First 10, Last 30 and index 25 give
        // 25 + 10 - 30 + 1 = 6, clamped at 0.
        if (index > 0)
            moveTo(std::max(0, index + Rows.First - Rows.Last + 1));
        break;
    case VK_NEXT:
        if (index < last)
            moveTo(std::min(last, index + Rows.Last - Rows.First - 1));
        break;
    case VK_HOME:
        if (index > 0)
            moveTo(0);
        break;
    case VK_END:
        if (index < last)
            moveTo(last);
        break;
    case VK_UP:
        if (index > 0)
            moveTo(index - 1);
        break;
    case VK_DOWN:
        SelectNextRow(1);
        break;
    case VK_LEFT: {
        // From outside the grid columns, Left goes to the last selectable column.
        TColumn* column = CurrentColumn ? CurrentColumn->Prev(false) : columns_->Last(false);
        if (!column)
            column = CurrentColumn; // already on the first selectable column
        if (column != CurrentColumn) {
            SelectWork(nullptr);
            SelectCell(CurrentRow, column);
        }
        break;
    }
    case VK_RIGHT: {
        TColumn* column = CurrentColumn ? CurrentColumn->Next() : nullptr;
        // Right past the last column passes a null column, and when that selection succeeds the
        // row's first work becomes selected.
        if (SelectCell(CurrentRow, column) && !column && CurrentRow && !CurrentRow->Works.empty())
            SelectWork(&CurrentRow->Works[0]);
        break;
    }
    default:
        break;
    }

    if (!CurrentRow || !CurrentColumn || CurrentColumn->Editor == etNone)
        return;
    const WORD character = key == VK_RETURN ? 0 : GetCharFromVirtualKey(key);
    // Only characters 32 to 255 open the editor. Enter maps to 0 here and is let through.
    if (key != VK_RETURN && (character < 32 || character > 255))
        return;
    ShowEditor(CurrentRow, CurrentColumn, key);
    // The key that opened the editor is its first input; Enter only opens it.
    if (editor_ && key != VK_RETURN)
        PostKeyEx(editor_, key, shift);
}

void TPlan::KeyPress(wchar_t& key)
{
    vcl::TCustomControl::KeyPress(key);
    // Escape abandons any drag or hint state.
    if (key == VK_ESCAPE && MouseState != msIdle) {
        // The drag is dropped without telling the application.
        toIdle();
        ColumnButtonPressed = false;
        HeaderPressed = false;
    }
}

void TPlan::MouseWheel(int delta, bool ctrl)
{
    if (MouseState == msHint) {
        MouseState = msIdle;
        InvalidateGantt();
    }
    // One wheel notch is 120, so a delta of -240 gives steps -2, and smaller deltas give 0 and do
    // nothing. With Ctrl the day axis moves by steps times Days.Step, and forward rotation goes
    // towards earlier days. Without Ctrl the open editor is accepted first.
    const int steps = delta / 120;
    if (ctrl) {
        const int first = Days.First - steps * Days.Step;
        Days.setFirst(Days.Limit(first));
        return;
    }
    HideEditor(true);
    if (!useWinScrolling) {
        if (delta <= -120)
            SelectNextRow(-steps);
        else if (steps != 0)
            SelectPrevRow(steps);
    } else {
        const int first = Rows.First - steps;
        Rows.setFirst(Rows.Limit(first));
    }
    ReleaseHint();
}

} // namespace VX

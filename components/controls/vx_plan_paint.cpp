// The plan's paint cycle and its grid part: the off-screen picture copied to the window, the
// frame, the column header and the cells.
#include "smp_tree.h"
#include "vx_plan.h"
#include "vx_plan_clip_rect.h"
#include "vx_utf_text.h"

#include <algorithm>

using vcl::TRect;

namespace VX {

void TPlan::WndProc(vcl::TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        paintMessage(message);
        return;
    case WM_ERASEBKGND:
        // Reports the background as erased. Every painted pixel comes from the off-screen copy in
        // paintMessage.
        message.Result = 1;
        return;
    case WM_NCPAINT:
        paintFrame();
        DefaultHandler(message);
        return;
    case WM_GETDLGCODE:
        // Tells the dialog manager that arrow keys, Tab and characters go to this control.
        message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    case WM_HSCROLL:
        // The high word is the thumb position and the low word is the scroll request code, passed
        // to Days.Scroll in that order.
        Days.Scroll(int(HIWORD(message.WParam)), LOWORD(message.WParam));
        message.Result = 0;
        return;
    case WM_VSCROLL:
        HideEditor(true);
        Rows.Scroll(int(HIWORD(message.WParam)), LOWORD(message.WParam));
        message.Result = 0;
        return;
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word; the short cast keeps negative turns negative.
        // Ctrl in the key flags is passed as the second argument.
        MouseWheel(int(short(HIWORD(message.WParam))), (LOWORD(message.WParam) & MK_CONTROL) != 0);
        message.Result = 0;
        return;
    case WM_KILLFOCUS:
    case WM_MOUSELEAVE:
        ReleaseHint();
        vcl::TCustomControl::WndProc(message);
        return;
    case WM_SIZE:
        // The client also changes when the scroll bars come and go, without a new window size.
        vcl::TCustomControl::WndProc(message);
        // LOWORD and HIWORD of LParam are the new client width and height. They are compared with
        // the sizes kept in clientWidth_ and clientHeight_.
        if (int(LOWORD(message.LParam)) != clientWidth_ || int(HIWORD(message.LParam)) != clientHeight_)
            Resize();
        return;
    default:
        vcl::TCustomControl::WndProc(message);
    }
}

void TPlan::paintMessage(vcl::TMessage& message)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    // Depends on the drag states lying between msLinkDrag and msColumnMove in enum order.
    const bool dragging = MouseState >= msLinkDrag && MouseState <= msColumnMove;
    // During a drag the cached picture is reused as it is, unless FullRedraw asks for one rebuild.
    // The flag is cleared after that rebuild.
    if (!dragging || FullRedraw) {
        Draw();
        FullRedraw = false;
    }
    const RECT& r = ps.rcPaint;
    // Copies only the invalid rectangle, at the same coordinates. The drag overlay is then drawn
    // on the window DC, so it never enters the cached picture.
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DrawCanvas()->Handle(), r.left, r.top, SRCCOPY);
    if (dragging)
        DrawDynamicState(dc);
    EndPaint(Handle(), &ps);
    message.Result = 0;
}

void TPlan::paintFrame()
{
    // One pixel around the client area: the border width of the control.
    HDC dc = GetWindowDC(Handle());
    RECT w;
    GetWindowRect(Handle(), &w);
    // The window rectangle includes the non-client area, so the frame is drawn in window
    // coordinates from 0,0. It is dark on the top and left and light on the bottom and right.
    const int width = w.right - w.left, height = w.bottom - w.top;
    FastHorzLine(dc, 0, 0, width, colors_->BorderLo());
    FastVertLine(dc, 0, 0, height, colors_->BorderLo());
    FastHorzLine(dc, 0, height - 1, width, colors_->BorderHi());
    FastVertLine(dc, width - 1, 0, height, colors_->BorderHi());
    ReleaseDC(Handle(), dc);
}

void TPlan::Draw()
{
    // No drawing while building_ is set; the cached canvas keeps its last picture.
    if (building_)
        return;
    vcl::TCanvas* canvas = DrawCanvas();
    canvas->Font()->Assign(Font());
    HDC dc = canvas->Handle();

    // Only the first visible column gets the header button at its left edge.
    bool first = true;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->getItem(i);
        if (!column->Visible())
            continue;
        DrawColumn(column, first);
        first = false;
    }
    // Rows are drawn from First, clamped to 0, until a row whose top lies below the client. That
    // row is still drawn, so a partly visible bottom row appears.
    for (int i = std::max(Rows.First, 0); i < Rows.Count(); ++i) {
        TRow* row = Rows.Rows[size_t(i)];
        DrawRow(row);
        if (row->getTop() > clientHeight_)
            break;
    }
    // When the shown rows reach the end of the list, the area below them is filled with the
    // control colour. Example: header 40, First 0, Last equal to Count, 5 rows of height 20 gives
    // a fill from y = 140 down.
    if (Rows.Last == Rows.Count())
        FastFillRect(dc, 0, HeaderHeight() + (Rows.Last - Rows.First) * Rows.Height, clientWidth_, clientHeight_, Color());

    const int total = TotalWidth();
    // When the grid columns fill the width, no chart area is left to draw.
    if (total >= clientWidth_)
        return;
    // The chart background is clipped right of the grid including the header. The clip is then
    // reset to below the header. Works come before links, so links lie over bars, and handles come
    // last on top.
    TClipRect clip(dc, total, 0, clientWidth_, clientHeight_);
    DrawGanttBackground();
    clip.Reset(total, HeaderHeight(), clientWidth_, clientHeight_);
    if (options_.Contains(opDrawWorks))
        for (int i = std::max(Rows.First, 0); i < Rows.Count(); ++i) {
            const TRow* row = Rows.Rows[size_t(i)];
            for (const TWork& work : row->Works)
                DrawWork(work);
            if (row->getTop() > clientHeight_)
                break;
        }
    DrawSelectedDay();
    if (options_.Contains(opDrawLinks))
        DrawLinks();
    DrawHandles();
}

void TPlan::DrawColumn(TColumn* column, bool first)
{
    vcl::TCanvas* canvas = DrawCanvas();
    HDC dc = canvas->Handle();
    TRect r(column->Left, 0, column->Left + column->Width(), HeaderHeight());
    if (first) {
        DrawColumnButton(canvas, TRect(r.Left, 0, r.Left + HeaderButtonWidth, r.Bottom), ColumnButtonPressed, colors_);
        r.Left += HeaderButtonWidth;
    }
    DrawBorders(dc, r, colors_, true);
    // The first inset keeps the border outside the gradient; the second pads the caption.
    r.Inflate(-1, -1);
    DrawGradient(dc, r, HeaderHi, HeaderLo);
    r.Inflate(-1, -1);
    DrawTextDC(dc, 0, vcl::clBlack, r, column->Caption(), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

void TPlan::DrawRow(TRow* row)
{
    const bool current = row == CurrentRow;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->getItem(i);
        if (!column->Visible())
            continue;
        TCell cell(row, column);
        // Editable columns start white, others in the theme background. Checked starts false, so
        // OnCellSetData must set it for a ticked box.
        cell.Init(column, column->Editor != etNone ? vcl::clWhite : colors_->Background());
        cell.Value.Checked = false;
        cell.DrawFlags = cdText | cdBackground | cdBorders;
        if (current)
            cell.DrawFlags |= column == CurrentColumn ? cdCurrentRow | cdFocused : cdCurrentRow;
        DrawCell(cell);
    }
}

void TPlan::DrawCell(TCell& cell)
{
    vcl::TCanvas* canvas = DrawCanvas();
    HDC dc = canvas->Handle();
    if (OnCellSetData)
        OnCellSetData(this, cell);
    // A disabled cell still left white takes the background colour, so it does not look editable.
    if (cell.Disabled && cell.Color == vcl::clWhite)
        cell.Color = colors_->Background();

    TRect r = cell.Rect;
    const bool header = (cell.DrawFlags & cdHeader) != 0;
    // The border takes the right and bottom pixel; a header cell also gives up its top and left.
    if (cell.DrawFlags & cdBorders) {
        DrawBorders(dc, r, colors_, header);
        r.Right -= 1;
        r.Bottom -= 1;
        if (header) {
            r.Left += 1;
            r.Top += 1;
        }
    }
    // Background precedence: header gradient, then focused glass, then current-row glass, then a
    // plain fill in the cell colour.
    if (cell.DrawFlags & cdBackground) {
        if (header)
            DrawGradient(dc, r, HeaderHi, HeaderLo);
        else if (cell.DrawFlags & cdFocused)
            DrawGlass(canvas, r, colors_->FocusGradientHi(), colors_->FocusGradientMid(), colors_->FocusGradientLo());
        else if (cell.DrawFlags & cdCurrentRow)
            DrawGlass(canvas, r, MixColors(cell.Color, colors_->SelGradientHi(), 0), colors_->SelGradientMid(),
                      colors_->SelGradientLo());
        else
            FastFillRect(dc, r, cell.Color);
    }
    if ((cell.DrawFlags & cdOwnBackground) && OnDrawBackground)
        OnDrawBackground(this, canvas, r, cell);
    if (!(cell.DrawFlags & cdText))
        return;

    TRect text = r;
    // In a tree column the structure lines get the next row's node, or null past the last row. The
    // text is then moved right by the node's offset for its level relative to Root, or level 0
    // without a Root.
    if (cell.Column && cell.Column->DrawTree() && cell.Row) {
        const Smp_Node_Ex* node = cell.Row->Node;
        const int next = cell.Row->Index + 1;
        const Smp_Node_Ex* nextNode = next < Rows.Count() ? Rows.Rows[size_t(next)]->Node : nullptr;
        DrawTreeStructure(dc, text, node, nextNode, Root, false, Rows.Margin, false);
        text.Left += GetNodeOffset(node, Root ? Root->level : 0, true);
    }
    text.Top += Rows.Margin;
    // The canvas font style is saved and restored, so one cell's FontStyle does not carry over to
    // the next cell.
    const vcl::TFontStyles style = canvas->Font()->Style();
    canvas->Font()->SetStyle(cell.FontStyle);
    DrawTextDC(canvas->Handle(), 6, (cell.DrawFlags & cdFocused) ? vcl::clBlack : cell.TextColor, text,
               cell.Value.Text, UINT(cell.Format));
    canvas->Font()->SetStyle(style);

    if (cell.Column && cell.Column->Editor == etBool && images_) {
        const int index = ImageIndex(cell.Value.Checked ? ieChecked : ieUnChecked);
        if (index >= 0)
            images_->Draw(canvas, (r.Left + r.Right - images_->Width()) / 2, (r.Top + r.Bottom - images_->Height()) / 2,
                          index, !cell.Disabled);
    }
}

} // namespace VX

// The plan's own hint window.
#include "smp_tree.h"
#include "vx_plan.h"

#include <windows.h>

namespace VX {

// The white colour set here is what PaintHint fills the whole client with.
THint::THint(vcl::TComponent* owner) : vcl::THintWindow(owner) { SetColor(vcl::clWhite); }

void THint::CreateParams(vcl::TCreateParams& params)
{
    vcl::THintWindow::CreateParams(params);
    // The frame is drawn by Paint.
    params.Style &= ~DWORD(WS_BORDER);
}

// Rectangle fills the client in the hint's colour and outlines it with the canvas pen, which is
// the frame CreateParams leaves to painting. The text box sits 2 px lower, the clear brush stops
// the text from painting its own background, DT_NOPREFIX shows an ampersand as itself, and
// DT_VCENTER takes effect only together with DT_SINGLELINE.
void THint::PaintHint(vcl::TCanvas* canvas, const vcl::TRect& client)
{
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Rectangle(client);
    RECT r{client.Left, client.Top + 2, client.Right, client.Bottom + 2};
    canvas->Brush()->SetStyle(vcl::bsClear);
    const vcl::UnicodeString text = Caption();
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The hint's Font is copied onto the canvas because PaintHint draws through the canvas handle with
// whatever font it holds.
void THint::Paint()
{
    Canvas()->Font()->Assign(Font());
    PaintHint(Canvas(), vcl::TRect(ClientRect()));
}

// Shows a cell's full text only when it is clipped: the text width in the cell's font style plus 8
// px, plus the tree indent in the tree column, must exceed the column width. A column 100 wide
// with text 95 wide gives 103, so the hint appears. A repeat call for the cell already shown does
// nothing.
void TPlan::ActivateHint(TColumn* column, TRow* row)
{
    if (HintShown && row == hintRow_ && column == hintColumn_)
        return;
    if (!column || !row) {
        ReleaseHint();
        return;
    }
    TCell cell(row, column);
    cell.Init(column, column->Editor != etNone ? vcl::clWhite : colors_->Background());
    if (OnCellSetData)
        OnCellSetData(this, cell);
    int width = 0;
    if (cell.DrawFlags & cdText) {
        const vcl::TFontStyles style = Canvas()->Font()->Style();
        Canvas()->Font()->SetStyle(cell.FontStyle);
        width = TextWidth(cell.Value.Text) + 8;
        Canvas()->Font()->SetStyle(style);
        if (column->DrawTree())
            width += GetNodeOffset(row->Node, Root ? Root->level : 0, true);
    }
    if (!(cell.DrawFlags & cdText) || width <= column->Width() || !HandleAllocated()) {
        ReleaseHint();
        return;
    }
    const int top = RowToPixel(row->Index);
    const vcl::TPoint origin = ClientToScreen(vcl::TPoint(column->Left, top));
    hint_->Font()->Assign(Canvas()->Font());
    hint_->ActivateHint(vcl::TRect(origin.X - 1, origin.Y - 1, origin.X + width, origin.Y + Rows.Height - 4),
                        cell.Value.Text);
    hintRow_ = row;
    hintColumn_ = column;
    HintShown = true;
}

// Clearing the remembered cell lets the next ActivateHint for that same cell show the hint again.
void TPlan::ReleaseHint()
{
    HintShown = false;
    hintRow_ = nullptr;
    hintColumn_ = nullptr;
    if (hint_->Active())
        hint_->ReleaseHandle();
}

} // namespace VX

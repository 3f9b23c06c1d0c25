// What the pages share: a table of states (a column per state, a row per kind of control),
// headings, a surface to paint on, and ways to show a state that needs the keyboard or the
// mouse without either (a picture shows one moment, so the state is forced).
#pragma once

#include "gallery_pages.h"

#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

#include <functional>
#include <vector>

namespace gallery {

// The space around the page's content and between its rows.
constexpr int Margin = 16;
constexpr int RowGap = 10;

// A bold heading at (left, top) of the page.
vcl::TLabel* AddHeading(vcl::TWinControl* page, int left, int top, const wchar_t* text);
// A plain caption label at (left, top) of the page (autosized).
vcl::TLabel* AddCaption(vcl::TWinControl* parent, int left, int top, const wchar_t* text);

// A table on the page: a header per state, then rows added one below the other, each captioned
// at its left. Controls made through it belong to the page (freed with it).
class StateTable {
public:
    StateTable(vcl::TWinControl* page, std::vector<const wchar_t*> states, int top = Margin,
               int captionWidth = 130);

    // Starts a row of this height below the last one.
    void Row(const wchar_t* caption, int height);
    // The current row's cell of a column, less a little space on its right.
    vcl::TRect Cell(int column) const;
    // A control of type T in a column's cell (height 0: the row's height), captioned when one is given.
    template <typename T> T* Add(int column, const wchar_t* caption = nullptr, int height = 0)
    {
        T* control = vcl::New<T>(page_);
        place(control, column, height);
        if (caption)
            control->SetCaption(caption);
        return control;
    }
    // The page coordinate below the last row.
    int Bottom() const { return rowTop_ + rowHeight_; }
    vcl::TWinControl* Page() const { return page_; }

private:
    void place(vcl::TControl* control, int column, int height);

    vcl::TWinControl* page_;
    int columns_;
    int captionWidth_;
    int columnWidth_;
    int rowTop_;
    int rowHeight_ = 0;
};

// A windowed control that paints with a function: the canvas page and owner-drawn samples.
class PaintSurface : public vcl::TCustomControl {
public:
    explicit PaintSurface(vcl::TComponent* owner) : vcl::TCustomControl(owner) {}
    std::function<void(vcl::TCanvas* canvas, const vcl::TRect& client)> OnPaint;

protected:
    void Paint() override;
};

// Draws the focused look of a control that is a system control underneath (systemClass:
// L"BUTTON", L"EDIT", ...) by handing WM_SETFOCUS to the system's own window procedure: the
// control shows its focus without taking the keyboard focus from the control that has it, and
// the form's focus bookkeeping is not involved.
void ForceFocusLook(vcl::TWinControl* control, const wchar_t* systemClass);
// Gives a control the keyboard focus of its form (one per page: the real focused sample).
void GiveFocus(vcl::TWinControl* control);

// A 16 x 16 glyph for speed buttons: a filled circle in colour on a transparent (fuchsia) ground.
void MakeGlyph(vcl::TBitmap& glyph, vcl::TColor colour);

} // namespace gallery

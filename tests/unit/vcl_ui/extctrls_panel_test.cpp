// The panel's sizes: the client part that alignment lays children out in (AdjustClientRect),
// anchors against the whole client area, size constraints and AutoSize.
#include "ui_test_support.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

struct PanelOnForm {
    TForm* form = New<TForm>(nullptr);
    TPanel* panel = New<TPanel>(form);
    PanelOnForm()
    {
        form->SetBounds(40, 40, 500, 400);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 200, 100);
    }
    ~PanelOnForm() { form->Free(); }
    template <typename T = TPanel> T* child(int left, int top, int width, int height, TAlign align = alNone)
    {
        T* control = New<T>(form);
        control->SetParent(panel);
        control->SetBounds(left, top, width, height);
        control->SetAlign(align);
        return control;
    }
};

// A panel that keeps a band of 20 pixels at its top for a bar of its own.
class BarPanel : public TPanel {
public:
    using TPanel::TPanel;
    void AdjustClientRect(TRect& rect) override
    {
        TPanel::AdjustClientRect(rect);
        rect.Top += 20;
    }
};

} // namespace

TEST_CASE("aligned children are laid out in the part AdjustClientRect leaves: bevels, border, a bar of its own")
{
    struct Case {
        const char* name;
        TBevelCut outer, inner;
        int bevelWidth, borderWidth;
        int inset;
    };
    const Case cases[] = {
        {"no bevel", bvNone, bvNone, 1, 0, 0},
        {"raised", bvRaised, bvNone, 1, 0, 1},
        {"two bevels of 2 and a border of 3", bvRaised, bvLowered, 2, 3, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PanelOnForm f;
        f.panel->SetBevelOuter(c.outer);
        f.panel->SetBevelInner(c.inner);
        f.panel->SetBevelWidth(c.bevelWidth);
        f.panel->SetBorderWidth(c.borderWidth);
        TPanel* client = f.child(0, 0, 10, 10, alClient);
        CHECK(client->BoundsRect() == TRect(c.inset, c.inset, 200 - c.inset, 100 - c.inset));
    }

    TForm* form = New<TForm>(nullptr);
    form->SetBounds(40, 40, 500, 400);
    BarPanel* bar = New<BarPanel>(form);
    bar->SetParent(form);
    bar->SetBevelOuter(bvNone);
    bar->SetBounds(0, 0, 200, 100);
    TPanel* top = New<TPanel>(form);
    top->SetParent(bar);
    top->SetHeight(30);
    top->SetAlign(alTop);
    CHECK(top->BoundsRect() == TRect(0, 20, 200, 50));
    form->Free();
}

TEST_CASE("anchors keep their distances to the whole client area of a bevelled panel")
{
    PanelOnForm f;
    f.panel->SetBevelOuter(bvRaised);
    f.panel->SetBevelInner(bvLowered);
    f.panel->SetBevelWidth(2);
    TPanel* stretched = f.child(10, 10, 80, 20);
    stretched->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    TPanel* corner = f.child(150, 70, 30, 20);
    corner->SetAnchors(TAnchors{akRight, akBottom});
    f.form->Show();
    ui_test::pump_for(50);
    f.panel->SetBounds(10, 10, 300, 150);
    ui_test::pump_for(50);
    CHECK(stretched->BoundsRect() == TRect(10, 10, 190, 80));
    CHECK(corner->BoundsRect() == TRect(250, 120, 280, 140));
}

TEST_CASE("Constraints: SetBounds keeps the size inside them, and new limits apply at once")
{
    PanelOnForm f;
    TSizeConstraints* limits = f.panel->Constraints();
    limits->SetMinHeight(30);
    f.panel->SetHeight(10);
    CHECK(f.panel->Height() == 30);
    limits->SetMinHeight(120);
    CHECK(f.panel->Height() == 120);
    limits->SetMinHeight(0);
    f.panel->SetHeight(10);
    CHECK(f.panel->Height() == 10);
    limits->SetMaxWidth(150);
    CHECK(f.panel->Width() == 150);
    f.panel->SetWidth(400);
    CHECK(f.panel->Width() == 150);
    limits->SetMinWidth(180); // a maximum below the minimum gives way
    CHECK(f.panel->Width() == 180);
}

TEST_CASE("AutoSize takes the extent of the visible children plus the frame")
{
    PanelOnForm f;
    f.panel->SetBevelOuter(bvRaised); // a frame of 1 on every side
    TPanel* a = f.child(10, 10, 50, 20);
    TPanel* b = f.child(30, 40, 60, 25);
    f.child(0, 0, 10, 10, alClient); // follows the panel: counts for neither
    f.panel->SetAutoSize(true);
    CHECK(f.panel->Width() == 90 + 1);
    CHECK(f.panel->Height() == 65 + 1);

    // A child aligned to the top gives its height only, one to the left its width only.
    TPanel* topBand = f.child(0, 0, 10, 120, alTop);
    f.panel->Realign();
    CHECK(f.panel->Height() == 1 + 120 + 1);
    topBand->SetVisible(false);
    f.panel->Realign();
    CHECK(f.panel->Height() == 65 + 1);

    // Hidden children count for nothing; with none visible the size stays.
    a->SetVisible(false);
    b->SetVisible(false);
    f.panel->SetAutoSize(false);
    f.panel->SetBounds(10, 10, 222, 111);
    f.panel->SetAutoSize(true);
    CHECK(f.panel->Width() == 222);
    CHECK(f.panel->Height() == 111);
}

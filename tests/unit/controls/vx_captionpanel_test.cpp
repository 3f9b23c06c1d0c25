// The caption panel: collapsing and expanding by real clicks on its bar, the vetoes, the state
// kept across a collapse, the stored state applied after loading, its stream, and its painting
// (coordinates, and nothing while a dialog is being sized).
#include "panel_test_support.h"

#include "vx_captionpanel.h"
#include "vx_window_sizing.h"

#include "vcl/ClassesStreaming.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;
using panel_test::rgb;

namespace {

// Exposes what a form stream's reader does around a component, so the load can be played without one.
class LoadablePanel : public VX_CaptionPanel {
public:
    using VX_CaptionPanel::VX_CaptionPanel;
    void designing(bool on) { SetDesigning(on); }
    void loaded() { Loaded(); }
};

struct PanelForm {
    TForm* form = New<TForm>(nullptr);
    LoadablePanel* panel = New<LoadablePanel>(form);
    TButton* button = New<TButton>(form);
    TLabel* label = New<TLabel>(form);
    PanelForm()
    {
        form->SetBounds(40, 40, 400, 300);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 240, 150);
        panel->SetCaption(L"Group");
        button->SetParent(panel);
        button->SetBounds(10, 40, 100, 25);
        label->SetParent(panel);
        label->SetAutoSize(false);
        label->SetBounds(10, 80, 100, 17);
    }
    ~PanelForm() { form->Free(); }
    void show()
    {
        form->Show();
        ui_test::pump_for(100);
    }
    bool childrenVisible() const { return button->Visible() && label->Visible(); }
    bool childrenHidden() const { return !button->Visible() && !label->Visible(); }
};

} // namespace

TEST_CASE("clicks on the bar collapse the panel to the bar and expand it back; a click below only clicks")
{
    PanelForm f;
    f.show();
    int clicks = 0;
    f.panel->OnClick = [&](TObject*) { ++clicks; };

    REQUIRE(panel_test::click(f.panel, 60, 10));
    REQUIRE(ui_test::pump_until([&] { return !f.panel->Expanded(); }, 3000));
    CHECK(f.panel->Height() == 23);
    CHECK(f.childrenHidden());
    CHECK(f.panel->Constraints()->MinHeight() == 23);
    CHECK(clicks == 1);
    // The minimum height holds against a smaller height asked for from outside.
    f.panel->SetHeight(5);
    CHECK(f.panel->Height() == 23);

    REQUIRE(panel_test::click(f.panel, 60, 21)); // the bar's last row
    REQUIRE(ui_test::pump_until([&] { return f.panel->Expanded(); }, 3000));
    CHECK(f.panel->Height() == 150);
    CHECK(f.childrenVisible());
    CHECK(f.panel->Constraints()->MinHeight() == 0);
    CHECK(clicks == 2);

    REQUIRE(panel_test::click(f.panel, 160, 22)); // the first row below the bar
    REQUIRE(ui_test::pump_until([&] { return clicks == 3; }, 3000));
    CHECK(f.panel->Expanded());
    CHECK(f.panel->Height() == 150);
}

TEST_CASE("OnCollapse and OnExpand refuse by clearing their flag: nothing changes")
{
    struct Case {
        const char* name;
        bool refuseCollapse;
        bool refuseExpand;
        bool expandedAfterBoth; // after set_expanded(false) then set_expanded(true)
        int heightAfterCollapse;
    };
    const Case cases[] = {
        {"collapse refused", true, false, true, 150},
        {"expand refused", false, true, false, 23},
        {"neither refused", false, false, true, 23},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PanelForm f;
        f.show();
        int collapses = 0, expands = 0;
        f.panel->OnCollapse = [&](TObject* sender, bool& allow) {
            CHECK(sender == f.panel);
            CHECK(allow);
            ++collapses;
            allow = !c.refuseCollapse;
        };
        f.panel->OnExpand = [&](TObject*, bool& allow) {
            ++expands;
            allow = !c.refuseExpand;
        };
        f.panel->set_expanded(false);
        CHECK(collapses == 1);
        CHECK(f.panel->Height() == c.heightAfterCollapse);
        CHECK(f.panel->Expanded() == c.refuseCollapse);
        CHECK(f.childrenVisible() == c.refuseCollapse);
        f.panel->set_expanded(true);
        // No expand event when there was nothing to expand.
        CHECK(expands == (c.refuseCollapse ? 0 : 1));
        CHECK(f.panel->Expanded() == c.expandedAfterBoth);
        CHECK(f.panel->Height() == (c.expandedAfterBoth ? 150 : 23));
        CHECK(f.childrenVisible() == c.expandedAfterBoth);
    }
}

TEST_CASE("a collapse keeps AutoSize and the height aside and gives them back on expanding")
{
    PanelForm f;
    f.show();
    f.panel->SetAutoSize(true);
    // The children's extent (the label ends at 97) plus the frame below them.
    const int autoHeight = f.panel->Height();
    CHECK(autoHeight == 97 + 1);
    f.panel->set_expanded(false);
    CHECK_FALSE(f.panel->AutoSize());
    CHECK(f.panel->Height() == 23);
    f.panel->set_expanded(true);
    CHECK(f.panel->AutoSize());
    CHECK(f.panel->Height() == autoHeight);

    f.panel->set_caption_height(30);
    f.panel->set_expanded(false);
    CHECK(f.panel->Height() == 31);
    CHECK(f.panel->Constraints()->MinHeight() == 31);
}

TEST_CASE("the stored Expanded is applied after loading: a panel stored collapsed loads collapsed")
{
    struct Case {
        bool stored;
        int height;
        bool expandEvent;
    };
    for (const Case& c : {Case{false, 23, false}, Case{true, 150, true}}) {
        CAPTURE(c.stored);
        PanelForm f;
        bool expandEvent = false;
        f.panel->OnExpand = [&](TObject*, bool&) { expandEvent = true; };
        // While the stream is read (or at design time) only the flag is stored.
        f.panel->designing(true);
        f.panel->set_expanded(c.stored);
        CHECK(f.panel->Height() == 150);
        CHECK(f.childrenVisible());
        f.panel->designing(false);
        f.panel->loaded();
        CHECK(f.panel->Expanded() == c.stored);
        CHECK(f.panel->Height() == c.height);
        CHECK(f.childrenVisible() == c.stored);
        CHECK(expandEvent == c.expandEvent);
        // The height at loading is the one an expand gives back.
        f.panel->set_expanded(true);
        CHECK(f.panel->Height() == 150);
    }
}

TEST_CASE("the panel's stream: defaults are not written, Colors and CaptionFont nest, Expanded false loads collapsed")
{
    PanelForm f;
    auto write = [](TComponent* component) {
        TMemoryStream stream;
        TWriter writer(&stream);
        writer.WriteDescendent(component);
        return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    };
    // A property's name is written as a short string: its length byte, then the name.
    auto has = [](const std::string& stream, const std::string& name) {
        return stream.find(char(name.size()) + name) != std::string::npos;
    };
    const std::string plain = write(f.panel);
    for (const char* name : {"AutoSize", "Color", "CaptionHeight", "CaptionColor", "Expanded", "QuickRepaint",
                             "CollapsedImage", "ExpandedImage", "Colors.BorderHi", "Colors.Background"})
        CHECK_MESSAGE(!has(plain, name), std::string(name));
    CHECK(has(plain, "Caption"));
    CHECK(PublishedClassName(f.panel) == "VX_CaptionPanel");

    f.panel->set_caption_height(30);
    f.panel->designing(true); // stored collapsed, as a designer leaves it
    f.panel->set_expanded(false);
    f.panel->designing(false);
    f.panel->Colors()->SetSelGradientMid(0x123456);
    f.panel->CaptionFont()->SetColor(clRed);
    f.panel->set_images(1, 4);
    const std::string stored = write(f.panel);
    for (const char* name : {"CaptionHeight", "Expanded", "Colors.SelGradientMid", "CaptionFont.Color", "ExpandedImage"})
        CHECK_MESSAGE(has(stored, name), std::string(name));
    CHECK_FALSE(has(stored, "Colors.SelGradientHi"));

    PanelForm g;
    g.show();
    TMemoryStream stream;
    stream.WriteBuffer(stored.data(), int(stored.size()));
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadRootComponent(g.panel);
    // The reader of this build may or may not mark the panel loading and call Loaded: either way
    // the panel ends collapsed to the stored bar.
    if (g.panel->ComponentState().Contains(csLoading))
        g.panel->loaded();
    CHECK_FALSE(g.panel->Expanded());
    CHECK(g.panel->Height() == 31);
    CHECK(g.childrenHidden());
    CHECK(g.panel->Colors()->SelGradientMid() == 0x123456);
    CHECK(g.panel->CaptionFont()->Color() == clRed);
    CHECK(g.panel->ExpandedImage() == 4);
    CHECK(g.panel->CollapsedImage() == -1);
}

TEST_CASE("Colors and CaptionFont are copied in, and a change of either repaints")
{
    PanelForm f;
    f.show();
    VX_Colors scheme;
    scheme.SetBorderHi(clYellow);
    f.panel->set_colors(&scheme);
    CHECK(f.panel->Colors() != &scheme);
    CHECK(f.panel->Colors()->BorderHi() == clYellow);

    auto invalid = [&] {
        RECT update{};
        return GetUpdateRect(f.panel->Handle(), &update, FALSE) != FALSE;
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    TFont font;
    font.SetColor(clBlue);
    const Change changes[] = {
        {"caption font assigned", [&] { f.panel->set_caption_font(&font); }},
        {"caption font changed", [&] { f.panel->CaptionFont()->SetStyle(TFontStyles{fsBold}); }},
        {"colours changed", [&] { f.panel->Colors()->SetBorderLo(clGreen); }},
    };
    for (const Change& change : changes) {
        CAPTURE(std::string(change.name));
        f.panel->Update();
        REQUIRE_FALSE(invalid());
        change.apply();
        CHECK(invalid());
    }
    CHECK(f.panel->CaptionFont()->Color() == clBlue);
}

TEST_CASE("the bar, the frame and the body are painted at their coordinates")
{
    // Colours that tell every part apart: A and B are the two gradient ends.
    const TColor A = 0x000000, B = 0x00E000, hi = 0x0000C0, lo = 0xC00000, body = 0x80FF80, marker = 0x00FFFF;
    struct Case {
        bool quickRepaint;
        bool expanded;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
        CAPTURE(c.quickRepaint);
        CAPTURE(c.expanded);
        PanelForm f;
        VX_CaptionPanel* p = f.panel;
        p->SetCaption(L"");
        p->SetBounds(10, 10, 200, 120);
        p->SetColor(body);
        p->SetQuickRepaint(c.quickRepaint);
        p->Colors()->SetBorderHi(hi);
        p->Colors()->SetBorderLo(lo);
        p->Colors()->SetSelGradientHi(A);
        p->Colors()->SetSelGradientLo(A);
        p->Colors()->SetSelGradientMid(B);
        TImageList* images = New<TImageList>(f.form);
        TBitmap picture(32, 16);
        FastFillRect(picture.Canvas(), TRect(0, 0, 16, 16), 0x0000FF);
        FastFillRect(picture.Canvas(), TRect(16, 0, 32, 16), 0xFF00FF);
        images->Add(&picture);
        p->SetImages(images);
        p->set_images(0, 0);
        p->set_images(1, 1);
        p->set_expanded(c.expanded);
        p->HandleNeeded();
        const int w = p->Width(), h = p->Height();

        TBitmap canvas(w, h);
        FastFillRect(canvas.Canvas(), TRect(0, 0, w, h), marker);
        p->Perform(WM_PAINT, WPARAM(canvas.Canvas()->Handle()), 0);
        GdiFlush();
        auto at = [&](int x, int y) { return rgb(canvas.Pixel(x, y)); };

        // The frame: shadow (lo) at the top and left, light (hi) at the bottom and right.
        CHECK(at(0, 0) == rgb(lo));
        CHECK(at(0, h - 2) == rgb(lo));
        CHECK(at(w - 2, h - 1) == rgb(hi));
        CHECK(at(w - 1, h - 2) == rgb(hi));
        // The bar (bitmap at (1, 1), 198 x 22): light top and left, dark inner right and bottom,
        // a light last row.
        CHECK(at(1, 1) == rgb(hi));
        CHECK(at(197, 1) == rgb(hi));
        CHECK(at(1, 21) == rgb(hi));
        CHECK(at(198, 1) == rgb(lo));
        CHECK(at(198, 20) == rgb(lo));
        CHECK(at(2, 21) == rgb(lo));
        CHECK(at(198, 21) == rgb(lo));
        CHECK(at(1, 22) == rgb(hi));
        CHECK(at(198, 22) == rgb(hi));
        // Upper half one fill of A (bar rows 1..9), the lower half from B towards A (bar rows
        // 10..19): its first band is empty, so row 10 has band 1 and row 19 band 13.
        CHECK(at(120, 2) == rgb(A));
        CHECK(at(197, 10) == rgb(A));
        CHECK(at(120, 11) == 0x00D000);
        CHECK(at(120, 20) == 0x001000);
        // The image of the state at (2, 22 / 2 - 16 / 2) of the bar.
        const unsigned image = c.expanded ? 0xFF00FF : 0xFF0000;
        CHECK(at(3, 4) == image);
        CHECK(at(18, 19) == image);
        CHECK(at(2, 4) != image);
        CHECK(at(19, 4) != image);
        if (c.expanded) {
            const bool filled = !c.quickRepaint;
            CHECK((at(1, 23) == rgb(body)) == filled);
            CHECK((at(w - 2, h - 2) == rgb(body)) == filled);
            CHECK((at(100, 60) == rgb(marker)) == !filled);
        }
    }
}

TEST_CASE("the caption is drawn after the image, in the caption font, inside the bar")
{
    PanelForm f;
    VX_CaptionPanel* p = f.panel;
    p->SetBounds(10, 10, 120, 100);
    p->CaptionFont()->SetColor(clRed);
    p->SetCaption(L"A caption much longer than the bar WWWWWWWWWWWWWWWWWWWW");
    TImageList* images = New<TImageList>(f.form);
    p->SetImages(images); // 16 wide: the text starts at 2 + 16 + 2 of the bar
    p->HandleNeeded();
    TBitmap canvas(p->Width(), p->Height());
    p->Perform(WM_PAINT, WPARAM(canvas.Canvas()->Handle()), 0);
    GdiFlush();
    int firstRed = -1, lastRed = -1;
    for (int x = 0; x < p->Width(); ++x)
        for (int y = 1; y < 22; ++y)
            if (rgb(canvas.Pixel(x, y)) == 0xFF0000) {
                if (firstRed < 0)
                    firstRed = x;
                lastRed = x;
            }
    REQUIRE(firstRed >= 0);
    // The bar's text rectangle runs from 2 + 16 + 2 to its inner right edge (bitmap at x = 1).
    CHECK(firstRed >= 1 + 19);
    CHECK(lastRed < 1 + 117);
}

TEST_CASE("WM_ERASEBKGND paints the panel into its DC, and nothing while a dialog is being sized")
{
    PanelForm f;
    f.panel->HandleNeeded();
    const unsigned marker = 0x00FFFF;
    for (bool sizing : {true, false}) {
        CAPTURE(sizing);
        TBitmap canvas(f.panel->Width(), f.panel->Height());
        FastFillRect(canvas.Canvas(), TRect(0, 0, canvas.Width(), canvas.Height()), TColor(marker));
        is_window_sizing = sizing;
        const LRESULT result = f.panel->Perform(WM_ERASEBKGND, WPARAM(canvas.Canvas()->Handle()), 0);
        is_window_sizing = false;
        GdiFlush();
        CHECK(result == 1);
        bool untouched = true;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                untouched = untouched && rgb(canvas.Pixel(x, y)) == rgb(TColor(marker));
        CHECK(untouched == sizing);
        if (!sizing)
            CHECK(rgb(canvas.Pixel(1, 1)) == rgb(f.panel->Colors()->BorderHi()));
    }
}

TEST_CASE("the children are laid out below the bar inside a one-pixel frame")
{
    PanelForm f;
    TRect rect(0, 0, 240, 150);
    f.panel->AdjustClientRect(rect);
    CHECK(rect == TRect(1, 23, 239, 149));
    TPanel* client = New<TPanel>(f.form);
    client->SetParent(f.panel);
    client->SetAlign(alClient);
    f.show();
    CHECK(client->BoundsRect() == TRect(1, 23, 239, 149));
    f.panel->set_caption_height(40);
    CHECK(client->BoundsRect() == TRect(1, 41, 239, 149));
    CHECK(f.panel->CaptionBitmap()->Height() == 40);
}

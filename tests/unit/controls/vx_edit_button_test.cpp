// VX_edit_button: its pixels against the platform's own drawing of the expected part and state
// (the visual-styles library's DrawThemeBackground, or DrawFrameControl in the run where that
// library cannot be loaded), the shared library released by whichever button goes last, and
// what the constructor sets up.
#include "button_test_support.h"

#include "vx_edit_button.h"

#include "vcl/ExtCtrls.h"

#include <string>

using namespace vcl;
using namespace button_test;

namespace {

// Both pictures start from this fill, so pixels the button leaves unpainted compare equal. TColor
// values are 0x00BBGGRR, so 0x0000FF is pure red for the image-list squares.
constexpr unsigned background = 0x336699, red = 0x0000FF;

// The visual-styles library as a program loads it, for the expected pictures.
struct ThemeApi {
    // Initialised before the constructor body runs. When the load fails, the body returns early
    // and all three pointers stay null, which the themed test's REQUIRE then stops on.
    HMODULE module = LoadLibraryW(L"uxtheme.dll");
    VX_edit_button::OpenThemeDataFn open = nullptr;
    VX_edit_button::CloseThemeDataFn close = nullptr;
    VX_edit_button::DrawThemeBackgroundFn draw = nullptr;
    ThemeApi()
    {
        if (!module)
            return;
        // The cast goes through void* to turn each FARPROC into the button's own function-pointer
        // type. A name the module lacks leaves that pointer null.
        open = reinterpret_cast<VX_edit_button::OpenThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(module, "OpenThemeData")));
        close = reinterpret_cast<VX_edit_button::CloseThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(module, "CloseThemeData")));
        draw = reinterpret_cast<VX_edit_button::DrawThemeBackgroundFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "DrawThemeBackground")));
    }
    // Balances the constructor's LoadLibraryW on the system's load count only. The button's own
    // shared reference count is separate and is not touched here.
    ~ThemeApi()
    {
        if (module)
            FreeLibrary(module);
    }
};

// The members must stay in this order: `shown` is built first because `edit` is created on
// `shown.form` in its initializer.
struct EditFixture {
    ShownForm shown;
    TPanel* edit = New<TPanel>(shown.form);
    VX_edit_button* button = nullptr;
    EditFixture()
    {
        edit->SetParent(shown.form);
        edit->SetBounds(20, 20, 160, 24);
        // The button is owned by the panel. Its width at this point is the one the constructor
        // chose.
        button = New<VX_edit_button>(edit);
        // Puts the button against the right edge of the 160-wide panel, 2 pixels down and 20 high.
        // The expected pictures use the same 20-pixel height.
        button->SetBounds(160 - button->Width(), 2, button->Width(), 20);
        // Lets the windows be created and painted before any case draws or moves the mouse.
        ui_test::pump_for(50);
    }
};

// Which look a case asks for and how it is brought about (by real mouse input where it can be).
enum class Look { normal, hover, pressed, disabled };

struct LookCase {
    const char* name;
    EDIT_BUTTON_type type;
    Look look;
};
// The image type has no hover case; only the combo type is checked under the pointer.
const LookCase look_cases[] = {
    {"combo, normal", EBT_COMBO, Look::normal},   {"combo, under the pointer", EBT_COMBO, Look::hover},
    {"combo, held down", EBT_COMBO, Look::pressed}, {"combo, disabled", EBT_COMBO, Look::disabled},
    {"image, normal", EBT_IMAGE, Look::normal},   {"image, held down", EBT_IMAGE, Look::pressed},
    {"image, disabled", EBT_IMAGE, Look::disabled},
};

// Puts the button in the case's look, hands its painting to `check`, and lets go of the mouse.
void with_look(EditFixture& f, const LookCase& c, const std::function<void(TBitmap& actual)>& check)
{
    // The type is set first so that every later state and the painting belong to the case's type.
    f.button->set_type(c.type);
    // Screen point of the button's centre: half its width, and y 10 on the 20-pixel height.
    const POINT middle = on_screen(f.button, f.button->Width() / 2, 10);
    // Each case starts with the pointer off the button, so a hover left over from the previous
    // case has ended.
    settle_at(on_screen(f.shown.form, 300, 200)); // away from the button
    if (c.look == Look::disabled)
        f.button->SetEnabled(false);
    if (c.look == Look::hover)
        REQUIRE(move_until(middle, [&] { return f.button->MouseInControl(); }));
    if (c.look == Look::pressed) {
        REQUIRE(ui_robot::move_mouse(middle));
        REQUIRE(ui_robot::mouse_down(middle));
        // The picture is taken only once the button has reached bsDown, within 2000 ms.
        REQUIRE(ui_test::pump_until([&] { return f.button->State() == bsDown; }, 2000));
    }
    auto actual = painted(f.button, TColor(background));
    // The mouse is released only after painting, so the picture shows the held-down look.
    if (c.look == Look::pressed) {
        REQUIRE(ui_robot::mouse_up(middle));
        // Waits for bsUp so the next case starts released. A timeout here is not treated as a
        // failure.
        ui_test::pump_until([&] { return f.button->State() == bsUp; }, 2000);
    }
    // Runs after the release, so a failing check never leaves the mouse button held down.
    check(*actual);
}

// How many pixels of the two pictures differ.
int differences(TBitmap& a, TBitmap& b)
{
    // Walks a's width and height only, so both pictures are expected to be the same size. A result
    // of 0 means identical pixels.
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += pixel(a, x, y) != pixel(b, x, y);
    return n;
}

} // namespace

TEST_CASE("a themed edit button draws the theme's part 1 in the button's state")
{
    ThemeApi api;
    const bool loaded = api.draw != nullptr;
    REQUIRE(loaded);
    EditFixture f;
    // True here because the fixture's button loaded the shared library when it was constructed.
    REQUIRE(VX_edit_button::get_visual_styles_enabled());
    // A null window handle opens the theme data by class name alone. Both handles are closed at
    // the end of the test.
    HANDLE combo = api.open(nullptr, L"combobox");
    HANDLE button = api.open(nullptr, L"button");
    REQUIRE(combo);
    REQUIRE(button);
    const int width = f.button->Width(), height = 20;

    auto expected = [&](EDIT_BUTTON_type type, int state) {
        auto picture = canvas_bitmap(width, height, TColor(background));
        // The push button is drawn one pixel wider to the left, top and bottom.
        const RECT rect = type == EBT_COMBO ? RECT{0, 0, width, height} : RECT{-1, -1, width, height + 1};
        // The part is 1 and the clip rectangle is null, so the whole rect is painted in the given
        // state.
        api.draw(type == EBT_COMBO ? combo : button, picture->Canvas()->Handle(), 1, state, &rect, nullptr);
        // Makes the batched GDI drawing reach the bitmap before its pixels are read.
        GdiFlush();
        return picture;
    };
    // The states must look different, or the comparison below could not tell them apart.
    CHECK(differences(*expected(EBT_COMBO, 1), *expected(EBT_COMBO, 3)) > 0);
    // For the image type, normal (1) is compared with disabled (4).
    CHECK(differences(*expected(EBT_IMAGE, 1), *expected(EBT_IMAGE, 4)) > 0);

    for (const LookCase& c : look_cases) {
        CAPTURE(c.name);
        // Maps normal, hover, pressed and disabled to states 1, 2, 3 and 4. For example, "combo,
        // held down" is drawn as state 3 of the combobox theme.
        const int state = c.look == Look::normal ? 1 : c.look == Look::hover ? 2 : c.look == Look::pressed ? 3 : 4;
        with_look(f, c, [&](TBitmap& actual) { CHECK(differences(actual, *expected(c.type, state)) == 0); });
        // with_look only ever disables, so the button is re-enabled here for the next case.
        f.button->SetEnabled(true);
    }
    api.close(combo);
    api.close(button);
}

TEST_CASE("without the visual-styles library the edit button draws the classic frame control" * doctest::skip())
{
    // Run with the library switched off (uxtheme=d); in the usual run it loads and this is skipped.
    REQUIRE(LoadLibraryW(L"uxtheme.dll") == nullptr);
    EditFixture f;
    CHECK_FALSE(VX_edit_button::get_visual_styles_enabled());
    CHECK_FALSE(f.button->IsVisualStylesEnabled());
    const int width = f.button->Width(), height = 20;
    for (const LookCase& c : look_cases) {
        CAPTURE(c.name);
        // The combo type expects the scroll-bar combo arrow; the image type expects a plain push
        // button.
        UINT type = DFC_SCROLL, flags = DFCS_SCROLLCOMBOBOX;
        if (c.type == EBT_IMAGE) {
            type = DFC_BUTTON;
            flags = DFCS_BUTTONPUSH;
        }
        // Hover adds no flag, so in this run the hover look must match the normal one.
        if (c.look == Look::pressed)
            flags |= DFCS_PUSHED | DFCS_FLAT;
        if (c.look == Look::disabled)
            flags |= DFCS_INACTIVE;
        auto expected = canvas_bitmap(width, height, TColor(background));
        // Unlike the themed push button, the classic frame fills exactly the bitmap's rectangle.
        RECT rect{0, 0, width, height};
        DrawFrameControl(expected->Canvas()->Handle(), &rect, type, flags);
        GdiFlush();
        with_look(f, c, [&](TBitmap& actual) { CHECK(differences(actual, *expected) == 0); });
        f.button->SetEnabled(true);
    }
}

TEST_CASE("the image of an EBT_IMAGE edit button sits in the middle, one pixel down-right when pressed")
{
    EditFixture f;
    f.button->set_type(EBT_IMAGE);
    TImageList* images = solid_images(f.shown.form, 8, {TColor(red)});
    f.button->set_images(images);
    // Centres the 8x8 image. With a width of 18, for example, left is (18-8)/2 = 5 and top is
    // (20-8)/2 = 6.
    const int left = (f.button->Width() - 8) / 2, top = (20 - 8) / 2;
    for (const bool pressed : {false, true}) {
        CAPTURE(pressed);
        const LookCase c{"image", EBT_IMAGE, pressed ? Look::pressed : Look::normal};
        const int p = pressed ? 1 : 0;
        // 64 is 8 x 8, so every pixel of the square, shifted by p, must be red.
        with_look(f, c, [&](TBitmap& actual) { CHECK(count_color(actual, Bounds(left + p, top + p, 8, 8), red) == 64); });
    }
    // Freeing the image list must clear the button's reference to it, which the next line checks.
    images->Free();
    CHECK(f.button->Images() == nullptr);
}

TEST_CASE("the shared visual-styles library is released by the last edit button, whichever loaded it")
{
    // Requires that no edit button from an earlier test is still alive.
    REQUIRE(VX_edit_button::m_ref_count == 0);
    REQUIRE_FALSE(VX_edit_button::get_visual_styles_enabled());
    // With no owner, the button has no parent. As the first live button, it loads the library.
    auto* loader = New<VX_edit_button>(nullptr);
    auto* other = New<VX_edit_button>(nullptr);
    CHECK(VX_edit_button::get_visual_styles_enabled());
    // The button that loaded the library goes first; the library stays because one reference
    // remains.
    loader->Free();
    CHECK(VX_edit_button::get_visual_styles_enabled()); // the other button still draws with it
    other->Free();
    CHECK_FALSE(VX_edit_button::get_visual_styles_enabled());
    // Releasing clears the stored drawing function as well, not only the enabled flag.
    const bool functionsCleared = VX_edit_button::DrawThemeBackground == nullptr;
    CHECK(functionsCleared);
    CHECK(VX_edit_button::m_ref_count == 0);

    // After the count has dropped to 0, a new button loads the library again.
    auto* again = New<VX_edit_button>(nullptr);
    CHECK(VX_edit_button::get_visual_styles_enabled());
    again->Free();
    CHECK_FALSE(VX_edit_button::get_visual_styles_enabled());
}

TEST_CASE("an edit button: parent only a windowed owner, arrow cursor, scroll-bar width, the menu hint")
{
    auto* panel = New<TPanel>(nullptr);
    auto* holder = New<TComponent>(nullptr);
    struct Case {
        const char* name;
        TComponent* owner;
        TWinControl* parent;
    };
    // Only a windowed owner becomes the parent. A plain component or no owner leaves the parent
    // null.
    const Case cases[] = {
        {"a windowed control", panel, panel},
        {"a component that is no control", holder, nullptr},
        {"no owner", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        auto* button = New<VX_edit_button>(c.owner);
        CHECK(button->Parent() == c.parent);
        // The button is as wide as the system's vertical scroll bar.
        CHECK(button->Width() == GetSystemMetrics(SM_CXVSCROLL));
        CHECK(button->Cursor() == crArrow);
        CHECK(button->Type() == EBT_COMBO);
        CHECK(button->Hint() == UnicodeString(L"Wysu\u0144 menu (F4)"));
        button->Free();
    }
    SUBCASE("switching back to the combo type sets the hint again")
    {
        // Owned by the panel, so it is freed along with the panel at the end.
        auto* button = New<VX_edit_button>(panel);
        button->SetHint(L"other");
        // Changing to the image type leaves a hint set by the program as it is.
        button->set_type(EBT_IMAGE);
        CHECK(button->Hint() == UnicodeString(L"other"));
        button->set_type(EBT_COMBO);
        CHECK(button->Hint() == UnicodeString(L"Wysu\u0144 menu (F4)"));
    }
    holder->Free();
    panel->Free();
}

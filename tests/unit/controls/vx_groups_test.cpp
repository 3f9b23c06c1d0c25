// The controls of the 32-bit build: the flat group box read back from its pixels, the check group
// and label group layouts over tables (measured here with the system's own text metrics), a real
// click on a check group's box, the sum panel's width, update holding, erasing and text height, the
// check box on a gradient panel read from the screen, and the Windows-1250 to UTF-8 copy against
// Python's codecs (w1250_utf8_references.h, made by make_w1250_utf8_references.py).
#include "vx_check_box.h"
#include "vx_check_group.h"
#include "vx_group_box.h"
#include "vx_label_group.h"
#include "vx_sum_panel.h"
#include "vx_window_sizing.h"

#include "ui_robot.h"
#include "ui_wait.h"
#include "w1250_utf8_references.h"

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Only the low 24 bits are kept, so colour comparisons ignore the top byte.
unsigned rgb(TColor color) { return unsigned(ColorToRGB(color)) & 0xFFFFFF; }
// The same mask on bitmap pixels, whose top byte in a 32-bit bitmap need not match.
unsigned pixel(const TBitmap& bitmap, int x, int y) { return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF; }

// A text's size in a font, measured on a DC of our own (not through the controls' canvases).
SIZE measure(const TFont& font, const wchar_t* text, bool bold = false)
{
    // The font is rebuilt from the control font's name and height on a memory DC, so the expected
    // sizes come from the system's metrics rather than from the code under test.
    LOGFONTW log{};
    log.lfHeight = font.Height();
    log.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    // Copying at most LF_FACESIZE - 1 characters leaves the zeroed last character as the
    // terminator.
    wcsncpy(log.lfFaceName, font.Name().c_str(), LF_FACESIZE - 1);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT handle = CreateFontIndirectW(&log);
    const HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    // The old font is selected back before the new one is deleted, since a font still selected
    // into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(handle);
    DeleteDC(dc);
    return size;
}

// Gives tmHeight of the font at normal weight, the height of one line of text.
int font_line_height(const TFont& font)
{
    LOGFONTW log{};
    log.lfHeight = font.Height();
    log.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(log.lfFaceName, font.Name().c_str(), LF_FACESIZE - 1);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT handle = CreateFontIndirectW(&log);
    const HGDIOBJ old = SelectObject(dc, handle);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(handle);
    DeleteDC(dc);
    return metrics.tmHeight;
}

// A form in a known font, shown, that frees itself and what it holds.
struct TestForm {
    TForm* form;
    TestForm()
    {
        form = New<TForm>(nullptr);
        form->SetBounds(30, 30, 520, 420);
        TFont font;
        font.SetName(L"Tahoma");
        // A negative height asks for a character height of 13 pixels.
        font.SetHeight(-13);
        form->SetFont(&font);
    }
    // Freeing the form frees the controls each test creates with it as owner.
    ~TestForm() { form->Free(); }
    void show()
    {
        form->Show();
        form->Update();
        // Pumping lets the show, paint and activation messages run before a test reads state or
        // the screen.
        ui_test::pump_for(100);
    }
};

// Paints a control's client area into a 32-bit bitmap through its own WM_PAINT.
void paint_into(TWinControl* control, TBitmap& bitmap)
{
    // A 32-bit bitmap keeps the painted colours exact for the pixel checks.
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(control->ClientWidth(), control->ClientHeight());
    // The bitmap's DC is handed over in wParam, so the control paints into it instead of its
    // window.
    control->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    // GDI may batch drawing calls; flushing makes them reach the bitmap before pixels are read.
    GdiFlush();
}

// Counts each Paint call, then paints as the sum panel does, so tests can see whether painting was
// held.
struct CountingSumPanel : VX_sum_panel {
    explicit CountingSumPanel(TComponent* owner) : VX_sum_panel(owner) {}
    int paints = 0;
    void Paint() override
    {
        ++paints;
        VX_sum_panel::Paint();
    }
};

// Bytes as hex with a trailing space each, e.g. "41 C2 00 ", so a failed comparison is readable;
// the unsigned char cast keeps bytes of 0x80 and above from sign extension.
std::string bytes(const char* begin, const char* end)
{
    std::string text;
    char hex[4];
    for (const char* p = begin; p < end; ++p) {
        snprintf(hex, sizeof hex, "%02X ", unsigned(static_cast<unsigned char>(*p)));
        text += hex;
    }
    return text;
}

} // namespace

TEST_CASE("w1250_utf8_str converts the Polish letters as Python's codecs do and copies the rest")
{
    SUBCASE("each of the 18 letters, between plain bytes")
    {
        for (const W1250Utf8Reference& ref : w1250Utf8References) {
            CAPTURE(unsigned(ref.w1250));
            // Each reference byte sits between 'a' and 'b'; the result must be 'a', the two
            // reference bytes, 'b' and the terminator.
            const char source[] = {'a', char(ref.w1250), 'b', 0};
            char target[2 * sizeof source + 1] = {};
            char* end = w1250_utf8_str(source, target);
            const char expected[] = {'a', char(ref.utf8[0]), char(ref.utf8[1]), 'b', 0};
            // sizeof expected counts the terminator, so the returned end lies one past the written
            // terminator, here target + 5.
            CHECK(end == target + sizeof expected);
            CHECK(bytes(target, end) == bytes(expected, expected + sizeof expected));
        }
    }
    SUBCASE("every other byte is copied unchanged")
    {
        for (int byte = 1; byte < 256; ++byte) {
            // 0xC2 and 0xCE are left out with the letters because they have their own rule, tested
            // in the cases below.
            bool letter = byte == 0xC2 || byte == 0xCE;
            for (const W1250Utf8Reference& ref : w1250Utf8References)
                letter = letter || ref.w1250 == byte;
            if (letter)
                continue;
            CAPTURE(byte);
            const char source[] = {char(byte), 0};
            char target[8] = {};
            // A byte and the terminator give two bytes, so the end is target + 2.
            CHECK(w1250_utf8_str(source, target) == target + 2);
            CHECK(bytes(target, target + 2) == bytes(source, source + 2));
        }
    }
    struct Case {
        const char* name;
        std::vector<unsigned char> source; // without the terminator
        std::vector<unsigned char> written; // the terminator included
    };
    // Traced through the third byte case: 0xC2 0xA5 0xA5 gives 0xC2 0xA5 unchanged, then the
    // second 0xA5 as its pair 0xC4 0x84, then the terminator.
    const Case cases[] = {
        {"the letters L-stroke, o-acute, d, z-acute", {0xA3, 0xF3, 0x64, 0x9F}, {0xC5, 0x81, 0xC3, 0xB3, 0x64, 0xC5, 0xBA, 0x00}},
        {"0xC2 at the end takes the terminator and stops", {0x41, 0xC2}, {0x41, 0xC2, 0x00}},
        {"0xCE at the end takes the terminator and stops", {0xCE}, {0xCE, 0x00}},
        {"the byte after 0xC2 goes along unconverted, a letter too", {0xC2, 0xA5, 0xA5}, {0xC2, 0xA5, 0xC4, 0x84, 0x00}},
        {"an encoded pair stays as it is", {0xCE, 0xB1, 0x61}, {0xCE, 0xB1, 0x61, 0x00}},
        {"the empty text", {}, {0x00}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<char> source(c.source.begin(), c.source.end());
        source.push_back(0);
        source.push_back('X'); // past the terminator: never read into the result
        // Target filled with 0x55 so the byte just past the expected output must still be 0x55,
        // showing nothing further is written.
        std::vector<char> target(2 * source.size() + 1, char(0x55));
        char* end = w1250_utf8_str(source.data(), target.data());
        CHECK(end == target.data() + c.written.size());
        CHECK(bytes(target.data(), end) == bytes(reinterpret_cast<const char*>(c.written.data()),
                                                  reinterpret_cast<const char*>(c.written.data()) + c.written.size()));
        CHECK(target[c.written.size()] == char(0x55));
    }
    SUBCASE("a null source writes nothing and answers the target")
    {
        char target[4] = {0x55, 0x55, 0x55, 0x55};
        // A null source returns the target itself, and its first byte keeps the fill.
        CHECK(w1250_utf8_str(nullptr, target) == target);
        CHECK(target[0] == 0x55);
    }
}

TEST_CASE("the flat group box paints an etched frame and its caption only behind the text")
{
    TestForm f;
    auto* box = New<VX_GroupBox>(f.form);
    box->SetParent(f.form);
    box->SetBounds(10, 10, 200, 100);
    // Distinct colours for the face, the two frame shades and the text, so each pixel shows which
    // part painted it.
    const TColor face = TColor(0x20C020), lo = TColor(0x0000C0), hi = TColor(0xC00000), ink = TColor(0x000000);
    box->SetColor(face);
    box->Font()->SetColor(ink);
    box->setColors(0, lo);
    box->setColors(1, hi);
    // Index 2 names no border colour; the checks below find the low and high colours as set.
    box->setColors(2, TColor(0xFFFFFF)); // no such index: nothing changes
    CHECK(box->ColorBorderLo() == lo);
    CHECK(box->ColorBorderHi() == hi);
    box->SetCaption(L"Wg");
    box->HandleNeeded();
    // The frame's top line runs through the middle of the text height, one row higher: with a
    // height of 16, at row 7.
    const int h = measure(*box->Font(), L"0").cy;
    const int top = h / 2 - 1;
    // The caption starts at x 8, so textRight is where its text ends.
    const int textRight = 8 + measure(*box->Font(), L"Wg").cx;

    TBitmap bitmap;
    paint_into(box, bitmap);
    // Etched: the outer line is low at top-left and high at bottom-right, the inner line the other
    // way round.
    CHECK(pixel(bitmap, 0, top) == rgb(lo));            // outer frame, top-left
    CHECK(pixel(bitmap, 199, 99) == rgb(hi));           // outer frame, bottom-right
    CHECK(pixel(bitmap, 1, top + 1) == rgb(hi));        // inner frame, top-left
    CHECK(pixel(bitmap, 198, 98) == rgb(lo));           // inner frame, bottom-right
    CHECK(pixel(bitmap, 100, 50) == rgb(face));         // the face inside
    CHECK(pixel(bitmap, 5, top) == rgb(lo));            // the frame left of the caption
    // Just right of the text the frame is unbroken, so the caption's background covers only the
    // text.
    CHECK(pixel(bitmap, textRight + 4, top) == rgb(lo)); // and right of it: no filled rectangle
    bool cut = false;
    // Some pixel on the frame row under the caption must differ from the frame colour.
    for (int x = 8; x < textRight; ++x)
        cut = cut || pixel(bitmap, x, top) != rgb(lo);
    CHECK(cut); // the caption interrupts the frame
    bool inked = false;
    for (int y = 0; y < h; ++y)
        for (int x = 8; x < textRight; ++x)
            inked = inked || pixel(bitmap, x, y) == rgb(ink);
    CHECK(inked);

    SUBCASE("without ShowBorder neither frame nor caption")
    {
        box->setShowBorder(false);
        paint_into(box, bitmap);
        // Every third pixel is sampled; all must be the face, so neither frame nor caption is
        // drawn.
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 200; x += 3)
                REQUIRE(pixel(bitmap, x, y) == rgb(face));
    }
    SUBCASE("the background is never erased apart")
    {
        // A nonzero answer tells Windows the background is handled, so nothing is erased apart
        // from painting.
        CHECK(box->Perform(WM_ERASEBKGND, WPARAM(bitmap.Canvas()->Handle()), 0) != 0);
    }
}

TEST_CASE("the check group lays its boxes out column by column")
{
    TestForm f;
    auto* group = New<VX_check_group>(f.form);
    // With no parent there is no font, so the line height is still 0.
    CHECK(group->LineHeight() == 0); // no font known before it has a parent
    group->SetParent(f.form);
    group->SetBounds(10, 10, 212, 200);
    // The line height is the text height plus 7, and the first row's top is half a line plus 8
    // below the group's top.
    const int lineH = measure(*group->Font(), L"Wy").cy + 7;
    REQUIRE(group->LineHeight() == lineH);
    const int top0 = lineH / 2 + 8;
    for (int i = 0; i < 5; ++i)
        group->CheckBoxes()->Add()->SetCaption(UnicodeString(L"item ") + UnicodeString(std::to_wstring(i).c_str()));

    struct Case {
        const char* name;
        int columns;
        int expectedColumns;
        std::vector<int> hidden;
        std::vector<std::pair<int, int>> places; // (column, row) of each item, (-1, -1) hidden
    };
    // Visible items fill each column top to bottom before the next, hidden items take no place:
    // five items in two columns give rows 0 to 2 in column 0, then 0 and 1 in column 1.
    const Case cases[] = {
        {"five in two columns", 2, 2, {}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"a hidden item closes the gap", 2, 2, {1}, {{0, 0}, {-1, -1}, {0, 1}, {1, 0}, {1, 1}}},
        {"three columns", 3, 3, {0, 4}, {{-1, -1}, {0, 0}, {1, 0}, {2, 0}, {-1, -1}}},
        {"a column count of 0 is taken as 1", 0, 1, {}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"a negative column count is taken as 1", -3, 1, {2}, {{0, 0}, {0, 1}, {-1, -1}, {0, 2}, {0, 3}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        for (int i = 0; i < 5; ++i)
            group->CheckBoxes()->Items(i)->SetVisible(std::find(c.hidden.begin(), c.hidden.end(), i) == c.hidden.end());
        group->setColumnCount(c.columns);
        CHECK(group->getColumnCount() == c.expectedColumns);
        // Each column gets the width divided by the column count less 12, e.g. 212 / 2 - 12 = 94,
        // so column 1 starts at 94 + 12 = 106.
        const int colW = 212 / c.expectedColumns - 12;
        for (int i = 0; i < 5; ++i) {
            CAPTURE(i);
            TCheckBox* box = group->CheckBoxes()->Items(i)->CheckBox();
            REQUIRE(box != nullptr);
            CHECK(box->Parent() == group);
            CHECK(box->Visible() == (c.places[size_t(i)].first >= 0));
            if (c.places[size_t(i)].first < 0)
                continue;
            const TRect expected = Bounds(c.places[size_t(i)].first * colW + 12, c.places[size_t(i)].second * lineH + top0, colW, lineH);
            CHECK(box->BoundsRect() == expected);
        }
    }
    // The 212-pixel case of the layout: item 3 in column 1, row 0, at left 12 + 94.
    group->setColumnCount(2);
    for (int i = 0; i < 5; ++i)
        group->CheckBoxes()->Items(i)->SetVisible(true);
    // Five items in two columns need three rows.
    CHECK(group->CheckBoxes()->RowCount() == 3);
    CHECK(group->CheckBoxes()->Items(3)->CheckBox()->Left() == 12 + 94);

    SUBCASE("AutoSize: one more row makes the group one line taller")
    {
        group->SetAutoSize(true);
        // An auto-sized group is its rows times the line height plus top0 plus 12; a sixth item
        // still fits in three rows of two columns, a seventh needs a fourth.
        CHECK(group->Height() == 3 * lineH + top0 + 12);
        group->CheckBoxes()->Add()->SetCaption(L"six"); // still 3 rows
        CHECK(group->Height() == 3 * lineH + top0 + 12);
        group->CheckBoxes()->Add()->SetCaption(L"seven"); // 4 rows
        CHECK(group->Height() == 4 * lineH + top0 + 12);
    }
    SUBCASE("an index outside the collection is the collection's error")
    {
        // Indexes 5 and -1 are outside the five items and raise the collection's EListError.
        CHECK_THROWS_AS(group->setChecked(5, true), EListError);
        CHECK_THROWS_AS(group->getChecked(-1), EListError);
    }
    SUBCASE("it takes no other children")
    {
        // The group is no container, and its window does not clip its children.
        CHECK_FALSE(group->ControlStyle().Contains(csAcceptsControls));
        CHECK((GetWindowLongW(group->Handle(), GWL_STYLE) & WS_CLIPCHILDREN) == 0);
    }
}

TEST_CASE("a click on a check group's box sets the item before OnCheckBoxClick runs")
{
    TestForm f;
    auto* group = New<VX_check_group>(f.form);
    group->SetParent(f.form);
    group->SetBounds(10, 10, 300, 120);
    group->CheckBoxes()->Add()->SetCaption(L"first");
    group->CheckBoxes()->Add()->SetCaption(L"second");
    std::vector<std::pair<CheckBoxItem*, bool>> clicks;
    group->OnCheckBoxClick = [&](TObject* sender, CheckBoxItem* item) {
        CHECK(sender == group);
        clicks.push_back({item, item->Checked()});
    };
    f.show();
    CheckBoxItem* second = group->CheckBoxes()->Items(1);
    // BM_CLICK makes the box act as clicked; the handler records the item's Checked at call time,
    // which must already be true.
    SendMessageW(second->CheckBox()->Handle(), BM_CLICK, 0, 0);
    // Waits up to 3000 ms for the handler to run.
    REQUIRE(ui_test::pump_until([&] { return !clicks.empty(); }, 3000));
    CHECK(clicks.size() == 1);
    CHECK(clicks[0].first == second);
    CHECK(clicks[0].second);
    CHECK(group->getChecked(1));
    CHECK(SendMessageW(second->CheckBox()->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED);

    // The item's setter goes through the box, which reports the change as a click too.
    group->setChecked(0, true);
    REQUIRE(clicks.size() == 2);
    CHECK(clicks[1].first == group->CheckBoxes()->Items(0));
    CHECK(clicks[1].second);
    ui_robot::save_screenshot(f.form->Handle(), ui_robot::screenshot_folder() + L"check_group.png");
}

TEST_CASE("the label group sizes its title column by the widest bold title")
{
    TestForm f;
    auto* group = New<VX_label_group>(f.form);
    group->SetParent(f.form);
    group->SetBounds(10, 10, 300, 200);
    group->SetColor(TColor(0xE0F0F0));
    // Label rows are the text height plus 4, four less than the check group's.
    const int lineH = measure(*group->Font(), L"Wy").cy + 4;
    REQUIRE(group->LineHeight() == lineH);
    const int top0 = lineH / 2 + 8;
    const wchar_t* titles[] = {L"Area", L"Gross floor volume", L"Storeys"};
    for (const wchar_t* title : titles) {
        LabelItem* item = group->Labels()->Add();
        item->SetTitle(title);
        item->SetText(L"value");
    }
    // Titles are drawn bold, so their widths are measured bold.
    const int widest = measure(*group->Font(), L"Gross floor volume", true).cx;
    const int widestShown = std::max(measure(*group->Font(), L"Area", true).cx, measure(*group->Font(), L"Storeys", true).cx);
    REQUIRE(widest + 2 < 300);

    struct Case {
        const char* name;
        int maxTitleWidth;
        int hidden;
        int expectedTitleWidth;
    };
    // The title column is the widest visible title plus 2, but no more than the maximum: a maximum
    // 10 below the widest clips the column to that maximum.
    const Case cases[] = {
        {"the widest title + 2 under the maximum", widest + 30, -1, widest + 2},
        {"the maximum when the widest is wider", widest - 10, -1, widest - 10},
        {"a hidden title does not count", widest + 30, 1, widestShown + 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        for (int i = 0; i < 3; ++i)
            group->Labels()->Items(i)->SetVisible(i != c.hidden);
        group->setMaxTitleWidth(c.maxTitleWidth);
        CHECK(group->Labels()->TitleWidth() == c.expectedTitleWidth);
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            CAPTURE(i);
            LabelItem* item = group->Labels()->Items(i);
            CHECK(item->TitleLabel()->Visible() == (i != c.hidden));
            CHECK(item->TextLabel()->Visible() == (i != c.hidden));
            if (i == c.hidden)
                continue;
            // k counts only visible rows, so a hidden item leaves no gap.
            const int top = k++ * lineH + top0;
            CHECK(item->TitleLabel()->BoundsRect() == Bounds(12, top, c.expectedTitleWidth, lineH));
            // The title starts at 12 and the text 12 after the title column, ending 12 from the
            // right edge; with 300 pixels the text is 300 - 36 - title width wide.
            CHECK(item->TextLabel()->BoundsRect() == Bounds(c.expectedTitleWidth + 24, top, 300 - 36 - c.expectedTitleWidth, lineH));
            CHECK(item->TitleLabel()->Font()->Style().Contains(fsBold));
            CHECK_FALSE(item->TextLabel()->Font()->Style().Contains(fsBold));
            CHECK(item->TitleLabel()->Color() == group->Color()); // the group's face, not a coloured band
        }
    }
    SUBCASE("AutoSize follows the visible rows")
    {
        for (int i = 0; i < 3; ++i)
            group->Labels()->Items(i)->SetVisible(true);
        group->SetAutoSize(true);
        // Hiding one item removes one line from the auto-sized height; showing it again restores
        // it.
        CHECK(group->Height() == 3 * lineH + top0 + 12);
        group->Labels()->Items(0)->SetVisible(false);
        CHECK(group->Height() == 2 * lineH + top0 + 12);
        group->Labels()->Items(0)->SetVisible(true);
        CHECK(group->Height() == 3 * lineH + top0 + 12);
    }
    SUBCASE("no titles: a title column of 0")
    {
        group->Labels()->Clear();
        // With no labels at all the title column is 0 wide.
        CHECK(group->Labels()->TitleWidth() == 0);
    }
    SUBCASE("an index outside the collection is the collection's error")
    {
        // Index 3 is past the three labels and raises EListError.
        CHECK_THROWS_AS(group->Labels()->Items(3), EListError);
    }
    f.show();
    ui_robot::save_screenshot(f.form->Handle(), ui_robot::screenshot_folder() + L"label_group.png");
}

TEST_CASE("the sum panel's width follows its caption, never below MinWidth")
{
    TestForm f;
    auto* panel = New<VX_sum_panel>(f.form);
    panel->SetParent(f.form);
    panel->SetMinWidth(80);
    panel->SetBorderWidth(3);
    TFont font;
    font.SetName(L"Tahoma");
    font.SetHeight(-16);
    panel->set_font(&font);
    struct Case {
        const wchar_t* caption;
    };
    const Case cases[] = {{L"1"}, {L"Sum: 1 234 567,89 of everything"}};
    for (const Case& c : cases) {
        CAPTURE(ui_robot::utf8(c.caption));
        panel->set_caption(c.caption);
        // The wanted width is the caption with two spaces appended plus twice the 3-pixel border,
        // e.g. "1" falls below 80 and is given 80.
        const int wanted = measure(font, (std::wstring(c.caption) + L"  ").c_str()).cx + 2 * 3;
        CHECK(panel->Width() == std::max(80, wanted));
    }
    CHECK(panel->Width() > 80); // the second caption is the wider one

    SUBCASE("BorderStyle bsSingle gives the window a border, bsNone takes it away")
    {
        // A single border adds WS_BORDER to the window, none takes it away, and the caption
        // survives the change.
        CHECK(panel->BorderStyle() == bsNone);
        CHECK((GetWindowLongW(panel->Handle(), GWL_STYLE) & WS_BORDER) == 0);
        panel->SetBorderStyle(bsSingle);
        CHECK((GetWindowLongW(panel->Handle(), GWL_STYLE) & WS_BORDER) != 0);
        CHECK(panel->Caption() == L"Sum: 1 234 567,89 of everything"); // kept across the new window
        panel->SetBorderStyle(bsNone);
        CHECK((GetWindowLongW(panel->Handle(), GWL_STYLE) & WS_BORDER) == 0);
    }
}

TEST_CASE("the sum panel holds its painting while updating")
{
    TestForm f;
    auto* panel = New<CountingSumPanel>(f.form);
    panel->SetParent(f.form);
    panel->SetBounds(10, 10, 200, 40);
    panel->set_caption(L"Total");
    f.show();
    ui_test::pump_for(50);
    const HWND window = panel->Handle();

    // Nested updates: two begins need two ends before painting resumes.
    panel->BeginUpdate();
    panel->BeginUpdate();
    panel->paints = 0;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    ui_test::pump_for(50);
    CHECK(panel->paints == 0);
    // The window's update region was cleared without Paint running, so the window does not ask for
    // painting again.
    CHECK_FALSE(GetUpdateRect(window, nullptr, FALSE)); // validated: not asked for again
    panel->EndUpdate();
    // One EndUpdate leaves the count at 1, so painting is still held.
    CHECK(panel->UpdateCount() == 1);
    UpdateWindow(window);
    CHECK(panel->paints == 0);
    CHECK_FALSE(GetUpdateRect(window, nullptr, FALSE));
    panel->EndUpdate();
    // The last EndUpdate invalidates the whole panel, so the next UpdateWindow paints.
    CHECK(GetUpdateRect(window, nullptr, FALSE)); // the last one repaints the whole panel
    UpdateWindow(window);
    CHECK(panel->paints >= 1);

    SUBCASE("EndUpdate without BeginUpdate keeps the count at 0")
    {
        // An EndUpdate with no update pending leaves the count at 0 rather than going negative.
        panel->EndUpdate();
        CHECK(panel->UpdateCount() == 0);
    }
    SUBCASE("no erase while a form is being sized; otherwise the face is painted into the erase DC")
    {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(200, 40);
        const HDC dc = bitmap.Canvas()->Handle();
        struct Case {
            bool sizing;
            int updates;
            int paints;
        };
        // Sizing or an update in progress gives no paint; only with neither is the face painted
        // once into the erase DC; each case answers nonzero.
        const Case cases[] = {{true, 0, 0}, {false, 1, 0}, {false, 0, 1}};
        for (const Case& c : cases) {
            CAPTURE(c.sizing);
            CAPTURE(c.updates);
            // is_window_sizing is a global flag, so it is cleared after each case for the rest of
            // the test.
            is_window_sizing = c.sizing;
            for (int i = 0; i < c.updates; ++i)
                panel->BeginUpdate();
            panel->paints = 0;
            CHECK(SendMessageW(window, WM_ERASEBKGND, WPARAM(dc), 0) != 0);
            CHECK(panel->paints == c.paints);
            for (int i = 0; i < c.updates; ++i)
                panel->EndUpdate();
            is_window_sizing = false;
        }
    }
}

TEST_CASE("the sum panel's text size of a two-line caption")
{
    TestForm f;
    auto* panel = New<VX_sum_panel>(f.form);
    panel->SetParent(f.form);
    panel->SetBounds(10, 10, 300, 80);
    panel->SetBevelWidth(3);
    TFont font;
    font.SetName(L"Tahoma");
    font.SetHeight(-15);
    panel->set_font(&font);
    // Width is set again after the caption because setting the caption also resizes the panel.
    panel->SetWidth(300); // set_font sized it to the empty caption
    panel->set_caption(L"first line\r\nsecond line");
    panel->SetWidth(300);
    // Two lines of the font's full height plus 4 plus the 3-pixel bevel on each side: with a line
    // height of 18, 36 + 4 + 6 = 46.
    CHECK(panel->GetPanelTextSize() == 2 * font_line_height(font) + 4 + 2 * 3);
}

TEST_CASE("a check box on a gradient panel shows the gradient behind its text in its font colour")
{
    TestForm f;
    auto* panel = New<VX_sum_panel>(f.form);
    panel->SetParent(f.form);
    // Without a bevel the panel's pixels right of the box are gradient alone.
    panel->SetBevelOuter(bvNone);
    panel->Colors()->SetSelGradientHi(TColor(0xF0D0A0));
    panel->Colors()->SetSelGradientLo(TColor(0x806020));
    panel->Colors()->SetSelGradientMid(TColor(0xC0A060));
    panel->SetBounds(10, 10, 320, 60);
    auto* box = New<VX_check_box>(f.form);
    box->SetParent(panel);
    box->SetBounds(10, 10, 280, 40);
    box->SetCaption(L"WWW");
    const TColor ink = TColor(0x0000FF);
    box->Font()->SetColor(ink);
    f.show();
    ui_test::pump_for(200);

    // What the screen shows: the panel beside the box and the box itself, read at the same rows.
    const HDC screen = GetDC(nullptr);
    const TPoint origin = box->ClientToScreen(TPoint(0, 0));
    const TPoint panelOrigin = panel->ClientToScreen(TPoint(0, 0));
    int inked = 0;
    int matching = 0;
    int compared = 0;
    // Every second row from 2 to 36, inside the box's 40-pixel height.
    for (int y = 2; y < 38; y += 2) {
        // A panel pixel at x 300, right of the box, which ends at 290, on the same screen row as
        // the box pixels compared with it.
        const COLORREF beside = GetPixel(screen, panelOrigin.X + 300, origin.Y + y);
        for (int x = 40; x < 270; ++x) {
            const COLORREF seen = GetPixel(screen, origin.X + x, origin.Y + y);
            if (seen == COLORREF(ColorToRGB(ink)))
                ++inked;
            // Columns past 200 are assumed to lie right of the caption "WWW".
            if (x > 200) { // right of the text
                ++compared;
                if (seen == beside)
                    ++matching;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    ui_robot::save_screenshot(f.form->Handle(), ui_robot::screenshot_folder() + L"check_box_on_gradient.png");
    CHECK(inked > 0);
    // Every compared box pixel must equal the panel beside it, so the gradient shows through the
    // box's background.
    CHECK(matching == compared);
}

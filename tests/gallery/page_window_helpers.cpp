// What the window helpers draw and arrange: the 3-D button face raised and pressed, the diagonal
// line, a group box whose radio button is chosen by its Tag and whose check boxes are stretched to
// its width, a canvas snapshot read back from its PNG, and the texts of the list and label helpers.
#include "gallery_layout.h"

#include "winlibvx.h"

#include "vcl/PngImage.h"

#include <memory>

namespace gallery {

using namespace vcl;

namespace {

// Each sample cell is a PaintSurface whose paint function is moved into its OnPaint.
PaintSurface* surface(StateTable& table, int column, std::function<void(TCanvas*, const TRect&)> paint)
{
    PaintSurface* sample = table.Add<PaintSurface>(column);
    sample->OnPaint = std::move(paint);
    return sample;
}

void buttonFace(TCanvas* canvas, const TRect& client, bool pressed, const wchar_t* text)
{
    TRect r = client;
    // draw_button gets a copy, so the text is still centred on the unchanged client rectangle.
    draw_button(canvas, pressed, r);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clBtnText);
    const TSize size = canvas->TextExtent(text);
    // Pressed text moves one pixel right and down, following the sunken face. A clear brush keeps
    // the text from painting a background box, and the brush is set back to solid afterwards.
    const int shift = pressed ? 1 : 0;
    canvas->TextOut((client.Width() - size.cx) / 2 + shift, (client.Height() - size.cy) / 2 + shift, text);
    canvas->Brush()->SetStyle(bsSolid);
}

// A small pattern of colour bands and a frame, to be snapshotted.
void pattern(TCanvas* canvas, const TRect& client)
{
    const TColor bands[] = {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia};
    // Adding 1 makes the six bands cover the full width when it does not divide by six. For
    // example, 100 gives 17 per band, ending at 102. The bands start at x 0, not at client.Left.
    const int width = client.Width() / 6 + 1;
    for (int i = 0; i < 6; ++i) {
        canvas->Brush()->SetColor(bands[i]);
        canvas->FillRect(TRect(i * width, 0, (i + 1) * width, client.Height()));
    }
    TRect inner;
    TRect outer = client;
    // resize_rect writes inner from the client rectangle with -6 in each direction. The white fill
    // and the line are both drawn into that rectangle.
    resize_rect(inner, outer, -6, -6);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(inner);
    draw_c_line(canvas, clBlack, &inner);
}

TGroupBox* group(StateTable& table, int column, const wchar_t* caption)
{
    TGroupBox* box = table.Add<TGroupBox>(column, caption);
    return box;
}

template <typename T> T* inGroup(TGroupBox* box, int top, const wchar_t* caption, int tag)
{
    // Each control is owned by the box's owner and parented to the box, at x 10 and 40 × 20. The
    // Tag is what set_active_radio matches.
    T* control = New<T>(box->Owner());
    control->SetParent(box);
    control->SetBounds(10, top, 40, 20);
    control->SetCaption(caption);
    control->SetTag(tag);
    return control;
}

UnicodeString letterLabels()
{
    // Eight successive get_text calls from a counter started at L'W' and 1, joined by two spaces.
    IndexCounter counter{L'W', 1};
    UnicodeString text;
    for (int i = 0; i < 8; ++i)
        text += (i ? L"  " : L"") + counter.get_text();
    return text;
}

UnicodeString commaList()
{
    // Writes a name, a number and a font style into list, then reads them back from the copy read,
    // so list still holds the full text to display.
    AnsiString list;
    add_ini_string(list, "Tahoma");
    add_ini_number(list, 9);
    add_ini_font_style(list, TFontStyles{fsBold, fsItalic});
    AnsiString read = list;
    const AnsiString name = get_ini_string(read);
    const int size = get_ini_number(read, 0);
    const int style = get_ini_font_style(read);
    return UnicodeString(L"\"") + UnicodeString(list) + L"\"  \u2192  name " + UnicodeString(name) + L", size " +
           UnicodeString(size) + L", style bits " + UnicodeString(style);
}

UnicodeString dateTexts()
{
    UnicodeString text;
    // Each string is converted with its own invalid flag. Only strings the converter accepts are
    // formatted as yyyy-mm-dd, and the others print "invalid".
    for (const char* yymmdd : {"240517", "600101", "000229", "230229", "240431"}) {
        bool invalid = false;
        const TDateTime date = convert_to_date_time(yymmdd, &invalid);
        text += UnicodeString(yymmdd) + L" \u2192 " +
                (invalid ? UnicodeString(L"invalid") : FormatDateTime(L"yyyy-mm-dd", date)) + L"   ";
    }
    return text;
}

} // namespace

void FillWindowHelpersPage(TWinControl* page)
{
    StateTable table(page, {L"Normal", L"Pressed", L"Other"}, Margin, 160);

    table.Row(L"draw_button", 40);
    surface(table, 0, [](TCanvas* canvas, const TRect& client) { buttonFace(canvas, client, false, L"Raised"); });
    surface(table, 1, [](TCanvas* canvas, const TRect& client) { buttonFace(canvas, client, true, L"Pressed"); });
    // The third column shows two 24 × 24 faces, one raised and one pressed, side by side on the
    // button colour.
    surface(table, 2, [](TCanvas* canvas, const TRect& client) {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(client);
        TRect small(0, 8, 24, 32);
        draw_button(canvas, false, small);
        TRect pressed(30, 8, 54, 32);
        draw_button(canvas, true, pressed);
    });

    table.Row(L"draw_c_line", 40);
    for (int column : {0, 1}) {
        // Column 0 draws in red on the unchanged rectangle. Column 1 draws in blue on one resized
        // by -10 and -8.
        surface(table, column, [column](TCanvas* canvas, const TRect& client) {
            canvas->Brush()->SetColor(clWindow);
            canvas->FillRect(client);
            TRect r = client;
            TRect inner;
            resize_rect(inner, r, column ? -10 : 0, column ? -8 : 0);
            draw_c_line(canvas, column ? clBlue : clRed, &inner);
        });
    }

    table.Row(L"Group box helpers", 110);
    TGroupBox* radios = group(table, 0, L"set_active_radio (Tag 2)");
    inGroup<TRadioButton>(radios, 22, L"First", 1);
    inGroup<TRadioButton>(radios, 48, L"Second", 2);
    inGroup<TRadioButton>(radios, 74, L"Third", 3);
    // Picks the radio whose Tag is 2, "Second", and then fits the box. The check box box is fitted
    // the same way after its second box is moved to x 30.
    set_active_radio(radios, 2);
    update_groupbox_size(radios);
    TGroupBox* checks = group(table, 1, L"update_groupbox_size");
    inGroup<TCheckBox>(checks, 22, L"Stretched to the frame", 0)->SetChecked(true);
    inGroup<TCheckBox>(checks, 48, L"Indented, stretched too", 0)->SetLeft(30);
    update_groupbox_size(checks);

    table.Row(L"take_png_from_canvas", 48);
    surface(table, 0, pattern);
    // The same pattern drawn into a bitmap, snapshotted to PNG and decoded again.
    const TRect cell = table.Cell(1);
    // The bitmap is the size of cell 1, so the decoded image fills that cell at the origin.
    TBitmap source;
    source.SetSize(cell.Width(), cell.Height());
    pattern(source.Canvas(), TRect(0, 0, cell.Width(), cell.Height()));
    TRect all(0, 0, cell.Width(), cell.Height());
    // The PNG is shared so the paint lambda keeps it alive after this function returns. If
    // take_png_from_canvas returns null, the image stays empty and the cell shows only the button
    // colour. The returned stream is owned and freed here.
    auto png = std::make_shared<TPngImage>();
    if (std::unique_ptr<TMemoryStream> stream{take_png_from_canvas(source.Canvas(), &all)})
        png->LoadFromStream(stream.get());
    surface(table, 1, [png](TCanvas* canvas, const TRect& client) {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(client);
        canvas->Draw(0, 0, png.get());
    });
    // The note in cell 2 points back at the decoded sample.
    AddCaption(page, table.Cell(2).Left, table.Cell(2).Top + 4, L"\u2190 read back from its PNG");

    table.Row(L"IndexCounter", 22);
    // Each of the last three rows puts a single caption in cell 0 with its helper's text.
    AddCaption(page, table.Cell(0).Left, table.Cell(0).Top, letterLabels().c_str());

    table.Row(L"Comma list", 22);
    AddCaption(page, table.Cell(0).Left, table.Cell(0).Top, commaList().c_str());

    table.Row(L"yymmdd dates", 22);
    AddCaption(page, table.Cell(0).Left, table.Cell(0).Top, dateTexts().c_str());
}

} // namespace gallery

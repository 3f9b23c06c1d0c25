// The library's dialogs: the resizable dialog base with its class name panel (the debug mode) and
// the message dialog in its looks (icons, caption overrides, extra and marked buttons, rows of
// buttons, the check box, a wrapped text). Dialogs are windows of their own, so the page shows
// what each looked like on the screen: shown once while the page is made, copied, hidden.
#include "gallery_layout.h"

#include "vx_message_dialog.h"
#include "vx_sizeform.h"

#include "vcl/Forms.h"

#include <algorithm>
#include <memory>

namespace gallery {

using namespace vcl;

namespace {

// A small resizable dialog made in code: two buttons and an edit, and the class name panel.
class TGallerySizeForm : public TSizeForm {
public:
    TGallerySizeForm() : TSizeForm(true)
    {
        SetName(L"dlg_gallery");
        SetCaption(L"Okno o zmiennym rozmiarze");
        SetBorderStyle(bsSizeable);
        SetFormStyle(fsStayOnTop);
        SetClientWidth(300);
        SetClientHeight(120);
        auto* edit = New<TEdit>(this);
        edit->SetParent(this);
        edit->SetBounds(12, 12, 276, 22);
        edit->SetText(L"Minimum 300 x 120");
        auto* ok = New<TButton>(this);
        ok->SetParent(this);
        ok->SetBounds(104, 84, 88, 25);
        ok->SetCaption(L"OK");
        auto* cancel = New<TButton>(this);
        cancel->SetParent(this);
        cancel->SetBounds(200, 84, 88, 25);
        cancel->SetCaption(L"Anuluj");
    }
};

// What the form shows on the screen, copied while it is shown above everything.
std::shared_ptr<TBitmap> snapshot(TCustomForm* form)
{
    form->SetLeft(40);
    form->SetTop(40);
    form->Show();
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (int i = 0; i < 10; ++i) {
        Application->ProcessMessages();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(10);
    }
    RECT bounds{};
    GetWindowRect(form->Handle(), &bounds);
    auto picture = std::make_shared<TBitmap>(bounds.right - bounds.left, bounds.bottom - bounds.top);
    HDC screen = GetDC(nullptr);
    BitBlt(picture->Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), screen, bounds.left, bounds.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
    form->Hide();
    return picture;
}

struct MessageLook {
    const wchar_t* caption;
    const wchar_t* text;
    int flags;
    const wchar_t* extras;
    const wchar_t* captions;
    bool withCheck;
};

std::shared_ptr<TBitmap> messageSnapshot(const MessageLook& look)
{
    auto* dialog = New<Tdlg_message>();
    bool check = true;
    dialog->Prepare(look.caption, look.text, look.flags, look.extras, look.captions, look.withCheck ? &check : nullptr,
                    nullptr);
    std::shared_ptr<TBitmap> picture = snapshot(dialog);
    dialog->Free();
    return picture;
}

// A picture with its caption above it, placed left to right and down the page.
class Flow {
public:
    explicit Flow(TWinControl* page, int top) : page_(page), left_(Margin), top_(top) {}
    void Add(const wchar_t* caption, std::shared_ptr<TBitmap> picture)
    {
        const int width = std::max(picture->Width(), 120);
        if (left_ > Margin && left_ + width > PageWidth - Margin) {
            left_ = Margin;
            top_ += rowHeight_ + RowGap;
            rowHeight_ = 0;
        }
        AddCaption(page_, left_, top_, caption);
        auto* surface = New<PaintSurface>(page_);
        surface->SetParent(page_);
        surface->SetBounds(left_, top_ + 18, picture->Width(), picture->Height());
        surface->OnPaint = [picture](TCanvas* canvas, const TRect&) { canvas->Draw(0, 0, picture.get()); };
        left_ += width + Margin;
        rowHeight_ = std::max(rowHeight_, 18 + picture->Height());
    }
    int Bottom() const { return top_ + rowHeight_; }

private:
    TWinControl* page_;
    int left_, top_;
    int rowHeight_ = 0;
};

} // namespace

void FillDialogsPage(TWinControl* page)
{
    AddHeading(page, Margin, Margin, L"Resizable dialog base and message dialog");
    Flow flow(page, Margin + 24);

    const MessageLook looks[] = {
        {L"Pytanie", L"Czy zapisa\u0107 zmiany w pliku?", 0x24, nullptr, nullptr, false},
        {L"Uwaga", L"Plik zosta\u0142 zmieniony.", 0x31, nullptr, L"Zapisz|", false},
        {L"B\u0142\u0105d", L"Nie mo\u017Cna zapisa\u0107 pliku.\nSprawd\u017A uprawnienia do folderu.", 0x10,
         L"#Pomi\u0144|$Pon\u00F3w", nullptr, false},
        {L"Wyb\u00F3r", L"Pi\u0119\u0107 przycisk\u00F3w.", 0x01,
         L"Jeden|Dwa|Trzy", nullptr, false},
        {L"Administrator", L"Zmiana wymaga uprawnie\u0144 administratora; d\u0142ugi tekst zawija si\u0119 w "
                           L"oknie, kt\u00F3re nie jest szersze ni\u017C 520 punkt\u00F3w ekranu.",
         0x33, nullptr, L"~Tak|Nie", true},
    };
    const wchar_t* captions[] = {L"Yes/No, question", L"Caption override", L"Extra buttons # and $",
                                 L"Five buttons", L"Shield, wrapped text, check box"};
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        flow.Add(captions[i], messageSnapshot(looks[i]));
        if (i == 2) {
            const bool debugMode = TSizeForm::isDebugMode;
            TSizeForm::isDebugMode = true;
            auto* sizeForm = New<TGallerySizeForm>();
            TSizeForm::isDebugMode = debugMode;
            sizeForm->construct_form(300, 120);
            flow.Add(L"Debug mode: the class name panel", snapshot(sizeForm));
            sizeForm->Free();
        }
    }
}

} // namespace gallery

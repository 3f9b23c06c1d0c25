/*
 * Builds the gallery's form: a list of page titles beside a single page panel. Showing a page, by
 * click or by a call, replaces that panel. Settle lets queued messages run.
 */
#include "gallery_window.h"

namespace gallery {

using namespace vcl;

namespace {
constexpr int SwitcherWidth = 170;
}

// A form without a form resource: the framework's CreateNew.
GalleryForm::GalleryForm(TComponent* owner) : TForm(owner, 0)
{
    SetCaption(L"Controls gallery");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetColor(clBtnFace);
    SetLeft(8);
    SetTop(8);
    // The width is 170 + 900 + 3 * 8 = 1094 and the height is 640 + 16 = 656.
    SetClientSize(SwitcherWidth + PageWidth + 3 * 8, PageHeight + 2 * 8);

    switcher_ = New<TListBox>(this);
    switcher_->SetParent(this);
    switcher_->SetBounds(8, 8, SwitcherWidth, PageHeight);
    for (const Page& page : Pages())
        switcher_->Items()->Add(page.title);
    switcher_->OnClick = [this](TObject*) {
        const int index = switcher_->ItemIndex();
        // An index of -1, meaning no selection, is ignored.
        if (index >= 0 && index < int(Pages().size()))
            ShowPage(Pages()[size_t(index)]);
    };
}

void GalleryForm::ShowPage(const Page& page)
{
    if (page_) {
        // The focus may be on a control of the page that goes.
        SetActiveControl(switcher_);
        page_->Free();
    }
    page_ = New<TPanel>(this);
    page_->SetBevelOuter(bvNone);
    page_->SetCaption(L"");
    page_->SetColor(clBtnFace);
    page_->SetBounds(SwitcherWidth + 16, 8, PageWidth, PageHeight);
    page_->SetParent(this);
    page.fill(page_);
    // Matching by address keeps the selection in step when a page is shown from outside the list.
    for (size_t i = 0; i < Pages().size(); ++i)
        if (&Pages()[i] == &page && switcher_->ItemIndex() != int(i))
            switcher_->SetItemIndex(int(i));
}

void Settle()
{
    // Four rounds, 40 ms apart, let queued painting finish.
    for (int i = 0; i < 4; ++i) {
        Application->ProcessMessages();
        Sleep(40);
    }
}

} // namespace gallery

// The gallery's window: a list of the pages on the left, the page chosen on the right.
#pragma once

#include "gallery_pages.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace gallery {

class GalleryForm : public vcl::TForm {
public:
    explicit GalleryForm(vcl::TComponent* owner);

    // Frees the page shown (with its controls) and fills a new one.
    void ShowPage(const Page& page);
    // The panel of the page shown: what a picture of the page captures.
    vcl::TPanel* PagePanel() const { return page_; }

private:
    vcl::TListBox* switcher_;
    vcl::TPanel* page_ = nullptr;
};

// Lets the windows of this thread handle what is waiting (painting included), a few times apart.
void Settle();

} // namespace gallery

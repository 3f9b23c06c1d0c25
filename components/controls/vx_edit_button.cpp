/*
 * Draws the small button of the entry controls, either through the visual-styles library or with
 * classic frame controls, and lays an image-list image over it for the image type. The first
 * button constructed loads the library and opens the combo-box and button themes into class-wide
 * statics, and the destructor of the last one closes and frees them, counted by m_ref_count. Paint
 * uses the framework's painting for flat buttons and drawThemedButton otherwise, which falls back
 * to DrawFrameControl whenever either theme handle is missing. The image list is watched through
 * FreeNotification, so its destruction clears images_.
 */
#include "vx_edit_button.h"

#include "vx_buttons_published.h"
#include "vx_texts.h"

#include "vcl/Forms.h"

using namespace vcl;

int VX_edit_button::m_ref_count = 0;
VX_edit_button::OpenThemeDataFn VX_edit_button::OpenThemeData = nullptr;
VX_edit_button::CloseThemeDataFn VX_edit_button::CloseThemeData = nullptr;
VX_edit_button::DrawThemeBackgroundFn VX_edit_button::DrawThemeBackground = nullptr;
VX_edit_button::HTHEME VX_edit_button::hThemeCombo = nullptr;
VX_edit_button::HTHEME VX_edit_button::hThemeButton = nullptr;
HMODULE VX_edit_button::m_uxtheme = nullptr;

VX_edit_button::VX_edit_button(TComponent* owner) : TSpeedButton(owner)
{
    RegisterVxButtonsPublished();
    // The post-increment makes only the button that finds the count at zero load the library.
    if (m_ref_count++ == 0)
        loadVisualStyles();
    SetCursor(crArrow);
    // The width equals the system's vertical scroll-bar width.
    SetWidth(GetSystemMetrics(SM_CXVSCROLL));
    SetParent(dynamic_cast<TWinControl*>(owner));
    // Called so that a new button already carries the combo hint, because only set_type sets it.
    set_type(EBT_COMBO);
}

VX_edit_button::~VX_edit_button()
{
    // The pre-decrement releases only when this was the last live button.
    if (--m_ref_count == 0)
        releaseVisualStyles();
}

void VX_edit_button::loadVisualStyles()
{
    m_uxtheme = LoadLibraryW(L"UXTHEME.DLL");
    if (!m_uxtheme)
        return;
    OpenThemeData = reinterpret_cast<OpenThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(m_uxtheme, "OpenThemeData")));
    CloseThemeData = reinterpret_cast<CloseThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(m_uxtheme, "CloseThemeData")));
    DrawThemeBackground = reinterpret_cast<DrawThemeBackgroundFn>(
        reinterpret_cast<void*>(GetProcAddress(m_uxtheme, "DrawThemeBackground")));
    if (!OpenThemeData || !CloseThemeData || !DrawThemeBackground) {
        // A library without the three functions is as good as none: draw the classic way.
        releaseVisualStyles();
        return;
    }
    // The application has no window of its own here (null): the themes open all the same.
    hThemeCombo = OpenThemeData(Application->Handle(), L"combobox");
    // If either theme fails to open, get_visual_styles_enabled answers false and the classic
    // drawing is used, though the library stays loaded.
    hThemeButton = OpenThemeData(Application->Handle(), L"button");
}

void VX_edit_button::releaseVisualStyles()
{
    // CloseThemeData may be null here when release runs from a failed load.
    if (CloseThemeData) {
        if (hThemeCombo)
            CloseThemeData(hThemeCombo);
        if (hThemeButton)
            CloseThemeData(hThemeButton);
    }
    hThemeCombo = hThemeButton = nullptr;
    if (m_uxtheme)
        FreeLibrary(m_uxtheme);
    m_uxtheme = nullptr;
    OpenThemeData = nullptr;
    CloseThemeData = nullptr;
    DrawThemeBackground = nullptr;
}

bool VX_edit_button::get_visual_styles_enabled() { return hThemeCombo && hThemeButton; }

void VX_edit_button::setMenuHint()
{
    SetHint(UnicodeString(GetLocalizationText(TextId::combo_show_menu)) + L" (F4)");
}

void VX_edit_button::set_type(EDIT_BUTTON_type type)
{
    type_ = type;
    // Only the combo type sets the hint, so switching to the image type keeps the hint that was
    // there before.
    if (type_ == EBT_COMBO)
        setMenuHint();
    Invalidate();
}

void VX_edit_button::set_images(TImageList* images)
{
    images_ = images;
    // Registers for Notification, which clears images_ when the list is destroyed.
    if (images)
        images->FreeNotification(this);
    Invalidate();
}

void VX_edit_button::set_image_index(int index)
{
    imageIndex_ = index;
    Repaint();
}

void VX_edit_button::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
}

void VX_edit_button::drawThemedButton(bool pressed)
{
    HDC dc = Canvas()->Handle();
    RECT rect{0, 0, Width(), Height()};
    if (!get_visual_styles_enabled()) {
        // Without themes the combo type draws as a scroll-bar combo arrow and the image type as a
        // push button.
        UINT type = DFC_SCROLL, flags = DFCS_SCROLLCOMBOBOX;
        if (type_ == EBT_IMAGE) {
            type = DFC_BUTTON;
            flags = DFCS_BUTTONPUSH;
        }
        if (pressed)
            flags |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled())
            flags |= DFCS_INACTIVE;
        DrawFrameControl(dc, &rect, type, flags);
        return;
    }
    // The state is chosen as pressed first, then mouse-over, then normal, and a disabled button
    // overrides all three.
    int state = pressed ? 3 : MouseInControl() ? 2 : 1;
    if (!Enabled())
        state = 4;
    HTHEME theme = hThemeCombo;
    if (type_ == EBT_IMAGE) {
        theme = hThemeButton;
        // The push-button background reaches one pixel past the left, top and bottom edges.
        rect.left -= 1;
        rect.top -= 1;
        rect.bottom += 1;
    }
    DrawThemeBackground(theme, dc, 1, state, &rect, nullptr);
}

void VX_edit_button::Paint()
{
    const bool pressed = State() == bsDown || State() == bsExclusive;
    if (Flat())
        TSpeedButton::Paint();
    else
        drawThemedButton(pressed);
    if (type_ == EBT_IMAGE && images_) {
        // Pressing shifts the image one pixel right and down; for example a 17-wide button with a
        // 16-wide image starts at (17-16)/2 = 0, or at 1 when pressed.
        const int p = pressed ? 1 : 0;
        images_->Draw(Canvas(), (Width() - images_->Width()) / 2 + p, (Height() - images_->Height()) / 2 + p,
                      imageIndex_, Enabled());
    }
}

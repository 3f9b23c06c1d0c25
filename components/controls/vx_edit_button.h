// VX_edit_button: the small button at the right edge of the entry controls, drawn as a themed
// combo-box drop-down arrow or push button when visual styles are available, with the classic
// frame-control drawing otherwise. The visual-styles library is loaded at run time (never linked:
// the program must start where it is missing) and shared by every edit button, together with the
// two theme handles, from the first construction to the destruction of the last button.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ImgList.h"

#include <windows.h>

enum EDIT_BUTTON_type { EBT_COMBO = 0, EBT_IMAGE = 1 };

class VX_edit_button : public vcl::TSpeedButton {
public:
    using HTHEME = HANDLE;
    using OpenThemeDataFn = HTHEME(WINAPI*)(HWND window, LPCWSTR classList);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME theme);
    using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                                   const RECT* clip);

    // The owner becomes the parent when it is a windowed control; otherwise the button has none.
    explicit VX_edit_button(vcl::TComponent* owner);
    ~VX_edit_button() override;

    // Both theme handles are open (the library loaded and the theme active).
    static bool get_visual_styles_enabled();
    bool IsVisualStylesEnabled() const { return get_visual_styles_enabled(); }

    EDIT_BUTTON_type Type() const { return type_; }
    void set_type(EDIT_BUTTON_type type);
    vcl::TImageList* Images() const { return images_; }
    void set_images(vcl::TImageList* images);
    int ImageIndex() const { return imageIndex_; }
    void set_image_index(int index);

    // Class-wide: the number of edit buttons alive, the library's functions and the themes.
    static int m_ref_count;
    static OpenThemeDataFn OpenThemeData;
    static CloseThemeDataFn CloseThemeData;
    static DrawThemeBackgroundFn DrawThemeBackground;
    static HTHEME hThemeCombo;
    static HTHEME hThemeButton;

protected:
    void Paint() override;
    void drawThemedButton(bool pressed);
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    static void loadVisualStyles();
    static void releaseVisualStyles();
    void setMenuHint();

    // The library's module handle is class-wide: whichever button is destroyed last releases it,
    // not only the one that happened to load it (else the library and both themes would stay
    // open, and be opened again by the next button, once per such cycle).
    static HMODULE m_uxtheme;
    EDIT_BUTTON_type type_ = EBT_COMBO;
    vcl::TImageList* images_ = nullptr;
    int imageIndex_ = 0;
};

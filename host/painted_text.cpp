/*
 * Collects the text a window and its descendants draw themselves. Each non-button window is sent a
 * WM_PAINT whose wParam is an enhanced-metafile recording context, and the recorded wide
 * ExtTextOut strings are read back. Every window's non-blank strings go into one shared vector,
 * window by window and then in record order.
 */
#include "painted_text.h"

#include "window_query.h"

namespace {

// Enumeration callbacks are standard-call functions (the 32-bit build): no lambdas.
int CALLBACK collect_text(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    // Only wide ExtTextOut records carry text; every path returns 1 so the enumeration walks all
    // records.
    if (record->iType != EMR_EXTTEXTOUTW)
        return 1;
    const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    // Glyph-index records hold glyph numbers rather than characters, so they are skipped.
    if (text->emrtext.nChars == 0 || (text->emrtext.fOptions & ETO_GLYPH_INDEX))
        return 1;
    // offString counts from the start of the record, not from the emrtext member.
    const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
    reinterpret_cast<std::vector<std::wstring>*>(data)->emplace_back(chars, text->emrtext.nChars);
    return 1;
}

BOOL CALLBACK add_window(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

bool is_button(HWND window) { return plain_caption(class_of(window)).find(L"button") != std::wstring::npos; }

void record_painting(HWND window, unsigned milliseconds, std::vector<std::wstring>& texts)
{
    HDC screen = GetDC(nullptr);
    // The screen context only serves as the reference for the recorder, so it is released at once.
    HDC recorder = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    if (!recorder)
        return;
    // A paint message that carries a device context paints into it (the window library's own
    // convention, as for its windowless children) without touching the window's update region.
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung thread; the recorder is closed on both outcomes.
    const bool answered = SendMessageTimeoutW(window, WM_PAINT, reinterpret_cast<WPARAM>(recorder), 0,
                                              SMTO_ABORTIFHUNG, milliseconds, &result) != 0;
    HENHMETAFILE picture = CloseEnhMetaFile(recorder);
    if (!picture)
        return;
    std::vector<std::wstring> drawn;
    // A window that timed out may have drawn partly; its records are discarded unread.
    if (answered)
        EnumEnhMetaFile(nullptr, picture, collect_text, &drawn, nullptr);
    DeleteEnhMetaFile(picture);
    // Strings made only of spaces are dropped.
    for (auto& text : drawn)
        if (text.find_first_not_of(L' ') != std::wstring::npos)
            texts.push_back(std::move(text));
}

} // namespace

std::vector<std::wstring> painted_texts(HWND window, unsigned milliseconds)
{
    // The window itself comes first; EnumChildWindows appends all descendants, not only direct
    // children.
    std::vector<HWND> windows{window};
    EnumChildWindows(window, add_window, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::wstring> texts;
    for (HWND each : windows)
        if (!is_button(each))
            record_painting(each, milliseconds, texts);
    return texts;
}

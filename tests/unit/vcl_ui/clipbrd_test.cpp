/*
 * Checks that Clipboard() writes CF_UNICODETEXT through an owner window and reads the text back,
 * including text with non-ASCII letters and a line break. It also covers a block placed by plain
 * Win32 calls that is larger than its text, and an empty clipboard. All subcases share the one
 * system clipboard, so each one writes before it reads.
 */
#include "vcl/Clipbrd.h"

#include <doctest/doctest.h>

#include <cstring>

using namespace vcl;

TEST_CASE("Clipboard()->AsText goes through the system clipboard both ways")
{
    for (const wchar_t* text : {L"plain", L"Za\x017C\x00F3\x0142\x0107 g\x0119\x015Bl\x0105 ja\x017A\x0144", L"two\r\nlines"}) {
        Clipboard()->SetAsText(text);
        CHECK(Clipboard()->HasFormat(CF_UNICODETEXT));
        CHECK(Clipboard()->AsText() == text);
        // Data set by a clipboard without an owner is refused by the system.
        CHECK(GetClipboardOwner() != nullptr);
    }

    SUBCASE("text put there by another program is read up to its end")
    {
        REQUIRE(OpenClipboard(nullptr));
        EmptyClipboard();
        // A block larger than its text, as programs often leave it.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64 * sizeof(wchar_t));
        auto* raw = static_cast<wchar_t*>(GlobalLock(block));
        std::memset(raw, 0, 64 * sizeof(wchar_t));
        std::wcscpy(raw, L"from outside");
        GlobalUnlock(block);
        // Once SetClipboardData succeeds, the system owns the block, so the test does not free it.
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
        // AsText stops at the terminating zero instead of returning all 64 characters of the
        // block.
        CHECK(Clipboard()->AsText() == L"from outside");
    }
    SUBCASE("an empty clipboard reads as an empty text")
    {
        Clipboard()->Clear();
        CHECK_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
        CHECK(Clipboard()->AsText().IsEmpty());
    }
}

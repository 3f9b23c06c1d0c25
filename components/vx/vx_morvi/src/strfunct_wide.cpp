// Helpers on the run time's string class.
#include "strfunct.h"

#include "vcl/Classes.h"

// Indices are 1-based, and an `end` of -1 means the length. Each blank in start..end-1 absorbs the
// blanks that follow it, and `end` shrinks by each deletion.
void remove_multiple_spaces(vcl::UnicodeString& s, int start, int end)
{
    if (end == -1 || end > s.Length())
        end = s.Length();
    if (start < 1)
        start = 1;
    for (int i = start; i < end; ++i) {
        if (s[i] != L' ')
            continue;
        int blanks = 0;
        while (i + 1 + blanks <= end && s[i + 1 + blanks] == L' ')
            ++blanks;
        if (blanks > 0) {
            s.Delete(i + 1, blanks);
            end -= blanks;
        }
    }
}

vcl::TStringList* cut_search_mask(vcl::UnicodeString const& text)
{
    // The caller owns the returned list. If splitting throws, the list is freed before the
    // exception is rethrown.
    vcl::TStringList* parts = vcl::New<vcl::TStringList>();
    try {
        parts->SetDelimiter(L' ');
        parts->SetStrictDelimiter(true);
        parts->SetDelimitedText(text);
    } catch (...) {
        parts->Free();
        throw;
    }
    return parts;
}

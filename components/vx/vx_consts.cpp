/*
 * Defines the punctuation and whitespace string constants that vx_consts.h declares, one
 * namespace-scope object each, so code across the library concatenates and compares against shared
 * objects rather than building its own literals.
 */
#include "vx_consts.h"

namespace consts {
const vcl::UnicodeString Space = L" ";
const vcl::UnicodeString Colon = L":";
const vcl::UnicodeString ColonSpace = L": ";
const vcl::UnicodeString SemiColonSpace = L"; ";
const vcl::UnicodeString LeftParen = L"(";
const vcl::UnicodeString RightParen = L")";
// Two characters, CR followed by LF, so its length is 2 and not the single LF of a Unix line end.
const vcl::UnicodeString NewLine = L"\r\n";
const vcl::UnicodeString Percent = L"%";
const vcl::UnicodeString Tab = L"\t";
const vcl::UnicodeString Pipe = L"|";
const vcl::UnicodeString SpaceDashSpace = L" - ";
const vcl::UnicodeString Quote = L"\"";
const vcl::UnicodeString Equal = L"=";
const vcl::UnicodeString SpaceEqualSpace = L" = ";
const vcl::UnicodeString Comma = L",";
const vcl::UnicodeString Asterisk = L"*";
const vcl::UnicodeString Dollar = L"$";
const vcl::UnicodeString Hash = L"#";
} // namespace consts

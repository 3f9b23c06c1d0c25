// String constants shared by the library's VCL-facing code.
#pragma once

#include "vcl/System.h"

namespace consts {
// These are class-type objects built by dynamic initialization at program start, not literals; a
// static initializer in another file that reads one may run before it is built, because the order
// across translation units is unspecified.
extern const vcl::UnicodeString Space;           // " "
extern const vcl::UnicodeString Colon;           // ":"
extern const vcl::UnicodeString ColonSpace;      // ": "
extern const vcl::UnicodeString SemiColonSpace;  // "; "
extern const vcl::UnicodeString LeftParen;       // "("
extern const vcl::UnicodeString RightParen;      // ")"
// Its length is 2, so code that measures or skips a line end by this constant moves two
// characters, not one.
extern const vcl::UnicodeString NewLine;         // carriage return and line feed
extern const vcl::UnicodeString Percent;         // "%"
extern const vcl::UnicodeString Tab;             // the tab character
extern const vcl::UnicodeString Pipe;            // "|"
extern const vcl::UnicodeString SpaceDashSpace;  // " - "
extern const vcl::UnicodeString Quote;           // the double quote
extern const vcl::UnicodeString Equal;           // "="
extern const vcl::UnicodeString SpaceEqualSpace; // " = "
extern const vcl::UnicodeString Comma;           // ","
extern const vcl::UnicodeString Asterisk;        // "*"
extern const vcl::UnicodeString Dollar;          // "$"
extern const vcl::UnicodeString Hash;            // "#"
} // namespace consts

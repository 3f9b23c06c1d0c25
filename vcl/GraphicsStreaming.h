// The published properties of the drawing objects for component streaming: TFont's Charset,
// Color, Height, Name and Style (Size is Height in points and is not stored); and the
// identifiers a form resource may write for colours and character sets.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {
// Registers them (once; later calls do nothing).
void RegisterGraphicsProperties();
// The colour an identifier names (clBtnFace, clNavy, clNone ...), exactly as the framework spells
// it but without regard to case; false for any other text.
bool IdentToColor(const std::string& ident, std::int64_t& color);
// The character set an identifier names (DEFAULT_CHARSET, EASTEUROPE_CHARSET ...); false otherwise.
bool IdentToCharset(const std::string& ident, std::int64_t& charset);
} // namespace vcl

// The classes that form resources create by name, and their published properties: the
// controls, the form and the timer of the stand-in. Forms read from resources call
// RegisterFormClasses first; the library's own controls register theirs beside it.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// Registers the standard classes and properties (once; later calls and calls from several
// threads at once do nothing more: every caller returns with the registration complete).
void RegisterFormClasses();
// The cursor an identifier names (crDefault, crHandPoint ...), without regard to case.
bool IdentToCursor(const std::string& ident, std::int64_t& cursor);
// The modal result an identifier names (mrNone, mrOk ...), without regard to case.
bool IdentToModalResult(const std::string& ident, std::int64_t& result);

} // namespace vcl

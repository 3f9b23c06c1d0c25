// The upload container that the contribution reply names in its upload address, and the two
// addresses of the upload endpoint that use it.
#pragma once

#include "vcl/System.h"

namespace OrvApi {

using vcl::UnicodeString;

// The text after the first "container=" of `url`, cut before its first "&", with every "\/"
// replaced by "/" and blanks and control characters removed from both ends. "" when `url` has
// no "container=" (HasContainer tells the two apart).
bool HasContainer(const UnicodeString& url);
UnicodeString ContainerIdFromUrl(const UnicodeString& url);

// A container id has the form of a GUID: exactly 36 characters with at least one "-". It goes
// into the upload addresses unencoded, so an id that holds a blank, a control character or a "#"
// is refused as well: a blank or a control character breaks the request line, and a "#" would
// cut the rest of the address off (its "&remove=false" included).
bool IsValidContainerId(const UnicodeString& id);

// endpoint + "?container=" + id + "&document_index=" + index + "&endpoint=false&remove=false".
UnicodeString ContainerUploadAddress(const UnicodeString& endpoint, const UnicodeString& id, int documentIndex);
// endpoint + "?container=" + id + "&document_index=0&endpoint=true&remove=false".
UnicodeString ContainerCloseAddress(const UnicodeString& endpoint, const UnicodeString& id);

} // namespace OrvApi

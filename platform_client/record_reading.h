// Filling the platform records from the platform's JSON. Each member comes from the key of its
// name and only when the JSON object has that key; an absent key leaves the member at its default.
// A text member takes the value's text (a string's content, a number as written, "true"/"false",
// "null"; "" for an object or array). A number member takes that text as a decimal integer of its
// width: EConvertError when it is not one (null, a fraction, an object). A flag is true exactly when
// the text is "true". "owner" and "img_rotation" are read only when they are an object and an
// array; a value of another kind is passed over.
#pragma once

#include "platform_client/platform_records.h"

#include "vcl/Json.h"

namespace OrvApi {

// Overwrites the members that `record` has; the others keep their values.
void ReadUserData(const vcl::TJSONObject& record, UserData& user);
void ReadProjectOwner(const vcl::TJSONObject& record, ProjectOwner& owner);
void ReadProject(const vcl::TJSONObject& record, Project& project);

} // namespace OrvApi

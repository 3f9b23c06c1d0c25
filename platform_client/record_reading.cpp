/*
 * Fills the user, owner and project records from their JSON objects. Four overloads of read, one
 * for each member type, are chosen by the C++ type of the member passed. Each overload writes only
 * when the key is present, so an absent key keeps whatever the record already held.
 */
#include "record_reading.h"

namespace OrvApi {

namespace {

using vcl::TJSONObject;
using vcl::TJSONValue;

void read(const TJSONObject& record, const wchar_t* key, UnicodeString& member)
{
    if (const TJSONValue* value = record.GetValue(key))
        member = value->Value();
}

void read(const TJSONObject& record, const wchar_t* key, std::int32_t& member)
{
    // A value that is not a decimal integer raises here, and the members read before it in the
    // same record stay written.
    if (const TJSONValue* value = record.GetValue(key))
        member = value->GetValue<int>();
}

void read(const TJSONObject& record, const wchar_t* key, std::int64_t& member)
{
    if (const TJSONValue* value = record.GetValue(key))
        member = value->GetValue<long long>();
}

void read(const TJSONObject& record, const wchar_t* key, bool& member)
{
    // The text is compared, so a JSON string "true" also sets the flag, while "1" or "TRUE" clear
    // it to false.
    if (const TJSONValue* value = record.GetValue(key))
        member = value->Value() == L"true";
}

} // namespace

void ReadUserData(const TJSONObject& record, UserData& user)
{
    read(record, L"id", user.id);
    read(record, L"email", user.email);
    read(record, L"name", user.name);
    read(record, L"lastname", user.lastname);
    read(record, L"img", user.img);
    read(record, L"city", user.city);
    read(record, L"country", user.country);
    read(record, L"country_name", user.country_name);
    read(record, L"biography", user.biography);
    read(record, L"website", user.website);
    read(record, L"url", user.url);
}

void ReadProjectOwner(const TJSONObject& record, ProjectOwner& owner)
{
    read(record, L"id", owner.id);
    read(record, L"name", owner.name);
    read(record, L"lastname", owner.lastname);
    read(record, L"img", owner.img);
    read(record, L"city", owner.city);
    read(record, L"country", owner.country);
    read(record, L"country_name", owner.country_name);
    read(record, L"biography", owner.biography);
    read(record, L"website", owner.website);
    read(record, L"url", owner.url);
}

void ReadProject(const TJSONObject& record, Project& project)
{
    read(record, L"id", project.id);
    read(record, L"name", project.name);
    read(record, L"description", project.description);
    read(record, L"url", project.url);
    read(record, L"is_owner_entity", project.is_owner_entity);
    // An owner that is absent or not an object leaves project.owner as it was, not reset to its
    // default.
    if (const auto* owner = dynamic_cast<const TJSONObject*>(record.GetValue(L"owner")))
        ReadProjectOwner(*owner, project.owner);
    read(record, L"session_user_in_workteam", project.session_user_in_workteam);
    read(record, L"status", project.status);
    read(record, L"privacity", project.privacity);
    read(record, L"collaboration", project.collaboration);
    read(record, L"type", project.type);
    read(record, L"date_create", project.date_create);
    read(record, L"date_last_change", project.date_last_change);
    read(record, L"num_contributions", project.num_contributions);
    read(record, L"size", project.size);
    read(record, L"requirements", project.requirements);
    read(record, L"issues", project.issues);
    read(record, L"img", project.img);
    // Images are appended without clearing first, so reading into a project that already holds a
    // rotation keeps the old entries ahead of the new. A nested object or array adds "".
    if (const auto* images = dynamic_cast<const vcl::TJSONArray*>(record.GetValue(L"img_rotation")))
        for (const TJSONValue* image : *images)
            project.img_rotation.push_back(image->Value());
}

} // namespace OrvApi

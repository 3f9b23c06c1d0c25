// The platform's data as the client holds it: the signed-in user, a project and its owner, and
// one IFC file found in a project. Plain value records: copying copies every member, lists
// included; a default record has every number 0, every flag false, every text and list empty.
#pragma once

#include "vcl/System.h"

#include <cstdint>
#include <vector>

namespace OrvApi {

using vcl::UnicodeString;

// The signed-in user; the JSON keys of the session record are the member names.
struct UserData {
    std::int32_t id = 0; // 0 or less: not fetched yet
    UnicodeString email;
    UnicodeString name;
    UnicodeString lastname;
    UnicodeString img;
    UnicodeString city;
    UnicodeString country;
    UnicodeString country_name;
    UnicodeString biography;
    UnicodeString website;
    UnicodeString url;
};

// The owner of a project; keys as member names.
struct ProjectOwner {
    std::int32_t id = 0; // 0 or less: no owner known
    UnicodeString name;
    UnicodeString lastname;
    UnicodeString img;
    UnicodeString city;
    UnicodeString country;
    UnicodeString country_name;
    UnicodeString biography;
    UnicodeString website;
    UnicodeString url;
};

// One platform project; keys as member names. The codes are kept as the platform sends them.
struct Project {
    std::int32_t id = 0;
    UnicodeString name;
    UnicodeString description;
    UnicodeString url;
    bool is_owner_entity = false;
    ProjectOwner owner;
    bool session_user_in_workteam = false;
    std::int32_t status = 0;
    std::int32_t privacity = 0;
    std::int32_t collaboration = 0;
    std::int32_t type = 0;
    UnicodeString date_create;
    UnicodeString date_last_change;
    std::int32_t num_contributions = 0;
    std::int64_t size = 0;
    std::int32_t requirements = 0;
    std::int32_t issues = 0;
    UnicodeString img;
    std::vector<UnicodeString> img_rotation;
};

// One IFC file of the current project; an empty fileName holds no file.
struct FileInfo {
    UnicodeString fileName;                // as the platform lists it, without a folder part
    UnicodeString contributionId;
    UnicodeString folderPath;              // "" at the contribution's top level, else names joined by "/"
    UnicodeString contributionDescription; // of the contribution, or of the folder holding the file
    UnicodeString projectName;
    UnicodeString contributionDate;
    UnicodeString fileSize;                // decimal digits, as the platform sends them
    UnicodeString software;                // "ArchiCAD", "Revit", "Tekla", "Allplan" or "Unknown"
};

} // namespace OrvApi

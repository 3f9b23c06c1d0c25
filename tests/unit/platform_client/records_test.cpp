// The platform records, their reading from JSON, the result value and the client's trace.
#include "platform_client/api_result.h"
#include "platform_client/client_trace.h"
#include "platform_client/record_reading.h"

#include "plugin/message_utils.h"

#include <doctest/doctest.h>

#include <memory>

using namespace OrvApi;
using vcl::TJSONObject;

namespace {

// Parses the text and hands the caller ownership of the object; the static_cast relies on the
// REQUIRE before it, which stops the test when the text is not a JSON object, for example an
// array.
std::unique_ptr<TJSONObject> object(const wchar_t* text)
{
    auto* value = TJSONObject::ParseJSONValue(text);
    REQUIRE(dynamic_cast<TJSONObject*>(value));
    return std::unique_ptr<TJSONObject>(static_cast<TJSONObject*>(value));
}

} // namespace

// Changing b's owner name and image list leaves a's unchanged, so a copied Project does not share
// either member with its source.
TEST_CASE("default records hold nothing; a copied project has its own owner and image list")
{
    CHECK(UserData().id == 0);
    CHECK(FileInfo().fileName.IsEmpty());
    Project a;
    CHECK((a.id == 0 && a.size == 0 && !a.is_owner_entity && a.img_rotation.empty() && a.owner.id == 0));
    a.owner.name = L"Anna";
    a.img_rotation = {L"a.png"};
    Project b = a;
    b.owner.name = L"Jan";
    b.img_rotation.push_back(L"b.png");
    CHECK(a.owner.name == L"Anna");
    CHECK(a.img_rotation.size() == 1);
}

// The members are written in mixed kinds on purpose: "id" is the text "101" yet reads as 101, the
// number 12.50 becomes the description text "12.50", and the image items 3 and null become the
// texts "3" and "null".
TEST_CASE("a project is read member by member by the kind of each member")
{
    Project p;
    ReadProject(*object(LR"({"id":"101","name":"Office","is_owner_entity":true,"session_user_in_workteam":"True",
        "status":2,"size":5000000000,"date_create":"2026-01-10 09:00:00","description":12.50,
        "owner":{"id":7,"name":"Anna","lastname":"Nowak","city":"Gdańsk"},"img_rotation":["a.png",3,null]})"),
                p);
    CHECK(p.id == 101);
    CHECK(p.name == L"Office");
    CHECK(p.is_owner_entity);
    CHECK_FALSE(p.session_user_in_workteam); // only the exact text "true"
    CHECK(p.status == 2);
    // 5000000000 is beyond the 32-bit range, so size keeps the full value without narrowing.
    CHECK(p.size == 5000000000LL);
    CHECK(p.description == L"12.50"); // a number's text as written
    CHECK(p.owner.id == 7);
    CHECK(p.owner.city == L"Gdańsk");
    CHECK(p.img_rotation == std::vector<vcl::UnicodeString>{L"a.png", L"3", L"null"});
    CHECK(p.privacity == 0); // absent: left as it was

    // An owner or an image list of another kind is passed over; a number that does not convert raises.
    Project q;
    // An owner given as the number 7 and an image list given as an object leave the defaults in
    // place and raise nothing.
    ReadProject(*object(LR"({"owner":7,"img_rotation":{"a":1}})"), q);
    CHECK(q.owner.id == 0);
    CHECK(q.img_rotation.empty());
    // A fraction, null, an object, a non-numeric text and 2147483648 (one past the largest 32-bit
    // int) all raise EConvertError for the integer members.
    for (const wchar_t* bad : {LR"({"id":1.5})", LR"({"id":null})", LR"({"id":{}})", LR"({"status":"x"})",
                               LR"({"id":2147483648})"}) {
        Project r;
        CHECK_THROWS_AS(ReadProject(*object(bad), r), vcl::EConvertError);
    }
}

TEST_CASE("a user record with only some members fills only those")
{
    UserData user;
    ReadUserData(*object(LR"({"email":"anna@example.com"})"), user);
    CHECK(user.email == L"anna@example.com");
    CHECK(user.id == 0);
    CHECK(user.name.IsEmpty());
    // The text "0042" reads as 42; members missing from a read, as here, keep the values that the
    // record already held.
    ReadUserData(*object(LR"({"id":"0042","name":"Anna","lastname":"Nowak","country_name":"Polska"})"), user);
    CHECK(user.id == 42);
    CHECK(user.country_name == L"Polska");
}

// Each of the two constructions writes exactly one trace line, while copy construction and
// assignment write none. The lowercase status "success" is not SUCCESS, so almost is an error.
TEST_CASE("a result is a success exactly for SUCCESS, and only its construction is traced")
{
    const auto before = MessageUtils::LinesWrittenForTesting();
    ApiResult ok(ApiStatus::SUCCESS, L"");
    ApiResult almost(L"success", L"m");
    CHECK(MessageUtils::LinesWrittenForTesting() == before + 2);
    ApiResult copy = ok;
    copy = almost;
    CHECK(MessageUtils::LinesWrittenForTesting() == before + 2);
    CHECK(ok.IsSuccess());
    CHECK(bool(ok));
    CHECK_FALSE(ok.IsError());
    CHECK(almost.IsError());
    CHECK_FALSE(bool(almost));
    CHECK(copy.GetStatus() == L"success");
    CHECK(copy.GetErrorMessage() == L"m");
    CHECK(copy.GetMessageW() == L"m");
    CHECK(ApiStatus::REQUEST_ERROR == L"REQUEST_ERROR");
}

TEST_CASE("a registered secret shows masked in every trace text")
{
    // Registering an empty secret changes no text, as the "nothing secret" check below shows.
    RegisterSecret(L"TOKEN-ABCDEFGH-1234");
    RegisterSecret(L"");
    // All but the last four characters are masked: "TOKEN-ABCDEFGH-1234" has 19 characters, so it
    // shows as 15 stars followed by "1234", at each place it occurs.
    CHECK(HideSecrets(L"a TOKEN-ABCDEFGH-1234 and TOKEN-ABCDEFGH-1234.") ==
          L"a ***************1234 and ***************1234.");
    CHECK(HideSecrets(L"nothing secret") == L"nothing secret");
    RegisterSecret(L"xyz");
    // The three-character secret "xyz" is masked whole as "***", with no characters left showing.
    CHECK(HideSecrets(L"/LOGIN/xyz?") == L"/LOGIN/***?");
}

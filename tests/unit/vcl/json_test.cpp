/*
 * Tests the vcl JSON classes: refusing anything that is not exactly one value, the kind and text
 * of each value, numbers kept as written, member order, string escapes, objects built by hand,
 * FindValue paths, typed reads, arrays, the MaxDepth limit, and agreement with a reference table.
 * Each test parses through parse into a std::unique_ptr, which frees the tree at the end. Pointers
 * reached inside that tree by GetValue, FindValue, Items or Pairs are borrowed and used only while
 * it lives.
 */
#include "vcl/Json.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

using namespace vcl;

namespace {

// Takes ownership of the parser's result, nullptr when the text is refused, so a test can compare
// with nullptr and any tree is still freed.
std::unique_ptr<TJSONValue> parse(const UnicodeString& text)
{
    return std::unique_ptr<TJSONValue>(TJSONObject::ParseJSONValue(text));
}

// nullptr when the value is not an object; callers REQUIRE it non-null.
TJSONObject* object(const std::unique_ptr<TJSONValue>& value) { return dynamic_cast<TJSONObject*>(value.get()); }

} // namespace

TEST_CASE("ParseJSONValue answers null for text that is not one JSON value")
{
    // Covers an unclosed object, a missing value, a trailing comma, a missing separator, two
    // values, trailing text, single quotes, a truncated literal and an unterminated string.
    const wchar_t* not_json[] = {
        L"", L"   ", L"{", L"{\"a\":}", L"{\"a\":1,}", L"[1 2]", L"{} {}", L"{}x", L"<html>gateway</html>",
        L"{'a':1}", L"nul", L"01x", L"\"unterminated", L"{\"a\":1}\n]",
    };
    for (const wchar_t* text : not_json) {
        CAPTURE(UTF8String(UnicodeString(text)).str());
        CHECK(parse(text) == nullptr);
    }
    // Text after an embedded NUL character is still text after the value.
    CHECK(parse(UnicodeString(L"{}\0{}", 5)) == nullptr);
}

TEST_CASE("every kind of value parses, white space and a byte-order mark around it allowed")
{
    struct Case {
        const wchar_t* text;
        const char* kind;
        const wchar_t* value;
    };
    // Value gives the literal text of a scalar and empty text for an object or array. Surrounding
    // white space and a leading U+FEFF are accepted.
    const Case cases[] = {
        {L"\"x\"", "string", L"x"},       {L" 42 ", "number", L"42"},   {L"true", "bool", L"true"},
        {L"false", "bool", L"false"},     {L"null", "null", L"null"},   {L"{}", "object", L""},
        {L"[]", "array", L""},            {L"\xFEFF{}", "object", L""}, {L"\r\n\t[1]\n", "array", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        auto value = parse(c.text);
        REQUIRE(value != nullptr);
        CHECK(value->Value() == c.value);
        // Tries each class in turn and yields ? when none matches, which fails the check against
        // the expected kind.
        const std::string kind = dynamic_cast<TJSONNumber*>(value.get())   ? "number"
                                 : dynamic_cast<TJSONString*>(value.get()) ? "string"
                                 : dynamic_cast<TJSONBool*>(value.get())   ? "bool"
                                 : dynamic_cast<TJSONNull*>(value.get())   ? "null"
                                 : dynamic_cast<TJSONObject*>(value.get()) ? "object"
                                 : dynamic_cast<TJSONArray*>(value.get())  ? "array"
                                                                           : "?";
        CHECK(kind == c.kind);
        // Null is true only for the null literal.
        CHECK(value->Null() == (kind == "null"));
    }
}

TEST_CASE("a number keeps its text exactly as written")
{
    auto value = parse(L"[1.50, -0, 5000000000, 1e3, 12345678901234567890123, -7.25E-02, 0]");
    REQUIRE(value != nullptr);
    auto* array = dynamic_cast<TJSONArray*>(value.get());
    REQUIRE(array != nullptr);
    const wchar_t* lexemes[] = {L"1.50", L"-0", L"5000000000", L"1e3", L"12345678901234567890123", L"-7.25E-02", L"0"};
    REQUIRE(array->Count() == 7);
    for (int i = 0; i < 7; ++i)
        CHECK(array->Items(i)->Value() == lexemes[i]);
    // ToString writes each number unchanged and drops the blanks after commas.
    CHECK(value->ToString() == L"[1.50,-0,5000000000,1e3,12345678901234567890123,-7.25E-02,0]");
    // JSON has no leading zeros: a reply that writes one is not JSON.
    CHECK(parse(L"[0042]") == nullptr);
}

TEST_CASE("members keep their order; the first of two equal names is found")
{
    auto value = parse(L"{\"z\":1,\"a\":{\"y\":[true,null]},\"m\":\"x\",\"z\":2}");
    TJSONObject* root = object(value);
    REQUIRE(root != nullptr);
    REQUIRE(root->Count() == 4);
    const wchar_t* names[] = {L"z", L"a", L"m", L"z"};
    for (int i = 0; i < 4; ++i)
        CHECK(root->Pairs(i)->JsonString()->Value() == names[i]);
    // With two members named z, GetValue by name finds the first, so the answer is 1, not 2.
    CHECK(root->GetValue(L"z")->Value() == L"1");
    // An object answers both ways: by name (GetValue(name)) and typed by path (GetValue<T>(path)).
    CHECK(root->GetValue<int>(L"z") == 1);
    // The path walks member a, member y, then element 0; the literal true is read back as text.
    CHECK(root->GetValue<UnicodeString>(L"a.y[0]") == L"true");
    CHECK(root->Get(L"m")->JsonValue()->Value() == L"x");
    // Names compare with case, so M finds nothing.
    CHECK(root->Values(L"M") == nullptr);
    CHECK(root->GetValue(L"missing") == nullptr);
    CHECK(root->ToString() == L"{\"z\":1,\"a\":{\"y\":[true,null]},\"m\":\"x\",\"z\":2}");
    // Pairs accepts only 0 to Count()-1.
    CHECK_THROWS_AS(root->Pairs(4), EArgumentOutOfRangeException);
    CHECK_THROWS_AS(root->Pairs(-1), EArgumentOutOfRangeException);
}

TEST_CASE("strings: escapes are decoded when read, and written back as JSON needs them")
{
    auto value = parse(L"{\"s\":\"a\\\"b\\\\c\\/d\\n\\t\\u0001\\u017c\\ud83d\\ude00\",\"\\u0041\":\"\\u0000x\"}");
    TJSONObject* root = object(value);
    REQUIRE(root != nullptr);
    CHECK(root->GetValue(L"s")->Value() == L"a\"b\\c/d\n\t\x0001\x017C\xD83D\xDE00");
    CHECK(root->GetValue(L"A")->Value() == UnicodeString(L"\0x", 2));
    // Only what JSON requires is escaped; "/" and letters beyond ASCII stay as they are.
    CHECK(root->ToString() ==
          L"{\"s\":\"a\\\"b\\\\c/d\\n\\t\\u0001\x017C\xD83D\xDE00\",\"A\":\"\\u0000x\"}");
    // Whatever ToString writes parses back to the same values.
    auto again = parse(root->ToString());
    REQUIRE(again != nullptr);
    CHECK(again->ToString() == root->ToString());
}

TEST_CASE("a body built member by member is compact JSON in the order the members were added")
{
    TJSONObject body;
    body.AddPair(L"client_id", L"123:0F8FAD5B-D9CB-469F-A165-70867728950E");
    body.AddPair(L"client_secret", L"");
    auto* scope = new TJSONArray();
    // Add returns the array, so calls chain.
    scope->Add(L"DATA_USER_READ")->Add(L"PROJECTS_USER_READ");
    body.AddPair(L"scope", scope);
    auto* documents = new TJSONArray();
    documents->AddElement((new TJSONObject())->AddPair(L"name", L"Dom \"A\" \x017C.ifc"));
    // AddPair returns the object, so pairs chain too; a nullptr value is written as null.
    body.AddPair(L"documents", documents)->AddPair(L"n", new TJSONNumber(-12))->AddPair(L"nothing", nullptr);
    body.AddPair(L"b", new TJSONBool(false));
    CHECK(body.ToJSON() == L"{\"client_id\":\"123:0F8FAD5B-D9CB-469F-A165-70867728950E\",\"client_secret\":\"\","
                           L"\"scope\":[\"DATA_USER_READ\",\"PROJECTS_USER_READ\"],"
                           L"\"documents\":[{\"name\":\"Dom \\\"A\\\" \x017C.ifc\"}],\"n\":-12,\"nothing\":null,"
                           L"\"b\":false}");
    CHECK(TJSONArray().ToString() == L"[]");
    CHECK(TJSONObject().ToString() == L"{}");
}

TEST_CASE("FindValue walks names and indexes")
{
    auto value = parse(L"{\"record\":{\"documents\":[{\"id\":9001},{\"id\":\"x\"}],\"a.b\":1},\"n\":null}");
    REQUIRE(value != nullptr);
    struct Case {
        const wchar_t* path;
        const wchar_t* found; // nullptr: nothing there
    };
    // An out-of-range index, an index on a non-array, a non-numeric, empty or unclosed index, and
    // a step below null all find nothing. record.a.b misses the member named a.b because every dot
    // splits. An empty path gives the root itself, whose Value is empty.
    const Case cases[] = {
        {L"record.documents[0].id", L"9001"},
        {L"record.documents[1].id", L"x"},
        {L"record.documents[2].id", nullptr},
        {L"record.documents.id", nullptr},
        {L"record.documents[x]", nullptr},
        {L"record.documents[]", nullptr},
        {L"record.documents[0", nullptr},
        {L"n", L"null"},
        {L"n.deeper", nullptr},
        {L"record.a.b", nullptr},
        {L"missing", nullptr},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(UTF8String(UnicodeString(c.path)).str());
        TJSONValue* found = value->FindValue(c.path);
        if (c.found) {
            REQUIRE(found != nullptr);
            CHECK(found->Value() == c.found);
        } else {
            CHECK(found == nullptr);
        }
    }
}

TEST_CASE("typed reads take the member's text as a decimal integer of their width")
{
    auto value = parse(L"{\"n\":42,\"s\":\"0042\",\"neg\":-2147483648,\"big\":5000000000,\"frac\":1.5,"
                       L"\"null\":null,\"t\":true,\"blank\":\" 1\",\"o\":{},\"hex\":\"0x10\",\"plus\":\"+7\","
                       L"\"over\":9223372036854775808,\"min\":-9223372036854775808}");
    REQUIRE(value != nullptr);
    CHECK(value->GetValue<int>(L"n") == 42);
    // The text of a string member is read too, so "0042" gives 42, and a leading + is accepted.
    CHECK(value->GetValue<int>(L"s") == 42);
    CHECK(value->GetValue<int>(L"neg") == -2147483647 - 1);
    CHECK(value->GetValue<int>(L"plus") == 7);
    CHECK(value->GetValue<long long>(L"big") == 5000000000LL);
    CHECK(value->GetValue<long long>(L"min") == (-9223372036854775807LL - 1));
    CHECK(value->GetValue<UnicodeString>(L"frac") == L"1.5");
    CHECK(value->GetValue<UnicodeString>(L"null") == L"null");
    CHECK(value->GetValue<UnicodeString>(L"o") == L"");

    // big overflows int, frac has a fraction, null and t are not digits, blank starts with a
    // space, o has empty text, and hex has a prefix. Each throws, and TryGetValue returns false
    // without touching its output.
    const wchar_t* not_int[] = {L"big", L"frac", L"null", L"t", L"blank", L"o", L"hex"};
    for (const wchar_t* name : not_int) {
        CAPTURE(UTF8String(UnicodeString(name)).str());
        CHECK_THROWS_AS(value->GetValue<int>(name), EConvertError);
        int untouched = 5;
        CHECK_FALSE(value->TryGetValue<int>(name, untouched));
        CHECK(untouched == 5);
    }
    // 9223372036854775808 is one past the largest long long.
    CHECK_THROWS_AS(value->GetValue<long long>(L"over"), EConvertError);
    try {
        value->GetValue<int>(L"frac");
    } catch (const EConvertError& e) {
        // The message quotes the member's text.
        CHECK(e.Message == L"'1.5' is not a valid integer value");
    }

    // A missing path raises EJSONException, not EConvertError, for typed and text reads alike.
    CHECK_THROWS_AS(value->GetValue<int>(L"absent"), EJSONException);
    CHECK_THROWS_AS(value->GetValue<UnicodeString>(L"absent"), EJSONException);
    long long big = 0;
    CHECK(value->TryGetValue<long long>(L"big", big));
    CHECK(big == 5000000000LL);
    auto* number = dynamic_cast<TJSONNumber*>(value->FindValue(L"n"));
    REQUIRE(number != nullptr);
    CHECK(number->AsInt() == 42);
    CHECK_THROWS_AS(dynamic_cast<TJSONNumber*>(value->FindValue(L"frac"))->AsInt64(), EConvertError);
}

TEST_CASE("typed reads of objects and arrays check the kind")
{
    auto value = parse(L"{\"record\":{\"a\":1},\"records\":[1],\"n\":null,\"x\":5}");
    REQUIRE(value != nullptr);
    CHECK(value->GetValue<TJSONObject*>(L"record")->Count() == 1);
    CHECK(value->GetValue<TJSONArray*>(L"records")->Count() == 1);
    CHECK(value->GetValue<TJSONValue*>(L"n")->Null());
    // An array, null or number is not an object, so the typed read throws and TryGetValue returns
    // false.
    for (const wchar_t* path : {L"records", L"n", L"x"}) {
        CAPTURE(UTF8String(UnicodeString(path)).str());
        CHECK_THROWS_AS(value->GetValue<TJSONObject*>(path), EJSONException);
        TJSONObject* none = nullptr;
        CHECK_FALSE(value->TryGetValue(path, none));
    }
    // Object, null, number and a missing path each throw the same EJSONException for an array
    // read.
    for (const wchar_t* path : {L"record", L"n", L"x", L"absent"})
        CHECK_THROWS_AS(value->GetValue<TJSONArray*>(path), EJSONException);
    TJSONObject* root = nullptr;
    // TryGetValue without a path converts the value itself.
    CHECK(value->TryGetValue(root));
    CHECK(root == value.get());
}

TEST_CASE("arrays: elements in order, by index and by iteration")
{
    auto value = parse(L"[\"a\",{\"b\":1},[],null]");
    auto* array = dynamic_cast<TJSONArray*>(value.get());
    REQUIRE(array != nullptr);
    CHECK(array->Count() == 4);
    CHECK(array->Get(0)->Value() == L"a");
    CHECK(dynamic_cast<TJSONObject*>(array->Items(1)) != nullptr);
    CHECK_THROWS_AS(array->Items(4), EArgumentOutOfRangeException);
    int seen = 0;
    // Range-for visits each element in order; the sum counts the non-null ones.
    for (TJSONValue* element : *array)
        seen += element != nullptr;
    CHECK(seen == 4);
}

TEST_CASE("nesting deeper than MaxDepth is refused instead of exhausting the stack")
{
    // One level past MaxDepth is refused, while exactly MaxDepth parses and writes back unchanged.
    const int deep = TJSONObject::MaxDepth + 1;
    std::wstring too_deep(size_t(deep), L'[');
    too_deep.append(size_t(deep), L']');
    CHECK(parse(too_deep) == nullptr);
    std::wstring at_limit(size_t(TJSONObject::MaxDepth), L'[');
    at_limit.append(size_t(TJSONObject::MaxDepth), L']');
    auto value = parse(at_limit);
    REQUIRE(value != nullptr);
    CHECK(value->ToString() == at_limit);
    // A reply that only opens containers, 100000 deep, is refused just as calmly.
    CHECK(parse(std::wstring(100000, L'[')) == nullptr);
}

namespace {
// Lengths travel with the texts, so embedded NUL characters survive the UnicodeString
// construction.
struct JsonReferenceCase {
    const wchar_t* input;
    int input_length;
    const wchar_t* expected; // Python's compact serialisation, or nullptr: Python refuses the text
    int expected_length;
};
#include "json_reference.inc"
} // namespace

TEST_CASE("parsing and writing agree with Python's json module")
{
    for (const JsonReferenceCase& c : json_reference_cases) {
        const UnicodeString input(c.input, c.input_length);
        CAPTURE(UTF8String(input).str());
        auto value = parse(input);
        if (!c.expected) {
            CHECK(value == nullptr);
            continue;
        }
        REQUIRE(value != nullptr);
        // Both sides go to UTF-8 so a mismatch prints as readable bytes.
        CHECK(UTF8String(value->ToString()).str() == UTF8String(UnicodeString(c.expected, c.expected_length)).str());
    }
}

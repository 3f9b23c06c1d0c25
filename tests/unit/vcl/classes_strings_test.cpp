/*
 * Tests TStringList: delimited and comma text both ways, Text split and joined at line breaks,
 * sorted lists and their duplicate rules, name=value pairs, change events, Assign, and saving and
 * loading files in several encodings. Most tests are table-driven, and each case builds a fresh
 * list and applies its settings before filling it. Results are checked through lines, which copies
 * the strings into a std::vector so one CHECK compares a whole list. The codec cases come from an
 * included table of text, code page, byte-order-mark flag and expected bytes, written into a
 * ScratchFolder that is removed with its files when the test ends.
 */
#include "vcl/Classes.h"
#include "classes_test_files.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Copies every string in index order, so an empty list gives an empty vector and a whole list
// compares with one CHECK.
std::vector<std::wstring> lines(const TStrings& list)
{
    std::vector<std::wstring> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i].str());
    return result;
}

// Clears first so the items are the whole content; on a sorted list each Add places its item, so
// the order need not match items.
void fill(TStrings& list, const std::vector<std::wstring>& items)
{
    list.Clear();
    for (const std::wstring& item : items)
        list.Add(item);
}

// One row of the codec table: text to save, code page, whether the file starts with a byte-order
// mark, and the exact file content as size bytes at bytes.
struct CodecCase {
    const wchar_t* text;
    unsigned codePage;
    bool byteOrderMark;
    const unsigned char* bytes;
    size_t size;
};
#include "classes_strings_codecs.inc"

// Gives the standard encoding object that writes a byte-order mark for 65001, 1200 and 1201, else
// nullptr. The test never frees these, while GetEncoding results are held in a unique_ptr.
TEncoding* standard_encoding(unsigned codePage)
{
    switch (codePage) {
    case 65001: return TEncoding::UTF8;
    case 1200: return TEncoding::Unicode;
    case 1201: return TEncoding::BigEndianUnicode;
    default: return nullptr;
    }
}

} // namespace

TEST_CASE("delimited text: quoting on output")
{
    struct Case {
        std::vector<std::wstring> items;
        wchar_t delimiter;
        wchar_t quote;
        bool strict;
        const wchar_t* text;
    };
    // Items holding a blank, tab, delimiter or quote are quoted, with inner quotes doubled (d"e
    // becomes "d""e"). A lone empty item is written as two quotes, because empty text reads back
    // as no items. In strict mode a blank no longer forces quoting.
    const Case cases[] = {
        {{L"a", L"b c", L"d\"e", L""}, L',', L'"', false, L"a,\"b c\",\"d\"\"e\","},
        {{L""}, L',', L'"', false, L"\"\""},
        {{L"", L""}, L',', L'"', false, L","},
        {{}, L',', L'"', false, L""},
        {{L"x,y", L"\ttab"}, L',', L'"', false, L"\"x,y\",\"\ttab\""},
        {{L"a b", L"c"}, L',', L'"', true, L"a b,c"},
        {{L"it's", L"a;b", L"c"}, L';', L'\'', false, L"'it''s';'a;b';c"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.text));
        TStringList list;
        list.SetDelimiter(c.delimiter);
        list.SetQuoteChar(c.quote);
        list.SetStrictDelimiter(c.strict);
        fill(list, c.items);
        CHECK(list.DelimitedText() == c.text);
        // Every form written parses back to the same strings.
        list.SetDelimitedText(c.text);
        CHECK(lines(list) == c.items);
    }
}

TEST_CASE("delimited text: parsing quotes, blanks and empty entries")
{
    struct Case {
        const wchar_t* text;
        bool strict;
        std::vector<std::wstring> items;
    };
    // Not strict, blanks around an item are trimmed and a blank inside one also splits it. An
    // unterminated quote takes the rest of the text, and text right after a closing quote starts a
    // new item. Strict mode keeps blanks and splits only at the delimiter, yet quotes still group.
    const Case cases[] = {
        {L" a , b ", false, {L"a", L"b"}},
        {L"a b", false, {L"a", L"b"}},
        {L"a,,b", false, {L"a", L"", L"b"}},
        {L",a", false, {L"", L"a"}},
        {L"a,", false, {L"a", L""}},
        // A blank after the last delimiter ends the text without an empty entry, as in the VCL.
        {L"a, ", false, {L"a"}},
        {L"\"unterminated, x", false, {L"unterminated, x"}},
        {L"\"ab\"cd,e", false, {L"ab", L"cd", L"e"}},
        {L"\"say \"\"hi\"\"\" , next", false, {L"say \"hi\"", L"next"}},
        {L"\"\"", false, {L""}},
        {L"", false, {}},
        {L" a , b ", true, {L" a ", L" b "}},
        {L"a b,\"c,d\"", true, {L"a b", L"c,d"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.text));
        TStringList list;
        list.SetStrictDelimiter(c.strict);
        list.SetDelimitedText(c.text);
        CHECK(lines(list) == c.items);
    }

    // CommaText uses "," and '"', not strict, whatever the list's own settings.
    TStringList list;
    list.SetDelimiter(L';');
    list.SetQuoteChar(L'\'');
    list.SetStrictDelimiter(true);
    list.SetCommaText(L"x y,'z'");
    // The blank splits x y because CommaText is never strict, and the single quote is an ordinary
    // character here.
    CHECK(lines(list) == std::vector<std::wstring>{L"x", L"y", L"'z'"});
    CHECK(list.CommaText() == L"x,y,'z'");
    // Under the list's own settings 'z' holds the quote character, so it is wrapped and each inner
    // quote doubled: 'z' becomes '''z'''.
    CHECK(list.DelimitedText() == L"x;y;'''z'''");
}

TEST_CASE("Text: every string ends with the line break; reading splits at CR, LF or CR LF")
{
    TStringList list;
    list.SetText(L"a\r\nb\nc\rd\r\n\r\ne");
    CHECK(lines(list) == std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"", L"e"});
    // Text writes CR LF after every string, the last included, whatever break each line was read
    // with.
    CHECK(list.Text() == L"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    list.SetText(L"\r\n");
    // A lone CR LF is one empty string, not an empty list.
    CHECK(lines(list) == std::vector<std::wstring>{L""});
    list.SetText(L"");
    CHECK(list.Count() == 0);
    CHECK(list.Text().IsEmpty());
    // Nothing after a null character is lost.
    list.SetText(std::wstring(L"a\0b\r\nc", 6));
    CHECK(lines(list) == std::vector<std::wstring>{std::wstring(L"a\0b", 3), L"c"});

    // With a custom LineBreak only that string splits, so CR LF stays inside an item; the trailing
    // || yields one empty string, because the final break only ends the last line.
    list.SetLineBreak(L"|");
    list.SetText(L"a|b\r\nc||");
    CHECK(lines(list) == std::vector<std::wstring>{L"a", L"b\r\nc", L""});
    CHECK(list.Text() == L"a|b\r\nc||");
}

TEST_CASE("sorted lists: order, duplicates, search and refused operations")
{
    TStringList list;
    fill(list, {L"b", L"A", L"c", L"a"});
    list.SetSorted(true);
    // The list was filled before sorting: its duplicates stay, in the order of the VCL's quicksort.
    CHECK(lines(list) == std::vector<std::wstring>{L"a", L"A", L"b", L"c"});
    // Removes the upper-case A, leaving a, b, c.
    list.Delete(1);

    // The default rule ignores an equal string: B matches b regardless of case, so Add returns the
    // existing index 1 and the count stays 3.
    CHECK(list.Add(L"B") == 1);
    CHECK(list.Count() == 3);
    list.SetDuplicates(dupError);
    try {
        list.Add(L"C");
        FAIL("duplicate accepted");
    } catch (const EStringListError& e) {
        CHECK(e.Message == L"String list does not allow duplicates");
    }
    list.SetDuplicates(dupAccept);
    // With dupAccept, C goes in at 2, before the equal c.
    CHECK(list.Add(L"C") == 2);
    CHECK(lines(list) == std::vector<std::wstring>{L"a", L"b", L"C", L"c"});

    int index = -1;
    // Find fails for bb but still sets index to where it would be inserted: after b, before C.
    CHECK_FALSE(list.Find(L"bb", index));
    CHECK(index == 2);
    CHECK(list.IndexOf(L"B") == 1);
    CHECK(list.IndexOf(L"d") == -1);

    // Unary plus turns each captureless lambda into a function pointer, so both share one type in
    // the initializer list. Inserting at a chosen index or overwriting a string could break the
    // order, so both must throw.
    for (auto refused : {+[](TStringList& l) { l.Insert(0, L"x"); }, +[](TStringList& l) { l.SetStrings(0, L"x"); }}) {
        try {
            refused(list);
            FAIL("changed a sorted list in place");
        } catch (const EStringListError& e) {
            CHECK(e.Message == L"Operation not allowed on sorted list");
        }
    }

    // Case-sensitive order puts lower case first, in the locale's order; switching re-sorts.
    list.SetCaseSensitive(true);
    CHECK(lines(list) == std::vector<std::wstring>{L"a", L"b", L"c", L"C"});
    list.SetDuplicates(dupIgnore);
    // Case-sensitive now, A is a new string and goes in at 1 after a. Adding a again is ignored
    // and returns its index 0, so the count is 5.
    CHECK(list.Add(L"A") == 1);
    CHECK(list.Add(L"a") == 0);
    CHECK(list.Count() == 5);

    list.SetSorted(false);
    // The comparator is positive when string i is shorter than string j, giving longest first.
    // Every string here has length 1, so only the count is checked.
    list.CustomSort([](TStringList* l, int i, int j) { return l->Strings(j).Length() - l->Strings(i).Length(); });
    CHECK(list.Count() == 5);
    try {
        // Index 5 equals the count, one past the last string; the message carries the index.
        list.Strings(5);
        FAIL("read past the end");
    } catch (const EStringListError& e) {
        CHECK(e.Message == L"List index out of bounds (5)");
    }
}

TEST_CASE("names and values")
{
    TStringList list;
    fill(list, {L"x=1", L"Y=2=3", L"plain"});
    // The name matches regardless of case, and the value is everything after the first =, so Y=2=3
    // gives 2=3.
    CHECK(list.Values(L"y") == L"2=3");
    CHECK(list.Values(L"plain").IsEmpty());
    CHECK(list.Names(1) == L"Y");
    // A string without = has no name.
    CHECK(list.Names(2).IsEmpty());
    CHECK(list.IndexOfName(L"X") == 0);
    // An empty value deletes the x entry, a new name is appended at the end, and an existing name
    // keeps its position and spelling: the result is Y=4, plain, z=9.
    list.SetValues(L"x", L"");
    list.SetValues(L"z", L"9");
    list.SetValues(L"Y", L"4");
    CHECK(lines(list) == std::vector<std::wstring>{L"Y=4", L"plain", L"z=9"});

    // A new entry of a sorted list goes in whole, in its place.
    list.SetSorted(true);
    list.SetValues(L"a", L"0");
    CHECK(lines(list) == std::vector<std::wstring>{L"a=0", L"plain", L"Y=4", L"z=9"});
}

TEST_CASE("change events fire around each change, or once around an update")
{
    TStringList list;
    std::wstring log;
    // Each single change calls OnChanging then OnChange, logging < then >.
    list.OnChanging = [&](TObject* sender) {
        CHECK(sender == &list);
        log += L"<";
    };
    list.OnChange = [&](TObject*) { log += L">"; };
    list.Add(L"a");
    list.Delete(0);
    CHECK(log == L"<><>");
    log.clear();
    // Updates nest: OnChanging fires once inside the outer update, the inner EndUpdate fires
    // nothing, and OnChange waits for the outer EndUpdate.
    list.BeginUpdate();
    list.SetCommaText(L"a,b,c");
    list.BeginUpdate();
    list.Exchange(0, 2);
    list.EndUpdate();
    CHECK(log == L"<");
    list.EndUpdate();
    CHECK(log == L"<>");
    // SetCommaText gave a,b,c, and swapping 0 and 2 gives c,b,a.
    CHECK(list.CommaText() == L"c,b,a");
}

TEST_CASE("Assign copies strings, objects and text settings; only from string lists")
{
    TStringList source;
    TStringList marker;
    source.SetDelimiter(L';');
    source.SetLineBreak(L"\n");
    source.SetCaseSensitive(true);
    // Stores a pointer to marker beside the string; the check below expects the same pointer in
    // the copy.
    source.AddObject(L"one", &marker);
    source.Add(L"two");
    TStringList copy;
    copy.Add(L"old");
    // The old string is replaced, not kept.
    copy.Assign(&source);
    CHECK(lines(copy) == std::vector<std::wstring>{L"one", L"two"});
    CHECK(copy.Objects(0) == &marker);
    // Delimiter, LineBreak and CaseSensitive come across with the strings.
    CHECK(copy.DelimitedText() == L"one;two");
    CHECK(copy.Text() == L"one\ntwo\n");
    CHECK(copy.CaseSensitive());

    // Assigning a list to itself leaves its two strings in place.
    copy.Assign(&copy);
    CHECK(copy.Count() == 2);
    CHECK_THROWS_AS(copy.Assign(nullptr), EConvertError);
}

TEST_CASE("files in ANSI, UTF-8 and UTF-16 match Python's codecs both ways")
{
    ScratchFolder folder;
    const UnicodeString path = folder.file(L"lines.txt");
    const unsigned ansi = GetACP();
    bool ansiCovered = false;
    for (const CodecCase& c : codec_cases) {
        CAPTURE(c.codePage);
        const std::string expected(reinterpret_cast<const char*>(c.bytes), c.size);
        // A case without a byte-order mark needs an encoding made for its exact code page, owned
        // by own; a case with one uses the standard object, leaving own null.
        std::unique_ptr<TEncoding> own(c.byteOrderMark ? nullptr : TEncoding::GetEncoding(c.codePage));
        TEncoding* encoding = c.byteOrderMark ? standard_encoding(c.codePage) : own.get();

        TStringList saved;
        saved.SetText(c.text);
        saved.SaveToFile(path, encoding);
        CHECK(ScratchFolder::read(path.str()) == expected);

        // Reading without an encoding: the byte-order mark decides, else the ANSI code page.
        const bool detectable = c.byteOrderMark || c.codePage == ansi;
        TStringList loaded;
        // Passing nullptr leaves detection to LoadFromFile.
        loaded.LoadFromFile(path, detectable ? nullptr : encoding);
        CHECK(loaded.Text() == c.text);
        CHECK(loaded.Encoding()->CodePage() == c.codePage);

        // The list keeps the encoding it read with and writes with it again.
        own.reset();
        const UnicodeString again = folder.file(L"again.txt");
        loaded.SaveToFile(again);
        CHECK(ScratchFolder::read(again.str()) == expected);

        // On the machine's ANSI code page, a list that never loaded must write the same bytes when
        // SaveToFile gets no encoding.
        if (c.codePage == ansi) {
            ansiCovered = true;
            TStringList fresh;
            fresh.SetText(c.text);
            fresh.SaveToFile(again);
            CHECK(ScratchFolder::read(again.str()) == expected);
        }
    }
    // Fails when the table has no case for this machine's ANSI code page, so that path is always
    // exercised.
    CHECK_MESSAGE(ansiCovered, "no case for the ANSI code page ", ansi);

    // Without the byte-order mark, UTF-8 needs its encoding named.
    TStringList list;
    list.SetText(L"\x017C\r\n");
    // With the mark turned off, the file holds only the text's UTF-8 bytes and CR LF.
    list.SetWriteBOM(false);
    list.SaveToFile(path, TEncoding::UTF8);
    CHECK(ScratchFolder::read(path.str()) == "\xC5\xBC\r\n");
    list.LoadFromFile(path, TEncoding::UTF8);
    CHECK(list[0] == L"\x017C");
    // A missing file raises EFOpenError.
    CHECK_THROWS_AS(list.LoadFromFile(folder.file(L"missing.txt")), EFOpenError);
}

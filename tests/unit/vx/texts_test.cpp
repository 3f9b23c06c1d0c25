// The library text table: defaults, keys, the translator callback and safe formats.
#include "vx_texts.h"

#include <doctest/doctest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>

namespace {

// A plain function is installed as the callback, so the answers live in this shared map.
std::map<std::string, const wchar_t*> translations;

// A key missing from the map gives null, which the library passes on unchanged.
const wchar_t* translate(const char* key)
{
    const auto found = translations.find(key);
    return found == translations.end() ? nullptr : found->second;
}

// Installs the translator for one test case and removes it again.
struct Translator {
    // Fills the map before installing the callback. The destructor removes the callback so that
    // later test cases see the defaults.
    explicit Translator(std::map<std::string, const wchar_t*> texts)
    {
        translations = std::move(texts);
        SetLocalizationEvent(translate);
    }
    ~Translator() { SetLocalizationEvent(nullptr); }
};

} // namespace

TEST_CASE("defaults and keys of the table")
{
    struct Row {
        TextId id;
        const char* key;
        const wchar_t* text;
    };
    const Row rows[] = {
        {TextId::common_close, "common.close", L"Zamknij"},
        {TextId::grid_export_into_file, "grid.export_into_file", L"Eksportuj zawarto\x015B\x0107 do pliku"},
        {TextId::editor_too_high_value, "editor.too_high_value", L"Zbyt du\x017C" L"a warto\x015B\x0107.\n\nMaksymalna warto\x015B\x0107 to %lf"},
        {TextId::warning_error, "warning.error", L"B\x0142\x0105" L"d"},
        {TextId::error_out_of_memory, "error.out_of_memory", L"Brak dost\x0119pnej pami\x0119" L"ci."},
        {TextId::day_mo, "day.mo", L"Pn"},
        {TextId::day_we, "day.we", L"\x015Ar"},
        {TextId::schedule_quarter_year_short, "schedule.quarter_year_short", L"%s kw. %d"},
        {TextId::month_october, "month.october", L"Pa\x017A" L"dziernik"},
        {TextId::number_fourth, "number.fourth", L"IV"},
        {TextId::open_open_in_default_app, "open.open_in_default_app", L"Otw\x00F3rz w domy\x015Blnym programie"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.key);
        CHECK(std::string(GetLocalizationKey(row.id)) == row.key);
        CHECK(std::wstring(GetLocalizationText(row.id)) == row.text);
    }
    // Every row but the three reserved ones has a key of its group.
    int with_key = 0;
    for (int id = 0; id < text_id_count; ++id) {
        const bool reserved = id >= 53 && id <= 55;
        CAPTURE(id);
        CHECK((std::strlen(GetLocalizationKey(TextId(id))) > 0) == !reserved);
        with_key += reserved ? 0 : 1;
    }
    // 85 keyed rows plus the three reserved ones make text_id_count 88.
    CHECK(with_key == 85);
    // A reserved id and an id past the table both give an empty text, not null.
    CHECK(std::wstring(GetLocalizationText(TextId(54))).empty());
    CHECK(std::wstring(GetLocalizationText(TextId(200))).empty());
}

TEST_CASE("every key is one of the groups' and names one row only")
{
    const std::set<std::string> groups = {"common", "grid", "editor", "warning", "progress", "download", "print",
                                          "combo", "check", "error", "day", "schedule", "month", "number", "open"};
    std::set<std::string> keys;
    for (int id = 0; id < text_id_count; ++id) {
        const std::string key = GetLocalizationKey(TextId(id));
        if (key.empty())
            continue;
        CAPTURE(key);
        const size_t dot = key.find('.');
        REQUIRE(dot != std::string::npos);
        // The part before the first dot must name a known group.
        CHECK(groups.count(key.substr(0, dot)) == 1);
        // After the dot only lower-case letters and underscores are allowed.
        CHECK(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", dot + 1) == std::string::npos);
        // insert gives false for a key already seen, so each key names one row only.
        CHECK(keys.insert(key).second);
        CHECK(std::wcslen(GetLocalizationText(TextId(id))) > 0);
    }
}

TEST_CASE("with a translator every text is asked of it by key, null answers included")
{
    Translator translator({{"grid.print", L"Print"}, {"warning.ok", L"OK!"}});
    CHECK(std::wstring(GetLocalizationText(TextId::grid_print)) == L"Print");
    // "common.close" has no translation, and the null answer comes back as null rather than the
    // default.
    CHECK(GetLocalizationText(TextId::common_close) == nullptr);
    CHECK(std::wstring(GetLocalizationText("grid.print", L"Wydrukuj")) == L"Print");
    // The key-and-default form also returns the translator's null.
    CHECK(GetLocalizationText("grid.unknown", L"x") == nullptr);
    // A reserved row has no key, so its text stays empty even with a translator.
    CHECK(std::wstring(GetLocalizationText(TextId(53))).empty());
}

TEST_CASE("without a translator the defaults come back untouched")
{
    CHECK(std::wstring(GetLocalizationText("grid.print", L"Wydrukuj")) == L"Wydrukuj");
    // The default format comes back with its conversion still in it.
    CHECK(std::wstring(GetLocalizationText(TextId::editor_too_high_value)).find(L"%lf") != std::wstring::npos);
}

TEST_CASE("a translated format is used only when it takes the row's arguments")
{
    struct Case {
        const wchar_t* format;
        const wchar_t* reference;
        bool fits;
    };
    // Conversions are compared in order with those of the reference. Fewer is accepted. An extra
    // one, a different kind, %n, a positional argument, %lld or a lone % at the end is refused. %*
    // reads an int argument of its own, so "%*d" fits "%d %d". %f and %lf both take a double.
    const Case cases[] = {
        {L"%d. day", L"%d. dzie\x0144", true},
        {L"day %5d", L"%d. dzie\x0144", true},
        {L"day", L"%d. dzie\x0144", true},                  // fewer arguments read: safe
        {L"100%% of %d", L"%d. dzie\x0144", true},
        {L"%s q. %d", L"%s kw. %d", true},
        {L"%ls q. %ld", L"%s kw. %d", true},                // the same kinds, spelt otherwise
        {L"%d q. %s", L"%s kw. %d", false},                 // swapped: a number read as a text
        {L"%s %d %d", L"%s kw. %d", false},                 // one argument too many
        {L"%hs", L"%s", false},                             // an 8-bit text where a wide one is passed
        {L"%f", L"%lf", true},
        {L"%d", L"%lf", false},
        {L"%n", L"%d", false},
        {L"%1$d", L"%d", false},
        {L"%*d", L"%d %d", true},
        {L"%*d", L"%lf", false},
        {L"%lld", L"%d", false},
        {L"50%", L"%d", false},                             // a lone "%" at the end
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.format, c.format + wcslen(c.format)));
        CHECK(format_arguments_fit(c.format, c.reference) == c.fits);
    }
}

TEST_CASE("formatting a translated row never takes the translator's conversions")
{
    {
        Translator translator({{"schedule.day_no_short", L"%s-day"}, {"schedule.week_no_short", L"week %d"}});
        // "%s-day" does not fit "%d", so the default format is used instead of the translation.
        CHECK(std::wstring(GetLocalizationFormat(TextId::schedule_day_no_short)) == L"%d. dzie\x0144");
        CHECK(FormatLocalizationText(TextId::schedule_day_no_short, 3) == L"3. dzie\x0144");
        // "week %d" fits its row, so the translated format is used.
        CHECK(FormatLocalizationText(TextId::schedule_week_no_short, 4) == L"week 4");
        // A null answer falls back to the given default.
        CHECK(std::wstring(GetLocalizationFormat("x.key", L"%d")) == L"%d"); // null answer
    }
    // Outside the block the translator is gone, and the defaults are formatted.
    CHECK(FormatLocalizationText(TextId::schedule_quarter_year_short, L"II", 2024) == L"II kw. 2024");
    // %lf prints six decimals, so 100.0 gives "100.000000".
    CHECK(FormatLocalizationText(TextId::editor_too_high_value, 100.0) ==
          L"Zbyt du\x017C" L"a warto\x015B\x0107.\n\nMaksymalna warto\x015B\x0107 to 100.000000");
}

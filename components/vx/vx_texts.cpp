/*
 * Maps each TextId to a keyed row with a Polish default and answers lookups through an optional
 * translator callback, held in one file-wide pointer that every lookup reads. row_of turns an id
 * into its row, rejecting reserved and out-of-range ids. The format lookups also check a
 * translated text before using it: argument_kinds lists the argument each conversion reads, and
 * format_arguments_fit compares those lists for the translation and the default.
 * FormatLocalizationText then formats the checked text with the caller's arguments through
 * vx_vformat.
 */
#include "vx_texts.h"

#include "vx_format.h"

#include <cstdarg>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

// A row with a null key marks a reserved id; row_of treats it as unknown.
struct TextRow {
    const char* key;
    const wchar_t* text;
};

// Indexed by TextId; rows 53-55 are reserved (no key).
const TextRow text_table[text_id_count] = {
    {"common.close", L"Zamknij"},
    {"common.name", L"Nazwa"},
    {"grid.choose_columns", L"Wybierz kolumny"},
    {"grid.export_into_file", L"Eksportuj zawartość do pliku"},
    {"grid.one_row_list", L"Lista jednowierszowa"},
    {"grid.adjust_col_size", L"Dopasuj szerokości kolumn"},
    {"grid.print", L"Wydrukuj"},
    {"grid.selection", L"Zaznaczenie"},
    {"grid.calc_column", L"Dolicz kolumnę"},
    {"grid.calc_columns", L"Doliczaj kolumny"},
    {"grid.move_up", L"Przenieś w górę"},
    {"grid.move_down", L"Przenieś w dół"},
    {"grid.get_defaults", L"Przywróć domyślne"},
    {"grid.expand_all", L"Rozwiń wszystkie"},
    {"grid.collapse_all", L"Zwiń wszystkie"},
    {"grid.cant_write_file", L"Nie można zapisać pliku. Plik może być używany przez inny program."},
    {"editor.too_high_value", L"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
    {"editor.too_low_value", L"Zbyt mała wartość.\n\nMinimalna wartość to %lf"},
    {"warning.ok", L"OK"},
    {"warning.cancel", L"Anuluj"},
    {"warning.ok_cancel", L"OK|Anuluj"},
    {"warning.abort_retry_ignore", L"Porzuć|Ponów|Ignoruj"},
    {"warning.yes_no_cancel", L"Tak|Nie|Anuluj"},
    {"warning.yes_no", L"Tak|Nie"},
    {"warning.retry_cancel", L"Ponów|Anuluj"},
    {"warning.fatal_error", L"Błąd Fatalny"},
    {"warning.error", L"Błąd"},
    {"warning.warning", L"Ostrzeżenie"},
    {"warning.message", L"Wiadomość"},
    {"warning.question", L"Pytanie"},
    {"warning.attention", L"Uwaga"},
    {"warning.auto_safe", L"Autozapis - Morvi"},
    {"progress.please_wait", L"Proszę czekać ..."},
    {"progress.in_progress", L"operacja w toku"},
    {"progress.break", L"&Przerwij"},
    {"download.minutes_left", L"Pozostało %d m %d s"},
    {"download.kbytes_downloaded", L"Ściągnięto %d z %d KB"},
    {"print.zoom", L"Powiększenie"},
    {"print.page", L"Strona"},
    {"print.index", L"Spis treści"},
    {"print.index_hint", L"Spis treści|Pokazuje panel ze spisem treści"},
    {"print.first_page", L"Pierwsza strona|Wyświetlaj od pierwszej strony"},
    {"print.prev_page", L"Poprzednia strona|Wyświetlaj poprzednią stronę"},
    {"print.next_page", L"Następna strona|Wyświetlaj następną stronę"},
    {"print.last_page", L"Ostatnia strona|Wyświetlaj ostatnią stronę"},
    {"print.preview", L"Podgląd wydruku"},
    {"print.page_width", L"szerokość strony"},
    {"print.whole_page", L"cała strona"},
    {"print.page_range", L"Zakres stron"},
    {"combo.show_menu", L"Wysuń menu"},
    {"check.dont_show_again", L"Nie pokazuj więcej tego komunikatu"},
    {"check.remember_my_choice", L"Zapamiętaj mój wybór"},
    {"error.out_of_memory", L"Brak dostępnej pamięci."},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"day.mo", L"Pn"},
    {"day.tu", L"Wt"},
    {"day.we", L"Śr"},
    {"day.th", L"Cz"},
    {"day.fr", L"Pt"},
    {"day.sa", L"So"},
    {"day.su", L"N"},
    {"schedule.day_no_short", L"%d. dzień"},
    {"schedule.week_no_short", L"%d. tyd."},
    {"schedule.week_no_long", L"%d. tydzień"},
    {"schedule.month_no_short", L"%d. m-c"},
    {"schedule.month_no_long", L"%d. miesiąc"},
    {"schedule.quarter_no_short", L"%d. kw."},
    {"schedule.quarter_no_long", L"%d. kwartał"},
    {"schedule.quarter_year_short", L"%s kw. %d"},
    {"month.january", L"Styczeń"},
    {"month.february", L"Luty"},
    {"month.march", L"Marzec"},
    {"month.april", L"Kwiecień"},
    {"month.may", L"Maj"},
    {"month.june", L"Czerwiec"},
    {"month.july", L"Lipiec"},
    {"month.august", L"Sierpień"},
    {"month.september", L"Wrzesień"},
    {"month.october", L"Październik"},
    {"month.november", L"Listopad"},
    {"month.december", L"Grudzień"},
    {"number.first", L"I"},
    {"number.second", L"II"},
    {"number.third", L"III"},
    {"number.fourth", L"IV"},
    {"open.open_in_default_app", L"Otwórz w domyślnym programie"},
};

// Null means the built-in defaults answer every lookup; only SetLocalizationEvent changes it.
LocalizationEvent translator = nullptr;

const TextRow* row_of(TextId id)
{
    const int index = static_cast<int>(id);
    // Both checks are needed: id 54 is in range but has a null key, and 88 is past the table; each
    // gives null.
    if (index < 0 || index >= text_id_count || !text_table[index].key)
        return nullptr;
    return &text_table[index];
}

// The kind of argument each conversion reads, in order; false for a format that cannot be
// trusted at all (a "%n", which writes through an argument, a positional argument, a conversion
// the run time does not know, a "%" at the very end).
bool argument_kinds(const wchar_t* format, std::vector<std::wstring>& kinds)
{
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        // A "%%" prints a percent sign and reads no argument; the loop's ++p then steps past the
        // second '%'.
        if (*p == L'%')
            continue;
        while (*p && wcschr(L"-+ #0", *p))
            ++p;
        // A '*' width or precision reads an int before the value, so "%*.*f" lists int, int,
        // double.
        for (int part = 0; part < 2; ++part) { // width, then precision
            if (part == 1) {
                if (*p != L'.')
                    break;
                ++p;
            }
            if (*p == L'*') {
                kinds.push_back(L"int");
                ++p;
            } else {
                while (iswdigit(*p))
                    ++p;
                // Digits followed by '$' mark a positional argument such as "%1$d", which would
                // let a translation reorder the arguments.
                if (*p == L'$')
                    return false;
            }
        }
        std::wstring size;
        // Length prefixes collect into one string, so "%lld" gives "ll" and "%I64d" gives "I64"; a
        // lone "I" stays "I".
        while (*p && wcschr(L"hlLIjztw", *p)) {
            size += *p;
            ++p;
            // I32 and I64 carry their width.
            if (size.back() == L'I' && (wcsncmp(p, L"32", 2) == 0 || wcsncmp(p, L"64", 2) == 0)) {
                size.append(p, 2);
                p += 2;
            }
        }
        const wchar_t conversion = *p;
        // A '%' at the very end reaches here with nothing after it.
        if (!conversion)
            return false;
        if (wcschr(L"diouxX", conversion)) {
            // long is 32-bit here, so "%ld" reads what "%d" reads.
            if (size == L"ll" || size == L"I64" || size == L"j")
                kinds.push_back(L"int64");
            else if (size == L"I" || size == L"z" || size == L"t")
                kinds.push_back(L"size");
            else
                kinds.push_back(L"int");
        } else if (wcschr(L"cC", conversion)) {
            // A character argument is promoted to int when passed through "...".
            kinds.push_back(L"int");
        } else if (wcschr(L"eEfgGaA", conversion)) {
            // "l" changes nothing for a double; "L" would read a long double.
            kinds.push_back(size == L"L" ? L"long double" : L"double");
        } else if (conversion == L's' || conversion == L'S' || conversion == L'Z') {
            // Only "h", or an "S" without "l" or "w", reads a narrow string: "%hs" and "%S" are
            // narrow, "%s" and "%ls" are wide.
            const bool narrow = size == L"h" || (conversion == L'S' && size != L"l" && size != L"w");
            kinds.push_back(narrow ? L"narrow text" : L"wide text");
        } else if (conversion == L'p') {
            kinds.push_back(L"pointer");
        } else {
            // Any other conversion letter is rejected, so the whole format is refused.
            return false;
        }
    }
    return true;
}

} // namespace

void SetLocalizationEvent(LocalizationEvent callback) { translator = callback; }

const wchar_t* GetLocalizationText(TextId id)
{
    const TextRow* row = row_of(id);
    if (!row)
        return L"";
    // With a translator installed, the built-in text is never consulted for this id.
    return translator ? translator(row->key) : row->text;
}

const wchar_t* GetLocalizationText(const char* key, const wchar_t* default_text)
{
    return translator ? translator(key) : default_text;
}

const char* GetLocalizationKey(TextId id)
{
    const TextRow* row = row_of(id);
    return row ? row->key : "";
}

bool format_arguments_fit(const wchar_t* format, const wchar_t* reference)
{
    // A null translator answer fails here, so GetLocalizationFormat falls back to the default.
    if (!format || !reference)
        return false;
    std::vector<std::wstring> used, defined;
    // A translation may read a leading part of the default's arguments. With the default
    // "Pozostało %d m %d s" (int, int), "%d min" fits; "%s" fails on kind; "%d %d %d" fails on
    // count.
    if (!argument_kinds(format, used) || !argument_kinds(reference, defined) || used.size() > defined.size())
        return false;
    for (size_t i = 0; i < used.size(); ++i) {
        if (used[i] != defined[i])
            return false;
    }
    return true;
}

const wchar_t* GetLocalizationFormat(const char* key, const wchar_t* default_format)
{
    const wchar_t* text = GetLocalizationText(key, default_format);
    // The translator is asked once; its answer is kept only when it passes the argument check.
    return format_arguments_fit(text, default_format) ? text : default_format;
}

const wchar_t* GetLocalizationFormat(TextId id)
{
    const TextRow* row = row_of(id);
    // A reserved or unknown id never reaches the translator.
    if (!row)
        return L"";
    return GetLocalizationFormat(row->key, row->text);
}

std::wstring FormatLocalizationText(TextId id, ...)
{
    va_list args;
    va_start(args, id);
    // The format checked above reads at most the arguments the default declares, in the default's
    // order and kinds.
    std::wstring text = vx_vformat(GetLocalizationFormat(id), args);
    va_end(args);
    return text;
}

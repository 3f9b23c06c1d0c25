// The tokenizer: one process-wide tokenization at a time.
#include "strfunct.h"

#include <cstring>

namespace {

struct Tokenizer {
    char* text = nullptr;
    int pos = 0;               // where the next token starts, once the saved character is back
    int saved_at = -1;         // where the last token's terminator was written (-1: nowhere)
    char saved = '\0';         // the character that terminator replaced
    bool skip_saved = false;   // the replaced character was a consumed delimiter
    const char* delimiters = "";
    int max_len = 0;
    int caret = 0;
};

Tokenizer tokenizer;

bool is_delimiter(char c) { return c != '\0' && std::strchr(tokenizer.delimiters, c) != nullptr; }

// Ends the token at `at`, keeping the character that stood there for the next call.
void terminate_at(int at, bool consumed)
{
    tokenizer.saved_at = at;
    tokenizer.saved = tokenizer.text[at];
    tokenizer.skip_saved = consumed;
    tokenizer.text[at] = '\0';
}

} // namespace

void set_word_string(char* text, int max_len, const char* delimiters, int caret)
{
    tokenizer = Tokenizer{};
    tokenizer.text = text;
    tokenizer.delimiters = delimiters ? delimiters : "";
    tokenizer.max_len = max_len;
    tokenizer.caret = caret;
}

char* get_word_string(int* len, int* caret_pos)
{
    int ignored_len = 0, ignored_caret = 0;
    if (!len)
        len = &ignored_len;
    if (!caret_pos)
        caret_pos = &ignored_caret;
    *len = 0;
    *caret_pos = -1;
    Tokenizer& t = tokenizer;
    if (!t.text)
        return nullptr;
    if (t.saved_at >= 0) {
        t.text[t.saved_at] = t.saved;
        t.pos = t.saved_at + (t.skip_saved ? 1 : 0);
        t.saved_at = -1;
    }
    char* token = t.text + t.pos;
    if (!*token)
        return token;
    const int start = t.pos;
    if (is_delimiter(*token)) {
        terminate_at(start + 1, false);
        *len = 1;
    } else {
        int end = start;
        while (t.text[end] && !is_delimiter(t.text[end]))
            ++end;
        if (t.max_len > 0 && end - start > t.max_len) {
            terminate_at(start + t.max_len, false);
            *len = t.max_len;
        } else {
            terminate_at(end, t.text[end] != '\0');
            *len = end - start + 1;
        }
    }
    const int caret_offset = t.caret - start;
    *caret_pos = caret_offset < *len ? caret_offset : -1;
    return token;
}

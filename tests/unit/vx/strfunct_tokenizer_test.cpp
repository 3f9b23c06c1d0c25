// strfunct: the tokenizer.
#include "strfunct.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// One call of get_word_string, keeping the token text and both values it wrote out.
struct Token {
    std::string text;
    int len;
    int caret;
    bool operator==(const Token&) const = default;
};

// Starts the tokenizer on the text, then asks for tokens until one has length 0. The guard of 100
// stops a tokenizer that never reports the end.
std::vector<Token> tokenize(char* text, int max_len, const char* delimiters, int caret)
{
    set_word_string(text, max_len, delimiters, caret);
    std::vector<Token> tokens;
    for (int guard = 0; guard < 100; ++guard) {
        // The -7 sentinels show whether get_word_string wrote both outputs.
        int len = -7, caret_pos = -7;
        const char* token = get_word_string(&len, &caret_pos);
        tokens.push_back({token, len, caret_pos});
        if (len == 0)
            break;
    }
    return tokens;
}

} // namespace

namespace doctest {
// Lets doctest print the token vectors when a comparison fails.
template <> struct StringMaker<std::vector<Token>> {
    static String convert(const std::vector<Token>& tokens)
    {
        std::string text;
        for (const Token& t : tokens)
            text += "{\"" + t.text + "\" " + std::to_string(t.len) + " " + std::to_string(t.caret) + "} ";
        return text.c_str();
    }
};
} // namespace doctest

TEST_CASE("tokens, delimiters and the caret")
{
    struct Case {
        const char* text;
        int max_len;
        const char* delimiters;
        int caret;
        std::vector<Token> tokens;
    };
    // A token followed by its delimiter reports its length plus one; "ab;" gives 3. A second
    // delimiter in a row comes back as a one-character token. max_len cuts long tokens, and 0 cuts
    // none. The caret is its offset from the token start when that is below the length, otherwise
    // -1. For example, caret 5 in "two" (starting at 4) gives 1.
    const Case cases[] = {
        {"ab;c", 10, ";", 100, {{"ab", 3, -1}, {"c", 2, -1}, {"", 0, -1}}},
        {"a;;b", 10, ";", 100, {{"a", 2, -1}, {";", 1, -1}, {"b", 2, -1}, {"", 0, -1}}},
        {";x", 10, ";", 100, {{";", 1, -1}, {"x", 2, -1}, {"", 0, -1}}},
        {"abcdefg h", 3, " ", 100, {{"abc", 3, -1}, {"def", 3, -1}, {"g", 2, -1}, {"h", 2, -1}, {"", 0, -1}}},
        {"one two", 10, " ", 5, {{"one", 4, -1}, {"two", 4, 1}, {"", 0, -1}}},
        {"one two", 10, " ", 0, {{"one", 4, 0}, {"two", 4, -4}, {"", 0, -1}}},
        {"one two", 10, " ", -1, {{"one", 4, -1}, {"two", 4, -5}, {"", 0, -1}}}, // before every token
        {"x+y*z", 0, "+*", 4, {{"x", 2, -1}, {"y", 2, -1}, {"z", 2, 0}, {"", 0, -1}}},
        {"", 5, ";", 0, {{"", 0, -1}}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.text));
        std::string buffer = c.text;
        CHECK(tokenize(buffer.data(), c.max_len, c.delimiters, c.caret) == c.tokens);
        CHECK(buffer == c.text); // every terminator it wrote has been put back
    }
}

// After the last token, each further call returns an empty token with length 0 and caret -1.
TEST_CASE("the end keeps answering the end")
{
    char text[] = "a";
    set_word_string(text, 5, ",", 0);
    int len = 0, caret = 0;
    CHECK(std::string(get_word_string(&len, &caret)) == "a");
    CHECK(std::string(get_word_string(&len, &caret)).empty());
    CHECK(len == 0);
    CHECK(caret == -1);
    CHECK(std::string(get_word_string(&len, &caret)).empty());
    CHECK(len == 0);
}

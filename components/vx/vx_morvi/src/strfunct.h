// String helpers over NUL-terminated text: 8-bit Windows-1250 text (char*) and, for a few
// operations, UTF-16 text (wchar_t*). "Space" is the space class of w1250_ctype (0x09-0x0D, the
// blank, the no-break space 0xA0 and the middle dot 0xB7) unless the blank 0x20 alone is named.
// Blocks that these functions return come from malloc and are released with free (line arrays
// with free_cut_string). A breach of a caller's side of the contract (a null text, a position
// outside the text) is reported through vx_assertfail; the function then leaves the text alone.
#pragma once

#include "vcl/System.h"

namespace vcl {
class TStringList;
}

#include <cstddef>
#include <cstdint>

// ---- Editing in place ------------------------------------------------------------------------

// Removes the character at `pos` (0 <= pos < length). Returns `string`.
char* delete_char(char* string, int pos);
// Inserts `ch` before position `pos`, moving the rest one place right; `pos` may be the length
// (an append). The buffer must have room for one more character. Returns `string`.
char* insert_char(char* string, unsigned ch, int pos);
wchar_t* insert_char(wchar_t* string, unsigned ch, int pos);
// Removes the first `ch`; returns where it stood (now the character after it), or null.
char* del_chr(char* s, char ch);
// Removes every `a` and every `b`; null gives null.
char* remove_chars(char* s, char a, char b);
// Replaces every `from` by `to`.
char* replace_chars(char* s, char from, char to);
char* str_chr_from_to(char* s, char from, char to);
// Every line feed becomes a blank, every carriage return is removed; null gives null.
char* change_end_line_to_space(char* s);
// Removes every space.
char* remove_all_spaces(char* string);
// Every run of spaces shrinks to its last character.
char* remove_duplicate_spaces(char* string);
// Pads with blanks to `size` - 1 characters and terminates there (cutting a longer text); returns
// `size` - 1 (0, touching nothing, for `size` <= 0).
int insert_spaces_at_end(char* s, int size);
// A text shorter than `width` gets (width - length + 1) / 2 blanks before and the rest after.
char* center_string(char* s, int width);
// Makes the text empty.
void str_set_empty(char* str);
void str_set_empty(wchar_t* str);

// ---- Trimming --------------------------------------------------------------------------------

// Removes trailing blanks and no-break spaces (0x20, 0xA0 / U+0020, U+00A0).
char* trim_right(char* s);
wchar_t* wtrim_right(wchar_t* s);
// As trim_right, then removes leading blanks 0x20 only (a leading no-break space stays); null
// gives null.
char* trim(char* s);
wchar_t* wtrim(wchar_t* s);
// Copies at most `n` characters of `src` (`dst` holds `n` + 1), terminates and trims as trim; a
// null `src` gives an empty `dst`; a null `dst` gives null.
char* strcpy_and_norm(char* dst, const char* src, size_t n);

// ---- Words and blanks ------------------------------------------------------------------------

// First character that is not the blank 0x20; null when only blanks remain.
char* skip_space(char* s);
// Number of characters other than the blank 0x20.
int len_without_spaces(const char* s);
// The first space, or the terminator.
char* skip_till_space(char* string);
// Past the leading spaces.
const char* skip_spaces(const char* string);
// From `pos` (0 <= pos <= length) back to the nearest space at or before it; 0 when there is none.
int backskip_till_space(char* string, int pos);
// From `pos` back over spaces; at worst 0.
int backskip_spaces(char* string, int pos);
// From `pos` (0 <= pos <= length): past the rest of the word and the spaces after it; the index of
// the next word's first character or of the terminator.
int find_next_word(char* string, int pos);
// From `pos` (0 <= pos <= length): back over the spaces just before it, then to the first
// character of the word found there (0 at the start).
int find_prev_word(char* string, int pos);
// Removes the characters from `pos` up to find_next_word's index; returns `pos`.
int del_next_word(char* string, int pos);
// Removes the characters from find_prev_word's index up to `pos`; returns that index.
int del_prev_word(char* string, int pos);

// ---- Copies and concatenations ---------------------------------------------------------------

// With `size` > 0 copies at most `size` - 1 characters (filling the rest of them with terminators)
// and always terminates at `size` - 1; a null `src` empties `dst`; `size` <= 0 does nothing.
char* str_n_cpy(char* dst, const char* src, int size);
wchar_t* wcs_n_cpy(wchar_t* dst, const wchar_t* src, int size);
// Appends at most `size` - strlen(dst) - 1 characters; nothing when `dst` already fills `size`.
char* str_n_cat(char* dst, const char* src, int size);
// Writes the null-terminated list of texts one after another, never more than `size` - 1
// characters in all; a text that does not fit is cut and ends the list; always terminated.
char* str_n_cpycat(char* buf, int size, ...);
wchar_t* wcs_n_cpycat(wchar_t* buf, int size, ...);
// dst = a followed by b (a null text counts as empty).
char* strcpycat(char* dst, const char* a, const char* b);
wchar_t* wcscpycat(wchar_t* dst, const wchar_t* a, const wchar_t* b);
// A new block holding `first` followed by the null-terminated list; null when no memory.
char* strdup_n_cpycat(const char* first, ...);
// Grows the heap text `s` (null starts from an empty text) by the null-terminated list; returns
// the possibly moved block (null when no memory, `s` then still valid).
char* strdup_n_cat(char* s, ...);
// Copies at most `n` characters and pads with blanks to exactly `n`, terminated.
char* str_copy_expand(char* dst, const char* src, int n);
// Heap copies; null for null or when no memory.
char* str_dup(const char* s);
wchar_t* wcs_dup(const wchar_t* s);
void* memdup(const void* p, unsigned n);
// Tries blocks of `max`, `max`/2, `max`/4 ... until one is obtained or the size has come down to
// `min` or below; `got` receives the last size tried. The block may be null.
void* malloc_max(size_t max, size_t min, size_t* got);
// Two upper-case hexadecimal digits per byte, terminated.
char* str_to_hex(char* dst, const char* bytes, int n);
// Pairs of upper-case hexadecimal digits to bytes; stops at the terminator (in either digit of a
// pair) or at any other character. Writes no terminator; returns the number of bytes written.
int hex_to_str(char* dst, const char* hex);

// ---- Case and prefixes -----------------------------------------------------------------------

// Upper case in the Mazovia code page (polish_to_upper_seq) of the low byte.
int to_upper_pl(int ch);
// Copies at most `n` characters through polish_to_upper_seq, stopping after the terminator.
char* str_pl_to_upper(char* dst, const char* src, int n);
// True when `text` begins with `prefix` (an empty prefix always does).
bool str_start_with(const char* text, const char* prefix);
bool stri_start_with(const char* text, const char* prefix);

// ---- Comparisons -----------------------------------------------------------------------------

// Both null 0, only the left null -1, only the right null 1; otherwise the run time's ordinal
// (str_cmp) or case-insensitive (str_icmp) comparison.
int str_cmp(const char* a, const char* b);
int wcs_cmp(const wchar_t* a, const wchar_t* b);
int str_icmp(const char* a, const char* b);
int wcs_icmp(const wchar_t* a, const wchar_t* b);
// Ordinal comparison of the texts that `a` and `b` point to (arrays of text pointers).
int str_ptr_cmp(const void* a, const void* b);
// Polish, case-insensitive order in which numbers compare by value ("plik2" before "plik10",
// "1,5" equal to "1.5").
int strcmp_pl_i_dig(const char* a, const char* b);
// True for a null or empty text.
bool str_is_empty(const char* s);
bool str_is_empty(const wchar_t* s);

// ---- Line wrapping ---------------------------------------------------------------------------

// Flags of the greedy wrap: 1 a line feed becomes a blank, 2 a break becomes a line feed, 4 a
// line feed is a forced break.
enum : int { WRAP_LF_TO_SPACE = 1, WRAP_BREAK_TO_LF = 2, WRAP_LF_BREAKS = 4 };

// Number of lines of at most `width` characters the text wraps into (0 for an empty text and
// when a word is longer than `width`); writes into the text only with flags 1 or 2.
int how_many_lines(char* text, int width, int flags);
// cut_string_ext with flags 3.
char** cut_string(const char* text, int width, int* count);
// The text wrapped as how_many_lines does into a line array; a word longer than `width` is cut.
// Null (count 0) for a null or empty text.
char** cut_string_ext(const char* text, int width, int* count, int flags);
// Wraps at blanks and after the characters of `breaks` into lines of at most `maxlen` characters
// (a word with no break is cut); line feeds in the text end lines. `extra` spare bytes (units)
// follow the copy. Null (count 0) for a null or empty text or `maxlen` <= 1.
char** cut_chr_string(const char* text, int maxlen, int* count, const char* breaks, int extra);
wchar_t** cut_chr_string(const wchar_t* text, int maxlen, int* count, const wchar_t* breaks, int extra);
// Frees a line array: its text through the first pointer, then the array. Null is accepted.
void free_cut_string(char** lines);
void free_cut_string(wchar_t** lines);
// Replaces every line feed of `text` by a terminator; `count` = lines, `longest` = the longest
// line's length; returns the array of line starts (null when no memory).
char** line_no_length(int* count, int* longest, char* text);
wchar_t** line_no_length(int* count, int* longest, wchar_t* text);

// ---- Tokenizer (one process-wide tokenization at a time) -------------------------------------

// Starts tokenizing `text` (which is written into while tokens are handed out and restored as it
// goes): tokens of at most `max_len` characters (no limit for `max_len` <= 0), `delimiters`, and
// a caret offset into the text.
void set_word_string(char* text, int max_len, const char* delimiters, int caret);
// The next token. A delimiter is a token of its own; one that ends a token is consumed. `len`
// counts the consumed delimiter (the terminator for the last token); at the end the terminator
// comes back with `len` 0. `caret_pos` is the caret's offset in the token when below `len`
// (negative when the caret lies before it), else -1.
char* get_word_string(int* len, int* caret_pos);

// ---- FNV-1 hashes ----------------------------------------------------------------------------
// Each step is h = (h * 16777619) xor c with wrap-around. The 64-bit members keep the 32-bit offset
// basis and prime: stored hashes were made that way, so they must not change to the 64-bit FNV
// constants. A null text contributes nothing: the seed (or the value given) comes back.

// The 32-bit FNV-1 offset basis: the hash of every empty, null or all-blank text.
extern const unsigned empty_hash;

// Only the bytes 0x21-0x7F count (bytes are signed here, so blanks, control bytes and every byte
// from 0x80 up are skipped). The wide forms skip units up to U+0020 and the middle dot U+00B7.
unsigned calc_hash(const char* s);
unsigned calc_hash(const wchar_t* s);
unsigned calc_hash__(unsigned seed, const char* s);
unsigned calc_hash__(unsigned seed, const wchar_t* s);
unsigned calc_hash_hash(const char* a, const char* b);
// As calc_hash, with case folded (Windows-1250 lower-case table, or the wide lower case).
unsigned calc_ihash(const char* s);
unsigned calc_ihash(const wchar_t* s);
unsigned calc_ihash__(unsigned seed, const char* s);
unsigned calc_ihash__(unsigned seed, const wchar_t* s);

// Every character counts: bytes sign-extended to 32 bits, wide units as they are.
unsigned calc_add_hash(unsigned seed, const char* s);
unsigned calc_add_hash(unsigned seed, const wchar_t* s);
unsigned calc_add_hash(unsigned seed, unsigned value);
// Every character through the lower case (bytes 0-255, no sign extension).
unsigned calc_add_ihash(unsigned seed, const char* s);
unsigned calc_add_ihash(unsigned seed, const wchar_t* s);

// 64-bit, seed 0x811c9dc5, every character (bytes sign-extended to 64 bits).
uint64_t calc_hash64(const char* s);
uint64_t calc_hash64(const wchar_t* s);
uint64_t calc_hash64_lower(const char* s);
uint64_t calc_hash64_lower(const wchar_t* s);
uint64_t calc_hash_hash64(const char* a, const char* b);
uint64_t calc_hash_hash64(const wchar_t* a, const wchar_t* b);
uint64_t calc_add_hash64(uint64_t seed, const char* s);
uint64_t calc_add_hash64(uint64_t seed, const wchar_t* s);
// One step with the bit pattern of `x`; both zeros first become 4.384203838394297e120, so that
// +0.0 and -0.0 hash alike.
uint64_t calc_add_hash64(uint64_t seed, double x);
// One step with 0x4D26D3A99A4DA800 for true, 0x762F4E5DEC5E9C00 for false.
uint64_t calc_add_hash64(uint64_t seed, bool b);

// ---- Roman numerals --------------------------------------------------------------------------

// The value of an upper-case roman numeral whose letters never increase in value but for the
// subtractive pairs (CM, CD, XC, XL, IX, IV); 0 for an empty text, -1 for anything else.
int roman2arabic(const char* s);

// ---- Helpers on the run time's string class --------------------------------------------------

// Within the 1-based positions `start` to `end` (-1: the length), where blanks U+0020 stand
// together only the first stays.
void remove_multiple_spaces(vcl::UnicodeString& s, int start, int end);
// The parts of a search text: split at every blank, a part in double quotes kept whole (without
// its quotes). A new list that the caller frees.
vcl::TStringList* cut_search_mask(vcl::UnicodeString const& text);

/*
 * Converts bytes to base64 text and back, each result in a new VxBuff. The encoder packs up to
 * three bytes into a 24-bit value and emits four alphabet characters, padding a short final group
 * with '='; the decoder gathers six bits per character through sextet and flushes three bytes per
 * four characters.
 */
#include "vx_base64.h"

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Index of c in alphabet, or -1; '=' and every other character give -1, which ends decoding.
int sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

VxBuff* base64_encode(const unsigned char* data, unsigned n)
{
    auto* out = new VxBuff();
    if (!data || n == 0)
        return out;
    // Reserves the exact encoded size: 5 bytes give 8 characters.
    out->set_buff_len(int((n + 2) / 3 * 4));
    for (unsigned i = 0; i < n; i += 3) {
        const unsigned left = n - i;
        const unsigned v = unsigned(data[i]) << 16 | (left > 1 ? unsigned(data[i + 1]) << 8 : 0) | (left > 2 ? data[i + 2] : 0);
        char group[4] = {alphabet[v >> 18 & 63], alphabet[v >> 12 & 63], left > 1 ? alphabet[v >> 6 & 63] : '=',
                         left > 2 ? alphabet[v & 63] : '='};
        out->add(group, 4);
    }
    return out;
}

VxBuff* base64_decode(const unsigned char* text, unsigned n)
{
    auto* out = new VxBuff();
    if (!text)
        return out;
    unsigned v = 0;
    int have = 0;
    for (unsigned i = 0; i < n; ++i) {
        const int s = sextet(text[i]);
        if (s < 0)
            break;
        v = v << 6 | unsigned(s);
        if (++have == 4) {
            const char bytes[3] = {char(v >> 16), char(v >> 8), char(v)};
            out->add(bytes, 3);
            v = 0;
            have = 0;
        }
    }
    // Two characters carry 12 bits, one byte plus 4 surplus bits; three carry 18, two bytes plus 2
    // surplus bits.
    if (have == 2) {
        out->add_char(char(v >> 4));
    } else if (have == 3) {
        const char bytes[2] = {char(v >> 10), char(v >> 2)};
        out->add(bytes, 2);
    }
    return out;
}

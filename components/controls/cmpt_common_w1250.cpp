// The Windows-1250 to UTF-8 copy of the 32-bit build's drawing unit.
#include "cmpt_common.h"

namespace {

// One table entry: a Windows-1250 byte and the two UTF-8 bytes written for it.
struct PolishLetter {
    unsigned char w1250;
    unsigned char utf8[2];
};

constexpr PolishLetter polishLetters[] = {
    {0xA5, {0xC4, 0x84}}, {0xC6, {0xC4, 0x86}}, {0xCA, {0xC4, 0x98}}, {0xA3, {0xC5, 0x81}},
    {0xD1, {0xC5, 0x83}}, {0xD3, {0xC3, 0x93}}, {0x8C, {0xC5, 0x9A}}, {0x8F, {0xC5, 0xB9}},
    {0xAF, {0xC5, 0xBB}}, {0xB9, {0xC4, 0x85}}, {0xE6, {0xC4, 0x87}}, {0xEA, {0xC4, 0x99}},
    {0xB3, {0xC5, 0x82}}, {0xF1, {0xC5, 0x84}}, {0xF3, {0xC3, 0xB3}}, {0x9C, {0xC5, 0x9B}},
    {0x9F, {0xC5, 0xBA}}, {0xBF, {0xC5, 0xBC}},
};

// Linear search over the 18 entries. It answers null for any byte not in the table, including 0,
// so the terminator falls through to the plain copy below.
const PolishLetter* findPolishLetter(unsigned char byte)
{
    for (const PolishLetter& letter : polishLetters)
        if (letter.w1250 == byte)
            return &letter;
    return nullptr;
}

} // namespace

char* w1250_utf8_str(const char* source, char* target)
{
    if (!source)
        return target;
    for (;;) {
        const unsigned char byte = static_cast<unsigned char>(*source++);
        if (const PolishLetter* letter = findPolishLetter(byte)) {
            *target++ = char(letter->utf8[0]);
            *target++ = char(letter->utf8[1]);
            // A converted byte is never the terminator, so the loop goes on without the end checks
            // below.
            continue;
        }
        *target++ = char(byte);
        // The zero is written before this return, so the answered position is one past it.
        if (byte == 0)
            return target;
        if (byte == 0xC2 || byte == 0xCE) {
            // Taken for an already encoded pair: its second byte goes along unchanged.
            const char next = *source++;
            *target++ = next;
            if (next == 0)
                return target;
        }
    }
}

// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks.
#pragma once

#include "vx_buff.h"

// A new buffer (the caller's) holding the base64 text of the n bytes, without a terminator; an
// empty input gives an empty buffer.
VxBuff* base64_encode(const unsigned char* data, unsigned n);
// A new buffer (the caller's) holding the bytes decoded from at most n characters. Decoding stops
// at the first "=" and at the first character outside the alphabet; a final group of 2 or 3
// characters gives 1 or 2 bytes, a single leftover character none.
VxBuff* base64_decode(const unsigned char* text, unsigned n);

// The painter of marked-up texts. Tags (names compared case-insensitively as prefixes, so <BR>,
// <br/> and <bold> are tags too):
//   <b> <strong> bold, <i> <em> italic, <u> underline, <sub> <sup> sub- and superscript,
//   <br> line break, <p> paragraph (one and a half lines), <font color=#RRGGBB> text colour,
//   <hl> <sl> <mk> white text highlighted green, pink and blue;
// each with its closing </name> where one makes sense. An unknown opening tag is drawn as text;
// an unknown closing tag vanishes. Words are laid out one by one with DrawTextW in the fonts made
// from the DC's current one; white space between words (any amount) is one space.
#pragma once

#include <windows.h>

// Draws `text` (`length` characters, or up to its terminating zero when negative) into rect,
// always from the left and top: DT_CENTER, DT_RIGHT, DT_VCENTER and DT_TABSTOP are dropped and
// DT_NOPREFIX added. DT_WORDBREAK wraps at white space; DT_SINGLELINE turns <br> and <p> off.
// A null rect lays out from the DC's current position to the device's right edge. Everything
// changed in the DC is put back before the call returns.
// Answers 0 for a null DC or text. Drawing: the offset of the last line from the top. DT_CALCRECT
// with a rect: rect.right and rect.bottom are set to the widest line and the last line's bottom,
// and the answer is the rect's height plus 2; without a rect: the offset of the last line.
// A negative rect.top is taken as a mapping mode whose y axis points up: lines go towards lower y.
int DrawHTML(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format);

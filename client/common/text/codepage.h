#pragma once
// Code pages: multi-byte text (above all UTF-8, the "ANSI code page" here; other code
// pages such as 936 through iconv) to wide text and back, without splitting a character
// cut off at the end of a piece of a stream. Results are owned strings: nothing is shared
// between calls or threads.
//
// Wide text is std::wstring; counts and positions are in its units (one per character).
#include <string>

#include "platform/base/types.h"

#ifndef CP_ACP
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#endif

class CCodePageConverter {
 public:
  static CCodePageConverter& GetInstance();

  // `length` bytes of `text` (-1: up to its terminator, which the count then includes).
  // With a length, an unfinished character at the end is held back: *tail is its number
  // of bytes, to be passed again at the front of the next piece (a piece that holds only
  // the start of one character gives nothing and holds it all). Invalid bytes become
  // U+FFFD. A null text or a length of 0 gives an empty text and writes neither count.
  std::wstring ToWideN(const char* text, UINT codePage, int length, int* count = nullptr, int* tail = nullptr) const;
  // The terminated `text`, with the byte positions *start and *end turned into positions
  // in the result (both 0 when either would fall at or past its end; unchanged when they
  // lie outside the text).
  std::wstring ToWide(const char* text, UINT codePage, int* start, int* end) const;
  // `length` units of `text` (-1: up to its terminator, which *count then includes).
  // Characters the code page lacks become "?".
  std::string ToMultiByte(const wchar_t* text, UINT codePage, int length, int* count = nullptr) const;
  // As ToWide the other way: character positions into byte positions, converted only when
  // both lie before the end of the text.
  std::string ToMultiBytePos(const wchar_t* text, UINT codePage, int* start, int* end) const;
  // ToWideN in `from`, then ToMultiByte of that into `to`.
  std::string Convert(UINT from, UINT to, const char* text, int length, int* count = nullptr,
                      int* tail = nullptr) const;
};

// Strict conversions of whole strings: an empty result when the text holds anything that
// is not valid in the code page (or the code page is unknown).
std::wstring MultiByteToWString(const std::string& text, UINT codePage);
std::string WStringToMultiByte(const std::wstring& text, UINT codePage);
inline std::string WideToMultiByte(const std::wstring& text, UINT codePage) {
  return WStringToMultiByte(text, codePage);
}

// UTF-8 byte tests.
inline bool IsAsciiByte(BYTE b) { return b < 0x80; }
inline bool IsUtf8LeadByte(BYTE b) { return b >= 0xC2 && b <= 0xF4; }
inline bool IsUtf8TrailByte(BYTE b) { return b >= 0x80 && b <= 0xBF; }
// Continuation bytes a lead byte announces: 1 for 0xC0-0xDF, 2 for 0xE0-0xEF, 3 from 0xF0.
int GetUtf8TrailCount(BYTE b);
// Whether the `n` bytes begin with one complete, well-led character.
bool IsCompleteUtf8Char(const BYTE* bytes, int n);
// Where the character that holds the byte at `last` begins (at most five steps back,
// never onto index 0).
int FindLastUtf8CharStart(const BYTE* bytes, int last);

// Text clean-up and small text utilities: accelerator marks, runs of spaces
// and line ends, quotes, safe file names, cutting, wrapping, replacing and
// measuring.
//
// Texts are UTF-16 with 1-based positions.  Every routine returns a new
// string unless it says "in place".  A routine that cuts or reverses text
// never splits a surrogate pair: a pair counts as one character wherever a
// count of characters decides a cut (so a cut may come one unit short).
// The per-character loops call MyYieldProcess (every 4096 characters), which
// keeps the user interface alive on long texts.
#pragma once

#include <string_view>

#include "platform/canvas.h"
#include "platform/types.h"

namespace cv {

// ---------------------------------------------------------------------------
// Removing characters

// "&" dropped unless doubled ("&&" keeps one "&").
string StrippedOfSingleAmpersands(std::u16string_view s);
// Runs of two or more U+0020 become one; other white space stays.
string StrippedDoubleSpaces(std::u16string_view s);
string StrippedOfChar(std::u16string_view s, WideChar c);
string StrippedOfChars(std::u16string_view s, std::u16string_view chars);
string StrippedOfCommas(std::u16string_view s);
// A space is dropped when the next character above U+0020 that is not white
// space is punctuation ('word , next' gives 'word, next').
string StrippedSpacesBeforePunctuation(std::u16string_view s);
// A CR starts a run of line ends (it and every CR and LF after it); the run
// keeps its CR and at most the last 2 * max_line_ends - 1 characters after
// it, so CR LF line ends keep at most max_line_ends of them.  The one-argument
// form is max_line_ends = 1.  max_line_ends below 1 counts as 1.
string StrippedMultipleLineEnds(std::u16string_view s, Integer max_line_ends = 1);
// Within the first count units (up to a NUL), each run of units at or below
// U+0020 becomes one space.  Empty for count <= 0.
string StripWhiteSpaceAndCRLFW(std::u16string_view s, Integer count);
// Without leading and trailing Unicode white space.
string WideTrimSpaceOnly(std::u16string_view s);
string RemovedInitialChar(std::u16string_view s, WideChar c);
// Trimmed, without any double quote.
string DoubleQuotesRemoved(std::u16string_view s);

// ---------------------------------------------------------------------------
// Adding and reshaping

string DoubleQuotesAdded(std::u16string_view s);
// s, a space and U+2713; unchanged when s already holds U+2713.
string StringWithACheckMarkAtEnd(std::u16string_view s);
// Each character followed by one space ('abc' gives 'a b c ').
string InterspersedWithSpaces(std::u16string_view s);
// The characters in reverse order (a surrogate pair stays in its order).
string BackwardsStr(std::u16string_view s);
// s when it has at most n units; else its first n units (n - 1 when the n-th
// would split a pair), then U+2026 when asked.  Empty for n <= 0 (with the
// ellipsis when asked and s is not empty).
string FirstXCharactersOfString(std::u16string_view s, Integer n, bool add_ellipsis);
// From the start, the first separator at least n units after the line start
// ends a line: prefix + the line up to and including the separator + CR LF.
// The rest: prefix + the rest, without CR LF.  An empty text gives the prefix.
string StringInNCharacterChunks(std::u16string_view s, std::u16string_view line_prefix, WideChar separator,
                                Integer n);

// ---------------------------------------------------------------------------
// Replacing

// In place; the number of replacements.
Integer Replace1With2In(WideChar find, WideChar replacement, string& s);
Integer Replace1With2In(AnsiChar find, AnsiChar replacement, AnsiString& s);
Integer Replace2With4In(WideChar find1, WideChar find2, WideChar replacement1, WideChar replacement2, string& s);

// A text and a count (also the chunks of the text studies).
struct TStringAndIntegerRec {
  string s;
  Integer i = 0;
};
// s with each character of find replaced, and the number of replacements.
TStringAndIntegerRec ReplaceAnyOfTheseWithChar(std::u16string_view s, std::u16string_view find,
                                                   WideChar replacement);
// In place on a NUL-terminated buffer: the i-th character of find becomes the
// i-th of replacements, for i up to the shorter of the two.  A null or empty
// buffer is left alone.
void ReplaceEachOfTheseWithEachOfChar(WideChar* buf, std::u16string_view find, std::u16string_view replacements);

enum TAnsiReplaceFlag : Byte { arf_replace_all = 1, arf_ignore_case = 2 };
// The first occurrence of pattern (every one with arf_replace_all) replaced.
// With arf_ignore_case the text and the pattern are upper-cased by one rule,
// that of the ANSI code page, before they are compared.  An empty text or
// pattern leaves the text unchanged.
AnsiString AnsiStringReplace(std::string_view s, std::string_view pattern, std::string_view replacement,
                             Byte flags);

// ---------------------------------------------------------------------------
// File names

// Up to U+00FF: '"', '\'', '*', '.', '/', ':', '<', '>', '?', '\\', '|'
// replaced ('<' by '(', '>' by ')', the rest by '_').
string AcceptableFilename(std::u16string_view s);
// In place: the extension (with or without its dot) appended when the name
// has none.
void EnsureFileHasExtension(string& file_name, std::u16string_view extension);
// The insertion just before the extension's dot, or appended.
string FilenameWithInsertion(std::u16string_view file_name, std::u16string_view insertion, bool before_extension);

// ---------------------------------------------------------------------------
// Searching (positions 1-based)

// The nearest position after (backwards: before) pos holding a character
// above U+0020 that is not white space; -1 when none.
Integer NextOrLastNonSpaceCharPos(Integer pos, std::u16string_view s, bool backwards);
WideChar NextOrLastNonSpaceChar(Integer pos, std::u16string_view s, bool backwards);
bool NextValidCharIsPunctuation(Integer pos, std::u16string_view s);
// The nearest position at or before pos holding CR or LF; -1 when none or
// pos < 1.
Integer BeginningOfSameLine(std::u16string_view s, Integer pos);
Integer NearerOfTwo(Integer a, Integer b);
Integer PosExNearer(std::u16string_view s, std::u16string_view first, std::u16string_view second, Integer start);
const char* StrPosNearerA(const char* s, const char* first, const char* second);
const WideChar* StrPosNearerW(const WideChar* s, const WideChar* first, const WideChar* second);
// The first c outside "..." and '...' stretches (a quote preceded by a
// backslash does not close one); a quote itself is never found.
const char* FirstCharInBufferNotInQuotes(const char* buf, char c);

// ---------------------------------------------------------------------------
// Measuring

// The extent in the canvas's font; 0 by 0 when it cannot be measured.
TSize TextSizeOfString(TCanvas* canvas, std::u16string_view s);
Integer TextWidthOfWideString(TCanvas* canvas, std::u16string_view s);
Integer CheckSumOfABufferful(const void* buf, Integer length);

}  // namespace cv

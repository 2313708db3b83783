/*
 * Works out how much text a concordance line shows around a hit. ContextOptionsFromArgs turns the
 * options into a TContextOptions, and a TContextCutter built from them answers Bounds for each
 * hit. MostUnits and MostWords tell the reader how much text after a hit a piece must still hold.
 * Bounds first measures a width in UTF-16 units or in words, then, with within_sentence, pulls
 * either side back to the nearest sentence boundary.
 */
#include "tools/conc_context.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "text/words_and_markup.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Surrogate units count as letters because u_isalnum sees one unit at a time, so a supplementary
// letter stays inside its word.
bool IsAlnum(char16_t c) { return (c >= 0xD800 && c <= 0xDFFF) || u_isalnum(c); }

bool IsBlankUnit(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || u_isUWhiteSpace(c); }

// Closing quotes and brackets, which stay with the sentence they close.
bool IsCloser(char16_t c) {
  if (c == u'"' || c == u'\'') return true;
  const auto t = u_charType(c);
  return t == U_END_PUNCTUATION || t == U_FINAL_PUNCTUATION;
}

bool IsTerminatorAt(std::u16string_view text, std::size_t p) {
  // A terminator followed by a letter or digit, as in 3.14, ends no sentence; one at the very end
  // of the text does.
  return IsPotentialSentenceTerminator(text[p]) && (p + 1 >= text.size() || !IsAlnum(text[p + 1]));
}

// A line end after an empty line (looking back) or before one (looking on).
// Only so many blanks are looked through, so that a text of blanks and line
// ends costs no more than another.
constexpr std::size_t kBlankLook = 256;

// Looks back over spaces, tabs and CRs for an earlier line end: for a, line end, space, line end
// with p = 3, it passes the space and finds the line end at 1.
bool EmptyLineBefore(std::u16string_view text, std::size_t p) {
  if (text[p] != u'\n') return false;
  const std::size_t stop = p > kBlankLook ? p - kBlankLook : 0;
  while (p > stop) {
    const char16_t c = text[--p];
    if (c == u'\n') return true;
    if (c != u' ' && c != u'\t' && c != u'\r') return false;
  }
  return false;
}

bool EmptyLineAfter(std::u16string_view text, std::size_t p) {
  if (text[p] != u'\n') return false;
  const std::size_t stop = std::min(text.size(), p + kBlankLook);
  while (++p < stop) {
    const char16_t c = text[p];
    if (c == u'\n') return true;
    if (c != u' ' && c != u'\t' && c != u'\r') return false;
  }
  return false;
}

}  // namespace

std::string ContextUnitName(TContextUnit unit) { return unit == TContextUnit::kWords ? "words" : "characters"; }

TContextOptions ContextOptionsFromArgs(const TArgs& args) {
  TContextOptions o;
  // Only a --context-unit naming another unit clashes with --words; one naming words agrees with
  // it.
  if (args.Has("--words") && args.Has("--context-unit") && args.Value("--context-unit") != "words")
    throw UsageError("--words and --context-unit " + ShownName(args.Value("--context-unit")) + " disagree");
  if (args.Has("--words")) o.unit = TContextUnit::kWords;
  if (args.Has("--context-unit")) {
    const std::string v = args.Value("--context-unit");
    if (v == "words" || v == "word")
      o.unit = TContextUnit::kWords;
    else if (v == "characters" || v == "chars" || v == "character")
      o.unit = TContextUnit::kCharacters;
    else
      throw UsageError("--context-unit takes characters or words, not \"" + ShownName(v) + "\"");
  }
  // Word widths default to 5 and cap at 100, character widths default to 40 and cap at 1000.
  // --left and --right default to the shared width and, unlike it, may be 0, so --words --left 3
  // gives left 3 and right 5.
  const bool words = o.unit == TContextUnit::kWords;
  const long long most = words ? 100 : 1000;
  const long long both = args.Number("--width", words ? 5 : 40, 1, most);
  o.left = static_cast<std::size_t>(args.Number("--left", both, 0, most));
  o.right = static_cast<std::size_t>(args.Number("--right", both, 0, most));
  if (args.Has("--within")) {
    const std::string v = args.Value("--within");
    if (v != "sentence" && v != "sentences")
      throw UsageError("--within takes sentence, not \"" + ShownName(v) + "\"");
    o.within_sentence = true;
  }
  return o;
}

TContextCutter::TContextCutter(TContextOptions options) : o_(std::move(options)) {}

// Words become units at kUnitsPerWord each, so left 3 and right 5 words give 500.
std::size_t TContextCutter::MostUnits() const {
  const std::size_t n = std::max(o_.left, o_.right);
  return o_.unit == TContextUnit::kWords ? n * kUnitsPerWord : n;
}

std::size_t TContextCutter::MostWords() const { return o_.unit == TContextUnit::kWords ? o_.right : 0; }

// A middle character joins a word only between two letters or digits, so the apostrophe of don't
// is inside the word but a trailing one is not.
bool TContextCutter::InWord(std::u16string_view text, std::size_t i) const {
  const char16_t c = text[i];
  if (IsAlnum(c)) return true;
  if (o_.middles.find(c) == string::npos) return false;
  return i > 0 && i + 1 < text.size() && IsAlnum(text[i - 1]) && IsAlnum(text[i + 1]);
}

void TContextCutter::Bounds(std::u16string_view text, std::size_t a, std::size_t e, std::size_t* left_start,
                            std::size_t* right_end) const {
  a = std::min(a, text.size());
  e = std::min(std::max(a, e), text.size());
  std::size_t ls, re;
  if (o_.unit == TContextUnit::kCharacters) {
    ls = a > o_.left ? a - o_.left : 0;
    re = e + std::min(o_.right, text.size() - e);
  } else {
    // Each round steps back over the gap before a word and then over the word: for left 2 and the
    // node sat in "the cat sat" (a = 8) it reaches 4, then 0. The walk also stops after
    // left*kUnitsPerWord units.
    const std::size_t back = o_.left * kUnitsPerWord;
    const std::size_t left_limit = a > back ? a - back : 0;
    ls = a;
    for (std::size_t n = 0; n < o_.left && ls > left_limit; ++n) {
      while (ls > left_limit && !InWord(text, ls - 1)) --ls;
      while (ls > left_limit && InWord(text, ls - 1)) --ls;
    }
    const std::size_t right_limit = e + std::min(o_.right * kUnitsPerWord, text.size() - e);
    re = e;
    for (std::size_t n = 0; n < o_.right && re < right_limit; ++n) {
      while (re < right_limit && !InWord(text, re)) ++re;
      while (re < right_limit && InWord(text, re)) ++re;
    }
  }
  // A context never ends inside a surrogate pair.
  if (ls > 0 && ls < a && U16_IS_TRAIL(text[ls]) && U16_IS_LEAD(text[ls - 1])) ++ls;
  if (re > e && re < text.size() && U16_IS_TRAIL(text[re]) && U16_IS_LEAD(text[re - 1])) --re;
  if (o_.within_sentence) {
    for (std::size_t p = a; p > ls; --p) {
      const std::size_t q = p - 1;
      // The nearest boundary before the node wins; the start then skips the terminators, closers
      // and blanks after it, never past a, so End." Next with the node at N starts at N.
      if (text[q] == u'\u2029' || EmptyLineBefore(text, q) || IsTerminatorAt(text, q)) {
        std::size_t s = p;
        while (s < a && (IsPotentialSentenceTerminator(text[s]) || IsCloser(text[s]))) ++s;
        while (s < a && IsBlankUnit(text[s])) ++s;
        ls = s;
        break;
      }
    }
    // The right side stops before U+2029 or an empty line, or just after a terminator and the
    // terminators or closers that follow it, so wait!") keeps the quote and the bracket.
    for (std::size_t p = e; p < re; ++p) {
      if (text[p] == u'\u2029' || EmptyLineAfter(text, p)) {
        re = p;
        break;
      }
      if (IsTerminatorAt(text, p)) {
        std::size_t s = p + 1;
        while (s < re && (IsPotentialSentenceTerminator(text[s]) || IsCloser(text[s]))) ++s;
        re = s;
        break;
      }
    }
  }
  *left_start = ls;
  *right_end = re;
}

}  // namespace cv::tool

// The context of a concordance hit: how much text a line shows on each
// side of the node, and where it stops.
//
// Units.  Widths count UTF-16 units (--left/--right in characters) or words
// (--context-unit words).  A word is a run of letters and digits (Unicode
// categories L* and Nd; a surrogate pair counts as a letter), with the
// middle characters of the settings (apostrophes, hyphens) joined inside
// when a letter or digit follows them; whatever lies between words (spaces,
// punctuation) belongs to the context.  The left context of N words starts
// at the first unit of the N-th word before the node, the right context
// ends after the last unit of the N-th word after it.  Each side of a word
// context holds at most kUnitsPerWord units for each word asked for.
//
// Sentences.  With --within sentence, neither side runs past a sentence end:
// a unit that the runtime takes for a possible sentence terminator
// (IsPotentialSentenceTerminator: ! . ? and the terminators of other
// scripts) not followed by a letter or digit, or an empty line (a line end
// followed, after spaces, tabs or CRs, by another), or U+2029.  The right
// context keeps the terminator and any closing quotes or brackets after it;
// the left context starts after them and after the blanks that follow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace cv::tool {

class TArgs;

enum class TContextUnit { kCharacters, kWords };

struct TContextOptions {
  std::size_t left = 40, right = 40;
  TContextUnit unit = TContextUnit::kCharacters;
  bool within_sentence = false;
  string middles;  // characters joined inside words
};

constexpr std::size_t kUnitsPerWord = 100;

// --width/-w (both sides, characters; default 40), --left and --right
// (override the width on their side), --context-unit characters|words (or
// --words) and --within sentence.  UsageError for a value out of range.
TContextOptions ContextOptionsFromArgs(const TArgs& args);

// "characters" or "words".
std::string ContextUnitName(TContextUnit unit);

class TContextCutter {
 public:
  explicit TContextCutter(TContextOptions options);
  const TContextOptions& Options() const { return o_; }

  // The context of the node [a, e) of `text`: the left context is
  // [*left_start, a), the right one [e, *right_end).  Both stay inside text.
  void Bounds(std::u16string_view text, std::size_t a, std::size_t e, std::size_t* left_start,
              std::size_t* right_end) const;

  // The most units of context either side can take (so a piece can keep
  // that many before a hit, and a hit is left for the next piece when fewer
  // follow it).
  std::size_t MostUnits() const;
  // Words after a hit that its right context may need (0 for characters).
  std::size_t MostWords() const;

 private:
  bool InWord(std::u16string_view text, std::size_t i) const;
  TContextOptions o_;
};

}  // namespace cv::tool

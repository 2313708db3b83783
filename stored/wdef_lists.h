// Small lists stored inside or beside results files: where each section of a
// text begins, which character ranges of a displayed line get their own
// colours and typefaces, plain string lists, and per-language details.
//
// Stream forms (little-endian; string := n:int32 unit:uint16{n}, the
// length-prefixed form of WriteAString, n at most global_string_safety_limit;
// short := n:uint8 byte{n}):
//   sections      := count:int32 { start_byte_position:int32 w:string }{count}
//   section file  := header(57 bytes, lt_sections_list) sections
//   extra fonts   := count:int32 [version:int32] record{count}
//                    -- the version is there when the enclosing results
//                    -- file's version is 20 or more, and the count may then
//                    -- be negative (its absolute value counts); without a
//                    -- version the records are 28-byte old records
//   record        := TExtraFontRec (72 bytes) when version != 0, else
//                    TExtraFontRecOld (28 bytes)
//   string list   := -n:int32 string{n}        -- written, n >= 0
//                  | n:int32 short{n}          -- older files, n >= 0
//
// TExtraFontRecOld (28 bytes):
//   switch_on_at_char:int32 switch_off_at_char:int32 colour_rec:int32{4}
//   spare_typefaces:uint8 pad{3}
// TExtraFontRec (72 bytes):
//   basics:TExtraFontRecOld spare_Colour_word_ends_only:uint8
//   default_colours:uint8 applies_to:uint8 default_typeface:uint8
//   highlight_typeface:uint8 spare_determined:uint8 pad{2} spareInts:int32{9}
// Typeface sets are one byte, bit n = TMy_typeface n.  Padding is written as
// zeros and ignored when read.
//
// Every count is checked before anything is read: against the bytes left in
// the stream (at the smallest size one entry can have), and against INT_MIN
// where its absolute value is taken; strings against the safety limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/my_types_mini.h"
#include "lists/sortable_lists.h"
#include "platform/classes.h"
#include "platform/types.h"
#include "settings_format/sub_records.h"

namespace cv {

// ---------------------------------------------------------------------------
// Section starts

struct TSectionTagRec {
  Integer start_byte_position = -1;  // byte offset in the text where the section starts
  string w;                          // the section's tag or name
};

struct TSectionStartHolder {
  TSectionTagRec data;
};

struct TSectionStartInfo {
  string section;
  Integer section_number = -1;
};

// Orders holders by start_byte_position ascending (1, 0, -1 convention).
int SortSectionTags(void* item1, void* item2);

// Owns its TSectionStartHolders.
class TSectionStartsList : public TList {
 public:
  TSectionStartsList() = default;
  ~TSectionStartsList() override;

  void AddSection(Integer start_byte_position, const string& w);
  // A copy; start_byte_position -1 and an empty w outside the list.
  TSectionTagRec GetASection(Integer i) const;

  bool SaveToStream(TStream& stream) const;
  // Appends.  False on a short read, a negative count or one beyond the
  // bytes left; a string longer than the safety limit or than the stream
  // raises EFileReadError from ReadAString.
  bool ReadFromStream(TStream& stream);
  // A results file of current_tool_var holding this list; the file is
  // replaced only once the new content is complete.
  bool SaveToFile(const string& file_name) const;
  // False for a missing file, another tool's or list type's header, or a
  // stream that ReadFromStream refuses.
  bool ReadFromFile(const string& file_name);

  // The section holding byte_position: the last one, from count_from on,
  // whose start is at or before byte_position (found by binary search, so
  // the list must be in ascending order of start, as SortSections leaves
  // it).  When byte_position lies before every such section, or count_from
  // is outside the list, the result is "none": an empty name and
  // section_number -1.  The first section is section_number 0, so none is
  // never confused with it.
  TSectionStartInfo SectionFromBytePosition(Integer count_from, Integer byte_position) const;

  void SortSections() { Sort(SortSectionTags); }

 protected:
  void Notify(void* ptr, TListNotification action) override;
};

// ---------------------------------------------------------------------------
// Extra fonts: colours and typefaces of character ranges

enum TExtraFontCategory : Byte {
  efc_tag, efc_context_word, efc_colloc_highlight, efc_centre_word, efc_sort1, efc_sort2, efc_sort3,
  efc_unknown
};

struct TExtraFontRecOld {
  Integer switch_on_at_char = 0;   // first character of the range
  Integer switch_off_at_char = 0;  // where the range ends; negative: open
  TMyCanvasColourRec colour_rec{};
  TMy_typefaces spare_typefaces = 0;
  Byte pad_25[3] = {};
};
static_assert(sizeof(TExtraFontRecOld) == 28);
static_assert(offsetof(TExtraFontRecOld, switch_off_at_char) == 4);
static_assert(offsetof(TExtraFontRecOld, colour_rec) == 8);
static_assert(offsetof(TExtraFontRecOld, spare_typefaces) == 24);

struct TExtraFontRec {
  TExtraFontRecOld basics;
  Boolean spare_Colour_word_ends_only = false;
  Boolean default_colours = false;
  Byte applies_to = efc_tag;  // TExtraFontCategory
  TMy_typefaces default_typeface = 0;
  TMy_typefaces highlight_typeface = 0;
  Boolean spare_determined = false;
  Byte pad_34[2] = {};
  Integer spareInts[9] = {};
};
static_assert(sizeof(TExtraFontRec) == 72);
static_assert(offsetof(TExtraFontRec, spare_Colour_word_ends_only) == 28);
static_assert(offsetof(TExtraFontRec, default_colours) == 29);
static_assert(offsetof(TExtraFontRec, applies_to) == 30);
static_assert(offsetof(TExtraFontRec, default_typeface) == 31);
static_assert(offsetof(TExtraFontRec, highlight_typeface) == 32);
static_assert(offsetof(TExtraFontRec, spare_determined) == 33);
static_assert(offsetof(TExtraFontRec, spareInts) == 36);

constexpr std::size_t kExtraFontRecOldSize = 28;
constexpr std::size_t kExtraFontRecSize = 72;
// Files of this version and later store the extra-font version field.
constexpr Integer kExtraFontVersionedFrom = 20;
// The version XSaveToStream writes at the least: both typefaces stored.
constexpr Integer kExtraFontCurrentVersion = 3;

// Byte images (see the top).  The old form's reader leaves the rest of the
// record zero.
void PutExtraFontRec(std::string& out, const TExtraFontRec& rec);
void PutExtraFontRecOld(std::string& out, const TExtraFontRecOld& rec);
bool DecodeExtraFontRec(std::string_view bytes, TExtraFontRec& rec);
bool DecodeExtraFontRecOld(std::string_view bytes, TExtraFontRec& rec);

struct TExtraFontHolder {
  TExtraFontRec fData;
};

// Owns its TExtraFontHolders.  Sort variables: 0 switch_on_at_char,
// 1 applies_to.
class TExtraFontList : public T3SortNonYieldingList {
 public:
  TExtraFontList() = default;
  ~TExtraFontList() override;

  Integer base_int = 0;
  Integer fEFVersion = 0;
  bool insert_space_between_words = false;

  void AddOne(const TExtraFontRec& e);
  // A copy, or all zero outside the list.
  TExtraFontRec GetAFontFrec(Integer i) const;
  // Replaces entry i; nothing outside the list.
  void SetAFontFrec(Integer i, const TExtraFontRec& e);
  Integer GetEFVersion() const { return fEFVersion; }
  void SetEFVersion(Integer v) { fEFVersion = v; }

  // The first entry starting at startpoint (on a list that SortOnStartpoints
  // left sorted, and no entry added or moved since, the search stops at the
  // first entry starting after it); -1 when none.
  Integer IndexOfStart(Integer startpoint) const;
  // The first entry starting within startpoint..endpoint whose end is
  // negative or within the same range; -1 when none.
  Integer IndexOfStartAndEnd(Integer startpoint, Integer endpoint) const;
  // By start, then within equal starts by applies_to.
  void SortOnStartpoints();

  void SetBase(void* p, Integer sortvar) override;
  Integer Compare(void* entry) const;

  // Raises fEFVersion to at least 3, then writes count, version, records.
  bool XSaveToStream(TStream& stream, Integer aWorkBaseVersionNumber);
  // See the top.  Appends; raises EReadError on a short read and
  // EFileReadError on a count that cannot be right.
  bool XReadFromStream(TStream& stream, Integer aWorkBaseVersionNumber);

 protected:
  void Notify(void* ptr, TListNotification action) override;

 private:
  void NoteTypefaces(const TExtraFontRec& e);
};

// ---------------------------------------------------------------------------
// String lists with a stream form

class TMyStreamableStringlist : public TStringList {
 public:
  using TStringList::TStringList;
  // False if a string is over the safety limit (its reader would refuse it)
  // or the stream fails; nothing raises.
  bool SaveToStream(TStream& stream) const;
  // Clears, then reads either form; false on any fault, with the strings
  // read so far kept.  Short strings are widened from the ANSI code page.
  bool ReadFromStream(TStream& stream);
};

// ---------------------------------------------------------------------------
// Per-language details and colour holders

struct TFixedLangDetailsHolder {
  Tfixed_lang_details32 data{};
};

// Owns its holders.
class TFixedLangDetailsList : public TList {
 public:
  TFixedLangDetailsList() = default;
  ~TFixedLangDetailsList() override;
  Integer AddALang(const Tfixed_lang_details32& rec);
  // A copy of entry i, all zero for any i outside the list.
  Tfixed_lang_details32 GetALang(Integer i) const;
  // Replaces entry i; false (nothing changed) for i outside the list.
  bool SetALang(Integer i, const Tfixed_lang_details32& rec);

 protected:
  void Notify(void* ptr, TListNotification action) override;
};

struct TColoursHolder {
  TMyCanvasColourRec data{};
};

}  // namespace cv

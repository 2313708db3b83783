// Section starts, extra fonts, streamable string lists, language details.
#include "stored/wdef_lists.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "lists/my_filestream.h"
#include "lists/useful_classes_base.h"
#include "platform/coding.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "services/my_kpsmall.h"
#include "stored/wdef.h"
#include "text/code_pages.h"

namespace cv {

namespace {

// A results file larger than this is not a section list.
constexpr Int64 kMaxSectionFileBytes = Int64{1} << 30;

// Reads four little-endian bytes; on a short read it returns false and leaves v unchanged.
bool ReadInt32(TStream& stream, Integer& v) {
  std::uint8_t b[4];
  if (stream.Read(b, 4) != 4) return false;
  v = static_cast<Integer>(DecodeFixed32(b));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Section starts

int SortSectionTags(void* item1, void* item2) {
  // Uses comparisons rather than a - b, so starts of opposite sign cannot overflow the result.
  const Integer a = static_cast<TSectionStartHolder*>(item1)->data.start_byte_position;
  const Integer b = static_cast<TSectionStartHolder*>(item2)->data.start_byte_position;
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Clear runs here, while the object is still a TSectionStartsList, so this class's Notify deletes
// every holder.
TSectionStartsList::~TSectionStartsList() { Clear(); }

// Each removal reports lnDeleted and frees the holder; the list therefore owns every holder it is
// given.
void TSectionStartsList::Notify(void* ptr, TListNotification action) {
  if (action == TListNotification::lnDeleted) delete static_cast<TSectionStartHolder*>(ptr);
}

// Appends without ordering; after adding out of order, call SortSections before
// SectionFromBytePosition.
void TSectionStartsList::AddSection(Integer start_byte_position, const string& w) {
  auto* h = new TSectionStartHolder;
  h->data.start_byte_position = start_byte_position;
  h->data.w = w;
  Add(h);
}

TSectionTagRec TSectionStartsList::GetASection(Integer i) const {
  if (i < 0 || i >= Count()) return TSectionTagRec{};
  return static_cast<const TSectionStartHolder*>(Items(i))->data;
}

// Count first, then for each section its start as 4 bytes and its name through WriteAString. The
// first failed write returns false, and whatever was written before it stays in the stream.
bool TSectionStartsList::SaveToStream(TStream& stream) const {
  std::string head;
  PutFixed32(head, static_cast<std::uint32_t>(Count()));
  if (stream.Write(head.data(), 4) != 4) return false;
  for (Integer i = 0; i < Count(); ++i) {
    const TSectionTagRec& r = static_cast<const TSectionStartHolder*>(Items(i))->data;
    std::string pos;
    PutFixed32(pos, static_cast<std::uint32_t>(r.start_byte_position));
    if (stream.Write(pos.data(), 4) != 4 || !WriteAString(stream, r.w)) return false;
  }
  return true;
}

bool TSectionStartsList::ReadFromStream(TStream& stream) {
  Integer count;
  if (!ReadInt32(stream, count)) return false;
  // Each section takes at least 8 bytes: its start and a string length.
  if (count < 0 || count > stream.Remaining() / 8) return false;
  for (Integer i = 0; i < count; ++i) {
    Integer start;
    if (!ReadInt32(stream, start)) return false;
    // ReadAString may throw on an oversized or truncated string; the sections added before that
    // stay in the list.
    string w = ReadAString(stream);
    AddSection(start, w);
  }
  return true;
}

bool TSectionStartsList::SaveToFile(const string& file_name) const {
  TMemoryStream stream;
  TCheckSignature sig{};
  // sig starts zeroed, so every header field except the signature and the type text is written as
  // zero.
  if (!DiskSignatureISOKForToolAndList(sig, current_tool_var, lt_sections_list, stream, writing)) return false;
  if (!SaveToStream(stream)) return false;
  return FileSystem().ReplaceFileContents(SysPath(file_name), stream.Bytes()) == 0;
}

bool TSectionStartsList::ReadFromFile(const string& file_name) {
  std::string bytes;
  // Any non-zero result from ReadWholeFile, including a file over 1 GiB, is a failure; the header
  // is then checked against current_tool_var and lt_sections_list before the list is read.
  if (FileSystem().ReadWholeFile(SysPath(file_name), bytes, kMaxSectionFileBytes) != 0) return false;
  TBytesStream stream(bytes);
  TCheckSignature sig{};
  if (!DiskSignatureISOKForToolAndList(sig, current_tool_var, lt_sections_list, stream, reading)) return false;
  return ReadFromStream(stream);
}

// Example, with starts 0, 100 and 250. For byte_position 120 and count_from 0: lo=0, hi=3; at
// mid=1, 100<=120 gives lo=2; at mid=2, 250>120 gives hi=2; found=1, so section 1. For
// byte_position 50 and count_from 1: hi falls to 1, found=0 is below count_from, and the answer is
// none.
TSectionStartInfo TSectionStartsList::SectionFromBytePosition(Integer count_from, Integer byte_position) const {
  TSectionStartInfo info;
  if (count_from < 0) count_from = 0;
  if (count_from >= Count()) return info;
  // The last index in [count_from, Count) whose start is <= byte_position.
  Integer lo = count_from, hi = Count();  // answer in [lo - 1, hi)
  while (lo < hi) {
    const Integer mid = lo + (hi - lo) / 2;
    if (static_cast<const TSectionStartHolder*>(Items(mid))->data.start_byte_position <= byte_position) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  const Integer found = lo - 1;
  if (found < count_from) return info;
  info.section = static_cast<const TSectionStartHolder*>(Items(found))->data.w;
  info.section_number = found;
  return info;
}

// ---------------------------------------------------------------------------
// Extra-font records

void PutExtraFontRecOld(std::string& out, const TExtraFontRecOld& r) {
  // 4 + 4 + 16 + 1 + 3 padding = 28 bytes, matching kExtraFontRecOldSize and the struct layout.
  PutFixed32(out, static_cast<std::uint32_t>(r.switch_on_at_char));
  PutFixed32(out, static_cast<std::uint32_t>(r.switch_off_at_char));
  for (TColor c : r.colour_rec.colours) PutFixed32(out, static_cast<std::uint32_t>(c));
  PutFixed8(out, r.spare_typefaces);
  out.append(3, '\0');
}

// The 28 bytes of the old part, then six flag and typeface bytes, 2 padding bytes and nine ints:
// 28 + 6 + 2 + 36 = 72 bytes.
void PutExtraFontRec(std::string& out, const TExtraFontRec& r) {
  PutExtraFontRecOld(out, r.basics);
  PutFixed8(out, r.spare_Colour_word_ends_only ? 1 : 0);
  PutFixed8(out, r.default_colours ? 1 : 0);
  PutFixed8(out, r.applies_to);
  PutFixed8(out, r.default_typeface);
  PutFixed8(out, r.highlight_typeface);
  PutFixed8(out, r.spare_determined ? 1 : 0);
  out.append(2, '\0');
  for (Integer v : r.spareInts) PutFixed32(out, static_cast<std::uint32_t>(v));
}

namespace {

// Reads the fields at offsets 0, 4, 8–23 and 24; padding bytes 25–27 are never looked at.
void DecodeOldPart(const std::uint8_t* p, TExtraFontRecOld& r) {
  r.switch_on_at_char = static_cast<Integer>(DecodeFixed32(p));
  r.switch_off_at_char = static_cast<Integer>(DecodeFixed32(p + 4));
  for (int i = 0; i < 4; ++i) r.colour_rec.colours[i] = static_cast<TColor>(DecodeFixed32(p + 8 + 4 * i));
  r.spare_typefaces = p[24];
}

}  // namespace

// r starts zeroed, so every field beyond the old part comes out zero.
bool DecodeExtraFontRecOld(std::string_view bytes, TExtraFontRec& rec) {
  if (bytes.size() != kExtraFontRecOldSize) return false;
  TExtraFontRec r{};
  DecodeOldPart(reinterpret_cast<const std::uint8_t*>(bytes.data()), r.basics);
  rec = r;
  return true;
}

bool DecodeExtraFontRec(std::string_view bytes, TExtraFontRec& rec) {
  if (bytes.size() != kExtraFontRecSize) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  TExtraFontRec r{};
  DecodeOldPart(p, r.basics);
  // Booleans: any non-zero byte is true, and is written back as 1.
  r.spare_Colour_word_ends_only = p[28] != 0;
  r.default_colours = p[29] != 0;
  r.applies_to = p[30];
  r.default_typeface = p[31];
  r.highlight_typeface = p[32];
  r.spare_determined = p[33] != 0;
  // spareInts starts at offset 36, after the two padding bytes at 34–35.
  for (int i = 0; i < 9; ++i) r.spareInts[i] = static_cast<Integer>(DecodeFixed32(p + 36 + 4 * i));
  rec = r;
  return true;
}

// ---------------------------------------------------------------------------
// TExtraFontList

TExtraFontList::~TExtraFontList() { Clear(); }

void TExtraFontList::Notify(void* ptr, TListNotification action) {
  if (action == TListNotification::lnDeleted) delete static_cast<TExtraFontHolder*>(ptr);
}

// Only ever sets the flag, never clears it; XReadFromStream clears it before it adds any records.
void TExtraFontList::NoteTypefaces(const TExtraFontRec& e) {
  if (e.default_typeface != 0 || e.highlight_typeface != 0) insert_space_between_words = true;
}

void TExtraFontList::AddOne(const TExtraFontRec& e) {
  auto* h = new TExtraFontHolder;
  h->fData = e;
  Add(h);
  sorted = false;  // IndexOfStart may no longer stop early
  NoteTypefaces(e);
}

TExtraFontRec TExtraFontList::GetAFontFrec(Integer i) const {
  if (i < 0 || i >= Count()) return TExtraFontRec{};
  return static_cast<const TExtraFontHolder*>(Items(i))->fData;
}

// sorted is cleared only when a sort key (the start or applies_to) changes, so editing colours
// keeps the early stop in IndexOfStart.
void TExtraFontList::SetAFontFrec(Integer i, const TExtraFontRec& e) {
  if (i < 0 || i >= Count()) return;
  TExtraFontRec& old = static_cast<TExtraFontHolder*>(Items(i))->fData;
  if (old.basics.switch_on_at_char != e.basics.switch_on_at_char || old.applies_to != e.applies_to) sorted = false;
  old = e;
  NoteTypefaces(e);
}

// A linear scan. The early break relies on ascending starts, so it is taken only while sorted is
// set.
Integer TExtraFontList::IndexOfStart(Integer startpoint) const {
  for (Integer i = 0; i < Count(); ++i) {
    const Integer on = static_cast<const TExtraFontHolder*>(Items(i))->fData.basics.switch_on_at_char;
    if (on == startpoint) return i;
    if (sorted && on > startpoint) break;
  }
  return -1;
}

// Example with range 10..20: an entry from 12 with end -1 matches; an entry from 12 ending at 25
// is passed over; an entry from 5 is skipped whatever its end is.
Integer TExtraFontList::IndexOfStartAndEnd(Integer startpoint, Integer endpoint) const {
  for (Integer i = 0; i < Count(); ++i) {
    const TExtraFontRecOld& b = static_cast<const TExtraFontHolder*>(Items(i))->fData.basics;
    if (b.switch_on_at_char < startpoint || b.switch_on_at_char > endpoint) continue;
    if (b.switch_off_at_char < 0 || (b.switch_off_at_char >= startpoint && b.switch_off_at_char <= endpoint))
      return i;
  }
  return -1;
}

void TExtraFontList::SetBase(void* p, Integer sortvar) {
  const TExtraFontRec& r = static_cast<const TExtraFontHolder*>(p)->fData;
  // Stores the pivot value for sort variable 0 or 1; Compare then gives 1 when the pivot is
  // greater than the entry's value under the sort variable currently in force.
  base_int = sortvar == 0 ? r.basics.switch_on_at_char : r.applies_to;
}

Integer TExtraFontList::Compare(void* entry) const {
  const TExtraFontRec& r = static_cast<const TExtraFontHolder*>(entry)->fData;
  const Integer v = current_sort_rec.current_sort_var == 0 ? r.basics.switch_on_at_char : r.applies_to;
  return base_int > v ? 1 : (base_int < v ? -1 : 0);
}

// Sorts on variable 0, the start, and within equal starts on variable 1, applies_to; setting
// sorted lets IndexOfStart stop early.
void TExtraFontList::SortOnStartpoints() {
  DoADoubleSort([this](void* e) { return Compare(e); }, 0, 1);
  sorted = true;
}

bool TExtraFontList::XSaveToStream(TStream& stream, Integer /*aWorkBaseVersionNumber*/) {
  // Raising the version means records always go out in the 72-byte form with both typefaces kept.
  // The version field is always written, so only a reader given a base version of 20 or more will
  // look for it.
  if (fEFVersion < kExtraFontCurrentVersion) fEFVersion = kExtraFontCurrentVersion;
  std::string out;
  out.reserve(8 + kExtraFontRecSize * static_cast<std::size_t>(Count()));
  PutFixed32(out, static_cast<std::uint32_t>(Count()));
  PutFixed32(out, static_cast<std::uint32_t>(fEFVersion));
  for (Integer i = 0; i < Count(); ++i) PutExtraFontRec(out, static_cast<const TExtraFontHolder*>(Items(i))->fData);
  // The whole image is built first and written in one WriteBuffer call, which raises on a short
  // write rather than returning false.
  stream.WriteBuffer(out.data(), static_cast<Int64>(out.size()));
  return true;
}

bool TExtraFontList::XReadFromStream(TStream& stream, Integer aWorkBaseVersionNumber) {
  static constexpr char16_t kRoutine[] = u"TExtraFontList.XReadFromStream";
  std::uint8_t b[4];
  stream.ReadBuffer(b, 4);
  Integer count = static_cast<Integer>(DecodeFixed32(b));
  if (aWorkBaseVersionNumber >= kExtraFontVersionedFrom) {
    // INT_MIN is refused because its absolute value does not fit an Integer.
    if (count == INT_MIN) throw EFileReadError(kRoutine);
    count = std::abs(count);
    stream.ReadBuffer(b, 4);
    fEFVersion = static_cast<Integer>(DecodeFixed32(b));
  } else {
    fEFVersion = 0;
  }
  if (count < 0) throw EFileReadError(kRoutine);
  const std::size_t size = fEFVersion != 0 ? kExtraFontRecSize : kExtraFontRecOldSize;
  // Example: base version 25, count -3 and version 3 give 3 records of 72 bytes, so at least 216
  // bytes must remain; an impossible count throws before any entry is allocated.
  if (static_cast<Int64>(count) > stream.Remaining() / static_cast<Int64>(size)) throw EFileReadError(kRoutine);
  insert_space_between_words = false;
  std::string bytes(size, '\0');
  for (Integer i = 0; i < count; ++i) {
    stream.ReadBuffer(bytes.data(), static_cast<Int64>(size));
    TExtraFontRec r;
    if (fEFVersion != 0) {
      DecodeExtraFontRec(bytes, r);
    } else {
      DecodeExtraFontRecOld(bytes, r);
    }
    // Records from before the current version carry one typeface set, in spare_typefaces, and it
    // is copied into both the default and the highlight typeface.
    if (fEFVersion < kExtraFontCurrentVersion) {
      r.default_typeface = r.basics.spare_typefaces;
      r.highlight_typeface = r.basics.spare_typefaces;
    }
    AddOne(r);
  }
  return true;
}

// ---------------------------------------------------------------------------
// TMyStreamableStringlist

bool TMyStreamableStringlist::SaveToStream(TStream& stream) const {
  try {
    std::string head;
    // The count is negated to mark the wide-string form; five strings are written as -5. An empty
    // list writes 0, which the reader takes as the short form with no strings, and that still
    // yields an empty list.
    PutFixed32(head, static_cast<std::uint32_t>(-Count()));
    if (stream.Write(head.data(), 4) != 4) return false;
    for (Integer i = 0; i < Count(); ++i) {
      MyYieldProcess();
      if (!WriteAString(stream, Strings(i))) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool TMyStreamableStringlist::ReadFromStream(TStream& stream) {
  try {
    Clear();
    Integer n;
    if (!ReadInt32(stream, n)) return false;
    // Negative means wide strings from WriteAString; zero or positive means short byte strings
    // from older files.
    if (n < 0) {
      // Negating INT_MIN would overflow, so it is refused before the sign is changed.
      if (n == INT_MIN) return false;
      n = -n;
      // Each string takes at least its 4-byte length.
      if (n > stream.Remaining() / 4) return false;
      for (Integer i = 0; i < n; ++i) {
        MyYieldProcess();
        Add(ReadAString(stream));
      }
    } else {
      // Each short string takes at least its length byte.
      if (n > stream.Remaining()) return false;
      const Cardinal code_page = GetACP();
      for (Integer i = 0; i < n; ++i) {
        MyYieldProcess();
        // Each short string's bytes are widened through the process's ANSI code page, read once
        // before the loop.
        Add(MultiByteToWide(code_page, ReadShortString(stream)));
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------------------
// TFixedLangDetailsList

TFixedLangDetailsList::~TFixedLangDetailsList() { Clear(); }

void TFixedLangDetailsList::Notify(void* ptr, TListNotification action) {
  if (action == TListNotification::lnDeleted) delete static_cast<TFixedLangDetailsHolder*>(ptr);
}

// Returns the index that Add gives the new holder, which the list then owns.
Integer TFixedLangDetailsList::AddALang(const Tfixed_lang_details32& rec) {
  auto* h = new TFixedLangDetailsHolder;
  h->data = rec;
  return Add(h);
}

Tfixed_lang_details32 TFixedLangDetailsList::GetALang(Integer i) const {
  if (i < 0 || i >= Count()) return Tfixed_lang_details32{};
  return static_cast<const TFixedLangDetailsHolder*>(Items(i))->data;
}

// An index out of range leaves the list as it was and returns false.
bool TFixedLangDetailsList::SetALang(Integer i, const Tfixed_lang_details32& rec) {
  if (i < 0 || i >= Count()) return false;
  static_cast<TFixedLangDetailsHolder*>(Items(i))->data = rec;
  return true;
}

}  // namespace cv

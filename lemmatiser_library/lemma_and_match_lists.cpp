/*
 * Loads list files into trees of arena-held records and answers lookups from them. TReadFileTree
 * does the loading: LoadFromFile opens the file, LoadFromStream reads all of it, and LoadFromBytes
 * decodes it, clears the tree, takes its encoding from the decoded text and inserts the seed
 * entries. Parse then splits the text into items and hands each one to the subclass's FormatIsOKA
 * or FormatIsOKW. Each record starts with a pointer to its NUL-terminated text, which is stored
 * right after the record, so both comparators and IsASeed read that first field. TLemmaList links
 * variants to head words, while TMatchList and TStopList keep single items; results go out through
 * the shared result buffers.
 */
#include "lemmatiser_library/lemma_and_match_lists.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "core/lemmastopmatchtypes.h"
#include "services/my_kpsmall.h"
#include "lemmatiser_library/list_file_text.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "text/code_pages.h"
#include "text/unicode_strings.h"

namespace cv {

// Every CopyToResultBuffer call overwrites these shared buffers, so a pointer returned from one is
// good only until the next call.
AnsiChar lemma_result_bufferA[kLemmaResultUnits];
WideChar lemma_result_bufferW[kLemmaResultUnits];

namespace {

// One unit is kept for the terminating NUL: if kLemmaResultUnits were 256, at most 255 units are
// copied and the last one stays zero from the fill.
constexpr std::size_t kResultChars = kLemmaResultUnits - 1;

// The seeds, in insertion order; 0xC0 and 0xE0 are the accented capital and
// small A in both forms.
constexpr const char* kSeedsA[] = {"M_8z", "F_8z", "S_8z", "C_8z", "U_8z", "\xC0_8z", "}_8z",
                                   "P_8z", "\xE0_8z", "J_8z", "T_8z", "m_8z", "f_8z", "s_8z",
                                   "c_8z", "u_8z", "p_8z", "j_8z", "t_8z"};
// InsertSeeds pairs these with kSeedsA by index, so both arrays must keep the same order; the
// assertion below checks only their lengths.
constexpr const char16_t* kSeedsW[] = {u"M_8z", u"F_8z", u"S_8z", u"C_8z", u"U_8z", u"\u00C0_8z", u"}_8z",
                                       u"P_8z", u"\u00E0_8z", u"J_8z", u"T_8z", u"m_8z", u"f_8z", u"s_8z",
                                       u"c_8z", u"u_8z", u"p_8z", u"j_8z", u"t_8z"};
static_assert(std::size(kSeedsA) == 19 && std::size(kSeedsW) == 19);

// Both views run to the first NUL, so the pointer must not be null; every caller checks that
// before calling.
std::string_view ViewA(const void* p) { return std::string_view(static_cast<const char*>(p)); }
std::u16string_view ViewW(const void* p) { return std::u16string_view(static_cast<const char16_t*>(p)); }

// Ordinal comparison of the NUL-terminated texts in the entries' first fields.
int CompareEntriesA(void* a, void* b) {
  // The arguments are records, not texts: one dereference reaches the record's first field, the
  // text pointer. Bytes compare as unsigned, so 0xC0 sorts after 'z'.
  const auto* x = static_cast<const unsigned char*>(*static_cast<void**>(a));
  const auto* y = static_cast<const unsigned char*>(*static_cast<void**>(b));
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  // A prefix sorts first: for "ab" against "abc" the loop stops at the NUL, and 0 - 'c' is
  // negative.
  return static_cast<int>(*x) - static_cast<int>(*y);
}

// The same comparison over UTF-16 code units, so the order is by code unit, not by code point.
int CompareEntriesW(void* a, void* b) {
  const auto* x = static_cast<const char16_t*>(*static_cast<void**>(a));
  const auto* y = static_cast<const char16_t*>(*static_cast<void**>(b));
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}

template <typename Ch>
bool ContainsSeedMark(std::basic_string_view<Ch> s) {
  const Ch mark[] = {Ch('_'), Ch('8'), Ch('z')};
  return s.find(std::basic_string_view<Ch>(mark, 3)) != std::basic_string_view<Ch>::npos;
}

template <typename Ch>
bool HasAffixMarks(std::basic_string_view<Ch> s) {
  const auto open = s.find(Ch('<'));
  return open != std::basic_string_view<Ch>::npos && s.find(Ch('>'), open + 1) != std::basic_string_view<Ch>::npos;
}

string AnsiToWide(std::string_view s) { return MultiByteToWide(CP_ACP, s); }

}  // namespace

// The text may be (part of) the buffer itself, when a caller hands a result
// back: it is copied out before the buffer is cleared.
const WideChar* CopyToResultBufferW(std::u16string_view text) {
  // The copy is taken first because text may point into lemma_result_bufferW itself, and the fill
  // below would wipe it.
  const string copy(text.substr(0, std::min(text.size(), kResultChars)));
  // The whole buffer is zeroed, so the result is NUL-terminated right after the copied units.
  std::fill(std::begin(lemma_result_bufferW), std::end(lemma_result_bufferW), u'\0');
  std::copy(copy.begin(), copy.end(), lemma_result_bufferW);
  return lemma_result_bufferW;
}

const AnsiChar* CopyToResultBufferA(std::string_view text) {
  const AnsiString copy(text.substr(0, std::min(text.size(), kResultChars)));
  std::fill(std::begin(lemma_result_bufferA), std::end(lemma_result_bufferA), '\0');
  std::copy(copy.begin(), copy.end(), lemma_result_bufferA);
  return lemma_result_bufferA;
}

// ---------------------------------------------------------------------------
// TReadFileTree

TReadFileTree::TReadFileTree(TCaseSensitivity aCase_sensitivity) : case_sensitivity(aCase_sensitivity) {
  // A new list starts in ANSI mode, which also selects CompareEntriesA.
  SetUsingUnicode(false);
}

void* TReadFileTree::TEntryArena::Allocate(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  // Rounds the size up to a multiple of max_align_t, so that every record starts aligned. With
  // 16-byte alignment, a 37-byte request takes 48 bytes.
  bytes = (bytes + kAlign - 1) / kAlign * kAlign;
  // When the current chunk's free space is too small, the space left in it is abandoned for good.
  if (chunks_.empty() || chunk_size_ - used_ < bytes) {
    // 4 KiB first (most lists hold only their seeds), doubling up to 1 MiB;
    // a bigger record gets a chunk of its own size.
    chunk_size_ = chunks_.empty() ? 4096 : std::min<std::size_t>(chunk_size_ * 2, 1 << 20);
    // With this, a first record of 5000 bytes gets a 5000-byte chunk, and the next chunk doubles
    // from there to 10000.
    chunk_size_ = std::max(chunk_size_, bytes);
    chunks_.emplace_back(new unsigned char[chunk_size_]);
    used_ = 0;
  }
  // last_ remembers the newest block so that ReleaseLast can undo it.
  last_ = chunks_.back().get() + used_;
  used_ += bytes;
  return last_;
}

void TReadFileTree::TEntryArena::ReleaseLast(void* p) {
  // Only the most recent block can be given back. Any other pointer, or a second call, leaves its
  // bytes in use until Reset.
  if (p == nullptr || p != last_) return;
  used_ = static_cast<std::size_t>(static_cast<unsigned char*>(p) - chunks_.back().get());
  last_ = nullptr;
}

void TReadFileTree::TEntryArena::Reset() {
  // Freeing the chunks leaves every record pointer dangling, so the tree must be emptied first, as
  // TReadFileTree::Clear does.
  chunks_.clear();
  chunk_size_ = 0;
  used_ = 0;
  last_ = nullptr;
}

template <typename Rec, typename Ch>
Rec* TReadFileTree::NewEntry(std::basic_string_view<Ch> text) {
  // The text is placed directly after the record, so the record's size must keep the characters
  // aligned.
  static_assert(sizeof(Rec) % alignof(Ch) == 0);
  static_assert(std::is_trivially_destructible_v<Rec>);
  // One block holds the record, then the text and its NUL. A 16-byte record with 4 wide characters
  // needs 16 + 5 × 2 = 26 bytes before rounding.
  void* mem = arena_.Allocate(sizeof(Rec) + (text.size() + 1) * sizeof(Ch));
  auto* rec = new (mem) Rec{};
  // The record's first field is then set to this copy, and that field is what the comparators and
  // IsASeed read.
  auto* copy = reinterpret_cast<Ch*>(static_cast<char*>(mem) + sizeof(Rec));
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = Ch(0);
  *reinterpret_cast<void**>(rec) = copy;
  return rec;
}

void TReadFileTree::SetUsingUnicode(bool value) {
  // Items of two encodings must never meet in one tree.
  if (value != using_unicode && counter > 0) Clear();
  using_unicode = value;
  SetTreeInUnicode(value);
  // The comparator must match the encoding of the texts the records hold.
  SetCompareFunctionOfObject(value ? CompareEntriesW : CompareEntriesA);
}

bool TReadFileTree::IsASeed(void* item) {
  if (item == nullptr) return false;
  // The item is a record: its first field is its text pointer.
  const void* text = *static_cast<void**>(item);
  if (text == nullptr) return false;
  return using_unicode ? ContainsSeedMark(ViewW(text)) : ContainsSeedMark(ViewA(text));
}

void TReadFileTree::Clear() {
  lines = 0;
  This_list_has_data = false;
  cancelled = false;
  // The base Clear walks the nodes while the arena still holds their records, and the arena is
  // freed only afterwards.
  TGeneral_Tree::Clear();
  arena_.Reset();
}

void TReadFileTree::TellTotalLines(Integer n) {
  // Without a handler, totals are dropped.
  if (fSetNLinesProc) fSetNLinesProc(n, name_of_process);
}

bool TReadFileTree::StopRequested() const {
  return cancelled || panic_mode == panic_stop_asap || panic_mode == panic_stop;
}

bool TReadFileTree::LoadFromFile(TAnnounceNumberAndMessageProc aSetNLinesProc,
                                 TShowSomeProgressProc aProgressProc, LCID anLCID,
                                 TCaseSensitivity ACaseSensitivity, const string& Filename) {
  TFileStat st;
  // An empty name, a failed status or a folder returns false before anything is changed.
  if (Filename.empty() || FileSystem().Status(SysPath(Filename), st) != 0 || st.IsFolder()) return false;
  fLCID = anLCID;
  fCodepage = static_cast<Integer>(CodePageOfLCIDOrACP(anLCID));
  case_sensitivity = ACaseSensitivity;
  fSetNLinesProc = std::move(aSetNLinesProc);
  fProgressProc = std::move(aProgressProc);
  // The tree is emptied before the file is opened, so a failure to open still leaves it empty.
  Clear();
  TFileStream stream(Filename, fmOpenRead | fmShareDenyNone);
  return LoadFromStream(stream);
}

bool TReadFileTree::LoadFromStream(TStream& Stream) {
  if (Walking()) throw ETreeBusy();
  const Int64 remaining = Stream.Remaining();
  // A file over kMaxListFileBytes throws rather than returning false.
  if (remaining > kMaxListFileBytes) throw EListFileError("list file too large");
  std::string bytes(static_cast<std::size_t>(std::max<Int64>(remaining, 0)), '\0');
  Int64 got = 0;
  while (got < remaining) {
    const Int64 n = Stream.Read(bytes.data() + got, remaining - got);
    // A read that gives nothing ends the loop early, and only the bytes actually read are parsed.
    if (n <= 0) break;
    got += n;
  }
  bytes.resize(static_cast<std::size_t>(got));
  return LoadFromBytes(bytes);
}

bool TReadFileTree::LoadFromBytes(std::string_view bytes) {
  if (Walking()) throw ETreeBusy();
  lines = 0;
  TListFileText text;
  // When decoding fails, the tree keeps its items; only lines has been reset.
  if (!DecodeListFileBytes(bytes, text)) return false;
  // Clear resets cancelled, so a cancel made before the load is carried over and Parse stops at
  // once.
  const bool keep_cancel = cancelled;
  Clear();
  cancelled = keep_cancel;
  SetUsingUnicode(text.in_unicode());
  StartLoad();
  InsertSeeds();
  if (text.in_unicode()) {
    TellTotalLines(CountLineBreaks(text.wide) + 1);
    // With cs_anyhow, the whole text is upper-cased in place before it is split into items.
    if (case_sensitivity == cs_anyhow) UpperCaseInPlace(text.wide.data(), text.wide.size(), fLCID, true);
    Parse<char16_t>(text.wide);
  } else {
    TellTotalLines(CountLineBreaks(text.ansi) + 1);
    if (case_sensitivity == cs_anyhow) WinUpperCased(fLCID, text.ansi.data(), false);
    // The case mapping keeps the text's length; its NUL still ends it.
    text.ansi.resize(std::strlen(text.ansi.c_str()));
    Parse<char>(text.ansi);
  }
  TellTotalLines(lines);
  return true;
}

void TReadFileTree::InsertSeeds() {
  for (std::size_t i = 0; i < std::size(kSeedsA); ++i) {
    // For each seed, the subclass builds a record in the current encoding. A seed the tree already
    // holds is freed again.
    void* entry = NewSeedEntry(kSeedsA[i], kSeedsW[i]);
    current = anything{};
    current.this_ = entry;
    if (!Add_One(current)) FreeEntry(entry);
  }
  // Clears current so that it no longer points at the last seed's record.
  current = anything{};
}

template <typename Ch>
void TReadFileTree::Parse(std::basic_string_view<Ch> text) {
  const std::size_t size = text.size();
  std::size_t p = 0;
  // Items end at a list line end and, unless allow_strings_with_commas is set, also at a comma.
  const bool commas_separate = !allow_strings_with_commas;
  while (p < size && !StopRequested()) {
    std::size_t q = p;
    while (q < size && !IsListLineEnd(text[q]) && !(commas_separate && text[q] == Ch(','))) ++q;
    const bool at_comma = q < size && text[q] == Ch(',');
    // Progress is reported only at line ends, whenever lines is a multiple of 256, 0 included. It
    // can therefore repeat while rejected items leave lines unchanged.
    if (!at_comma && lines % 256 == 0 && fProgressProc) fProgressProc(lines);
    const std::basic_string_view<Ch> item = TrimListItem(text.substr(p, q - p));
    if (!item.empty()) {
      // An item starting with ';' or '[' causes the rest of its line to be skipped, commas
      // included.
      if (item.front() == Ch(';') || item.front() == Ch('[')) {
        while (q < size && !IsListLineEnd(text[q])) ++q;
      } else {
        bool ok;
        if constexpr (sizeof(Ch) == 1)
          ok = FormatIsOKA(item);
        else
          ok = FormatIsOKW(item);
        // lines counts only the items that the subclass accepts.
        if (ok) ++lines;
      }
    }
    if (q < size) {
      // A CR followed by LF counts as one break: in "a\r\nb", q moves past the LF, so the next
      // item starts at 'b'.
      if (text[q] == Ch('\r') && q + 1 < size && text[q + 1] == Ch('\n')) ++q;
      ++q;
    }
    p = q;
  }
}

const void* TReadFileTree::CopyOfPointer(const void* p, bool p_in_unicode) {
  // A null pointer, or text already in the list's encoding, comes back unchanged. Other text is
  // converted into a result buffer, after being cut to kResultChars units.
  if (p == nullptr || p_in_unicode == using_unicode) return p;
  if (p_in_unicode) {
    std::u16string_view probe = ViewW(p);
    probe = probe.substr(0, std::min(probe.size(), kResultChars));
    return CopyToResultBufferA(WideToMultiByte(CP_ACP, probe));
  }
  std::string_view probe = ViewA(p);
  probe = probe.substr(0, std::min(probe.size(), kResultChars));
  return CopyToResultBufferW(AnsiToWide(probe));
}

// ---------------------------------------------------------------------------
// TLemmaList

TLemmaList::TLemmaList(TCaseSensitivity aCase_sensitivity) : TReadFileTree(aCase_sensitivity) {
  SetFixedText(name_of_process, LemmaMatchStopnames_of_processes[as_lemma]);
}

// The class is named explicitly so that the destructor also empties the head words and the pair
// count.
TLemmaList::~TLemmaList() { TLemmaList::Clear(); }

void TLemmaList::Clear() {
  TReadFileTree::Clear();
  headwords.Clear();
  lemma_pair_entries = 0;
}

void TLemmaList::StartLoad() {
  // A bare first line of a file never belongs to another file's head word.
  last_replaceA.clear();
  last_replaceW.clear();
  // Head words follow the locale of the list being loaded.
  headwords.SetLocale(fLCID);
  lemma_pair_entries = 0;
}

void* TLemmaList::NewSeedEntry(std::string_view seedA, std::u16string_view seedW) {
  return using_unicode ? NewEntry<TLemmaEntryNode>(seedW) : NewEntry<TLemmaEntryNode>(seedA);
}

bool TLemmaList::FormatIsOKA(std::string_view item) { return FormatIsOK(item, last_replaceA); }
bool TLemmaList::FormatIsOKW(std::u16string_view item) { return FormatIsOK(item, last_replaceW); }

template <typename Ch>
bool TLemmaList::FormatIsOK(std::basic_string_view<Ch> item, std::basic_string<Ch>& last_replace) {
  // "head -> variant" sets the remembered head, and a bare item is one more variant of the last
  // head. So "go -> went" followed by "gone" gives went→go and gone→go.
  const Ch arrow[] = {Ch('-'), Ch('>')};
  const auto at = item.find(std::basic_string_view<Ch>(arrow, 2));
  std::basic_string_view<Ch> variant = item;
  if (at != std::basic_string_view<Ch>::npos) {
    last_replace.assign(TrimListItem(item.substr(0, at)));
    variant = TrimListItem(item.substr(at + 2));
  }
  const std::basic_string_view<Ch> head = last_replace;
  // An empty variant, no head yet, or a variant equal to its head is rejected. An arrow line still
  // updates last_replace even when its variant is rejected.
  if (variant.empty() || head.empty() || variant == head) return false;

  This_list_has_data = true;
  THeadWord* hw;
  if constexpr (sizeof(Ch) == 1)
    hw = &headwords.Add(AnsiToWide(head));
  else
    hw = &headwords.Add(head);
  auto* entry = NewEntry<TLemmaEntryNode>(variant);
  // The record keeps a pointer into the head word's text, not a copy of it.
  entry->rec.headwordp = hw->text.data();
  current = anything{};
  current.this_ = entry;
  bool inserted = false;
  // If the insertion throws, the new record is given back before the exception goes on.
  try {
    inserted = Add_One(current);
  } catch (...) {
    FreeEntry(entry);
    throw;
  }
  // Only a newly inserted record is linked to its head word. A duplicate variant keeps its first
  // head, yet it still counts as an accepted line.
  if (inserted) {
    hw->AppendVariant(entry);
    ++lemma_pair_entries;
  } else {
    FreeEntry(entry);
  }
  return true;
}

bool TLemmaList::FoundVariant(const void* text, TLemmaEntryRec& found) {
  // variantp is always set to text, and headwordp stays null unless the text is found.
  found.variantp = const_cast<void*>(text);
  found.headwordp = nullptr;
  if (text == nullptr) return false;
  // The comparator reads only the first field, so a stack record is enough to probe with.
  TLemmaEntryRec probe{const_cast<void*>(text), nullptr};
  anything key;
  key.this_ = &probe;
  anything_ptr node = WhereIs(key);
  if (node == nullptr) return false;
  found = *static_cast<TLemmaEntryRec*>(node->this_);
  return true;
}

const WideChar* TLemmaList::LemmaVariantsOf(const WideChar* headword, const WideChar* separated_with) {
  // Either argument may be a result buffer handed back by the caller; both
  // are read before the buffer is written.
  const THeadWord* hw = headword != nullptr ? headwords.Find(ViewW(headword)) : nullptr;
  // An unknown or null head word gives an empty string in the buffer.
  if (hw == nullptr) return CopyToResultBufferW(u"");
  const string sep = separated_with != nullptr ? string(ViewW(separated_with)) : string();
  string joined;
  bool first = true;
  for (const TLemmaEntryNode* node = hw->first_variant; node != nullptr; node = node->next_variant) {
    const TLemmaEntryRec* entry = &node->rec;
    const string converted = using_unicode ? string(ViewW(entry->variantp)) : AnsiToWide(ViewA(entry->variantp));
    const std::size_t extra = converted.size() + (first ? 0 : sep.size());
    // Joining stops at the first variant that would not fit. With kResultChars 10 and sep ", ",
    // "abcd" and "efgh" fill exactly 10 units, and any further variants are dropped.
    if (joined.size() + extra > kResultChars) break;
    if (!first) joined.append(sep);
    joined.append(converted);
    first = false;
  }
  return CopyToResultBufferW(joined);
}

const WideChar* TLemmaList::HeadWordAt(Integer index) {
  // When Sorted gives null, the result is null.
  const THeadWord* hw = headwords.Sorted(index);
  return hw == nullptr ? nullptr : hw->text.c_str();
}

void TLemmaList::Do_In_Order(anything_ptr item) {
  // Nothing is shown without a handler, and seeds and records lacking text or a head word are
  // skipped.
  if (!ShowProc || item == nullptr || item->this_ == nullptr) return;
  auto* entry = static_cast<TLemmaEntryRec*>(item->this_);
  if (entry->variantp == nullptr || entry->headwordp == nullptr || IsASeed(entry)) return;
  const bool affixes = using_unicode ? HasAffixMarks(ViewW(entry->variantp))
                                     : HasAffixMarks(std::u16string_view(AnsiToWide(ViewA(entry->variantp))));
  // going is the 1-based position in the walk, and counter is the number of nodes in the tree.
  ShowProc(*entry, case_sensitivity, using_unicode, affixes, going, counter);
}

// The records live in the list's arena, which Clear releases after the walk.
void TLemmaList::Do_Deleting(anything_ptr) {}

// ---------------------------------------------------------------------------
// TMatchList, TStopList

TMatchList::TMatchList(TCaseSensitivity aCase_sensitivity) : TReadFileTree(aCase_sensitivity) {
  SetFixedText(name_of_process, LemmaMatchStopnames_of_processes[as_match]);
}

TMatchList::~TMatchList() { TMatchList::Clear(); }

void* TMatchList::NewSeedEntry(std::string_view seedA, std::u16string_view seedW) {
  return using_unicode ? NewEntry<TMatchEntryRec>(seedW) : NewEntry<TMatchEntryRec>(seedA);
}

bool TMatchList::FormatIsOKA(std::string_view item) { return FormatIsOK(item); }
bool TMatchList::FormatIsOKW(std::u16string_view item) { return FormatIsOK(item); }

template <typename Ch>
bool TMatchList::FormatIsOK(std::basic_string_view<Ch> item) {
  // Every item that reaches here is accepted, duplicates included.
  This_list_has_data = true;
  auto* entry = NewEntry<TMatchEntryRec>(item);
  current = anything{};
  current.this_ = entry;
  bool inserted = false;
  try {
    inserted = Add_One(current);
  } catch (...) {
    FreeEntry(entry);
    throw;
  }
  if (!inserted) FreeEntry(entry);
  return true;
}

const void* TMatchList::FoundItem(const void* text) {
  if (text == nullptr) return nullptr;
  TMatchEntryRec probe{const_cast<void*>(text)};
  anything key;
  key.this_ = &probe;
  anything_ptr node = WhereIs(key);
  // The list's own stored text is returned, not the caller's pointer.
  return node == nullptr ? nullptr : static_cast<TMatchEntryRec*>(node->this_)->searchp;
}

void TMatchList::Do_In_Order(anything_ptr item) {
  if (!ShowProc || item == nullptr || item->this_ == nullptr) return;
  auto* entry = static_cast<TMatchEntryRec*>(item->this_);
  if (entry->searchp == nullptr || IsASeed(entry)) return;
  const bool affixes = using_unicode ? HasAffixMarks(ViewW(entry->searchp))
                                     : HasAffixMarks(std::u16string_view(AnsiToWide(ViewA(entry->searchp))));
  ShowProc(entry->searchp, case_sensitivity, using_unicode, affixes, going, counter);
}

// The records are freed along with the arena in Clear, so there is nothing to do per node.
void TMatchList::Do_Deleting(anything_ptr) {}

TStopList::TStopList(TCaseSensitivity aCase_sensitivity) : TMatchList(aCase_sensitivity) {
  // A stop list is a match list that differs only in its process name.
  SetFixedText(name_of_process, LemmaMatchStopnames_of_processes[as_stop]);
}

}  // namespace cv

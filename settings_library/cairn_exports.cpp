// The get/set exports of libCairn7 (the defaults are in cairn_defaults.cpp).
#include <cstring>
#include <new>

#include "core/language_rules.h"
#include "core/logging_utilities.h"
#include "platform/post_message.h"
#include "settings_library/cairn7.h"
#include "settings_library/cairn_share.h"
#include "settings_library/folders.h"
#include "settings_library/record_guard.h"
#include "settings_library/settings_text.h"
#include "settings_library/terminators.h"

using namespace cv;

namespace {

// Every change of the record is a TRecordWrite and every copy out of it a
// whole read (record_guard.h), so no reader sees half of a write.

template <typename T>
bool SetScalar(T& field, T value) {
  // Already so: nothing to change, and no need to wait for the lock (the
  // value held at the moment of looking is the answer).
  if (Whole(field) == value) return false;
  // The lock is taken only when the unlocked look saw a difference. Checking again under the lock
  // catches a writer that stored the same value in between, so true always means that this call
  // changed the field.
  TRecordWrite w(field);
  if (field == value) return false;
  field = value;
  return true;
}

template <typename T>
bool SetRecord(T& field, const T* rec) {
  // A null record changes nothing and reports no change.
  if (rec == nullptr) return false;
  T stored;
  // The caller's bytes are copied and terminated before the lock is taken, so only the compare and
  // the store happen under it.
  std::memcpy(static_cast<void*>(&stored), rec, sizeof stored);
  ForceTerminators(stored);
  TRecordWrite w(field);
  // The comparison is byte by byte over the terminated copy, so two records that differ in any
  // byte, padding included, count as different.
  if (std::memcmp(&field, &stored, sizeof stored) == 0) return false;
  std::memcpy(static_cast<void*>(&field), &stored, sizeof stored);
  return true;
}

template <typename T>
void GetRecord(const T& field, T* out) {
  // A null out is ignored; otherwise the whole field is copied in one read, so its parts cannot
  // come from two different writes.
  if (out != nullptr) CopyWhole(static_cast<void*>(out), &field, sizeof field);
}

// Texts handed out by pointer: a whole copy, terminated, in a buffer of the
// calling thread that the next call of the same getter (for the same slot)
// overwrites.
template <std::size_t N>
const char16_t* TextCopy(char16_t (&copy)[N], const char16_t (&field)[N]) {
  // The template requires the buffer and the field to have the same number of units, so a
  // mismatched buffer does not compile.
  CopyWhole(copy, field, sizeof copy);
  // The copy is terminated even when the stored field fills every unit.
  TerminateFixedText(copy);
  return copy;
}

// A whole copy of a text field, for the getters that copy out.
template <std::size_t N>
struct TFieldText {
  // Has the same number of units as the field it copies, so View always sees a terminated text.
  char16_t units[N];
  explicit TFieldText(const char16_t (&field)[N]) {
    CopyWhole(units, field, sizeof units);
    TerminateFixedText(units);
  }
  // The view points into this object and is valid only while the object lives, which in the
  // getters is the full expression that uses it.
  std::u16string_view View() const { return FixedText(units); }
};

template <typename T>
void ZeroOut(T* out) {
  // A null out is ignored; otherwise the whole record becomes zero.
  if (out != nullptr) std::memset(static_cast<void*>(out), 0, sizeof *out);
}

// Folder rule: normalise, cut, zero-pad, compare all units.  Normalising
// allocates; should that fail, nothing is stored.
template <std::size_t N>
bool SetFolderText(char16_t (&field)[N], const char16_t* text) noexcept {
  try {
    // A path longer than this is no path; the cut keeps normalising cheap.
    const string folder = NormaliseFolder(CallerText(text, 32768));
    // MakeStoredForm cuts the normalised folder to N units and zero-pads the rest. SetWholeArray
    // then compares all units, so a change only in the padding still counts.
    char16_t stored[N];
    MakeStoredForm(stored, folder);
    return SetWholeArray(field, stored);
  } catch (...) {
    return false;
  }
}

template <std::size_t N>
bool SetText(char16_t (&field)[N], const char16_t* text) {
  // Input longer than the field's N units is cut by CallerText before SetPlainText compares and
  // stores it.
  return SetPlainText(field, CallerText(text, N));
}

// Taking long lets int32_t, int16_t and uint8_t arguments all be checked without overflow.
bool InRange(long i, long lo, long hi) { return i >= lo && i <= hi; }
bool IsSlot4(int32_t s) { return InRange(s, 0, kFourSlots - 1); }
bool IsSlot10(int32_t s) { return InRange(s, 0, kTenSlots - 1); }
// Tool, style and kind checks are plain upper bounds, because unsigned arguments cannot be
// negative.
bool IsTool(uint8_t t) { return t < kToolTypeCount; }
bool IsTag(int32_t t) { return InRange(t, 0, kMenuTagCount - 1); }
bool IsStyleKind(uint8_t s, uint8_t k) { return s < kColourStyleCount && k < kWordHandlingKinds; }

// --- Variants ---------------------------------------------------------------

enum : Word {
  // These are the standard VARIANT type codes. Only the types whose value sits in the variant
  // itself are listed.
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7,
  VT_ERROR = 10, VT_BOOL = 11, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20,
  VT_UI8 = 21, VT_INT = 22, VT_UINT = 23
};

// Bytes of the value that a variant of this type holds in place; 0 for a
// type that holds a pointer or that this store does not carry.
int VariantValueBytes(Word vt) {
  // The return value decides both how many bytes SameVariant compares and whether SetTempVariant
  // accepts the type.
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return 0;
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_R8: case VT_DATE: case VT_CY: case VT_I8: case VT_UI8: return 8;
    // Every other type gives -1, which SetTempVariant refuses.
    default: return -1;
  }
}

// VT_ERROR is excluded even though it holds 4 bytes, so an error code never compares equal to a
// number of another type.
bool IsNumericVariant(Word vt) { return VariantValueBytes(vt) > 0 && vt != VT_ERROR; }

long double VariantNumber(const TCairnVariant& v) {
  const Byte* p = v.value;
  // Reading through memcpy avoids alignment and aliasing trouble with the raw value bytes.
  auto get = [p](auto x) { std::memcpy(&x, p, sizeof x); return x; };
  switch (v.vt) {
    case VT_I1: return get(int8_t{});
    case VT_UI1: return get(uint8_t{});
    case VT_I2: return get(int16_t{});
    case VT_UI2: return get(uint16_t{});
    // Any non-zero VT_BOOL counts as -1, so a VT_BOOL true equals a VT_I4 holding -1.
    case VT_BOOL: return get(int16_t{}) != 0 ? -1 : 0;  // VARIANT_TRUE is -1
    case VT_I4: case VT_INT: return get(int32_t{});
    case VT_UI4: case VT_UINT: return get(uint32_t{});
    case VT_R4: return get(float{});
    case VT_R8: case VT_DATE: return get(double{});
    // Currency is fixed-point with four decimals, so a stored value of 25000 gives 2.5.
    case VT_CY: return static_cast<long double>(get(int64_t{})) / 10000;
    case VT_I8: return get(int64_t{});
    case VT_UI8: return get(uint64_t{});
    default: return 0;
  }
}

// Decides whether SetTempVariant would change anything. Variants of the same type are compared by
// their bytes, and numbers of different types by their value.
bool SameVariant(const TCairnVariant& a, const TCairnVariant& b) {
  if (a.vt == b.vt) {
    const int n = VariantValueBytes(a.vt);
    // Only the bytes that the type uses are compared. For example, two VT_I2 variants are compared
    // on their first 2 bytes, and any leftover bytes are ignored. VT_EMPTY and VT_NULL are always
    // equal to their own type.
    return n <= 0 || std::memcmp(a.value, b.value, static_cast<std::size_t>(n)) == 0;
  }
  // For example, a VT_I4 holding 5 and a VT_R8 holding 5.0 count as the same value.
  if (IsNumericVariant(a.vt) && IsNumericVariant(b.vt)) return VariantNumber(a) == VariantNumber(b);
  return false;
}

}  // namespace

// --- Uniform families -------------------------------------------------------

#define CAIRN_DEFINE_SCALAR(G, S, T, f)                                  \
  T G() noexcept { return Whole(R().f); }                                \
  bool S(T value) noexcept { return SetScalar<T>(R().f, value); }
// Each text getter has one thread_local buffer, sized in char16_t units from the field's byte
// size. The next call of the same getter on the same thread overwrites it.
#define CAIRN_DEFINE_TEXT(G, S, f)                                       \
  const char16_t* G() noexcept {                                         \
    thread_local char16_t copy[sizeof R().f / 2];                        \
    return TextCopy(copy, R().f);                                        \
  }                                                                      \
  bool S(const char16_t* text) noexcept { return SetText(R().f, text); }
// The same as the text family, except that the setter normalises the folder before storing it.
#define CAIRN_DEFINE_FOLDER(G, S, f)                                     \
  const char16_t* G() noexcept {                                         \
    thread_local char16_t copy[sizeof R().f / 2];                        \
    return TextCopy(copy, R().f);                                        \
  }                                                                      \
  bool S(const char16_t* text) noexcept { return SetFolderText(R().f, text); }
// Record getters copy the whole field out; record setters terminate, compare and store it as one
// write.
#define CAIRN_DEFINE_RECORD(G, S, T, f)                                  \
  void G(T* out) noexcept { GetRecord(R().f, out); }                     \
  bool S(const T* rec) noexcept { return SetRecord(R().f, rec); }

// Each list macro expands its family once for every field it names, producing a getter and setter
// pair for each.
CAIRN_SCALARS(CAIRN_DEFINE_SCALAR)
CAIRN_TEXTS(CAIRN_DEFINE_TEXT)
CAIRN_FOLDERS(CAIRN_DEFINE_FOLDER)
CAIRN_RECORDS(CAIRN_DEFINE_RECORD)

// --- Set-up and flags ---------------------------------------------------------

void SetupCairnSharing() noexcept {
  // Any exception is swallowed, so the process keeps its private record when sharing cannot be set
  // up.
  try {
    CairnSetupSharing();
  } catch (...) {
    // Only allocation can fail here; the private record stays in use.
  }
}

void SetColoursDone() noexcept {
  // These flags are only ever set to 1 here. The write happens even when the flag is already 1.
  TRecordWrite w(R().colours_done);
  R().colours_done = 1;
}
void SetDefDirDone() noexcept {
  TRecordWrite w(R().def_dir_done);
  R().def_dir_done = 1;
}
void SetAllSettingsDone() noexcept {
  TRecordWrite w(R().all_settings_done);
  R().all_settings_done = 1;
}

// --- Scalars with their own rules -------------------------------------------

uint8_t GetThisTextFileWanted() noexcept { return Whole(R().text_file_not_wanted) == 0 ? 1 : 0; }
// Written with no comparison, so every call takes the lock. The setter returns nothing, so callers
// cannot tell whether the value changed.
uint8_t GetCallingTool() noexcept { return Whole(R().calling_tool); }
void SetCallingTool(uint8_t tool) noexcept {
  TRecordWrite w(R().calling_tool);
  R().calling_tool = tool;
}
uint8_t GetLogging() noexcept { return Whole(R().logging); }
// Always returns true. The process-wide keeping_log follows the new value only after the record
// lock is released, and a failure to write the pending notice is ignored.
bool SetLogging(uint8_t on) noexcept {
  {
    TRecordWrite w(R().logging);
    R().logging = on;
  }
  keeping_log = on != 0;
  try {
    CairnWritePendingNotice();
  } catch (...) {
  }
  return true;
}
void IncTimesEndOfTextHeaderCut() noexcept {
  // Unsigned arithmetic makes the step from the largest int32_t to the smallest well defined.
  TRecordWrite w(R().times_end_of_text_header_cut);
  // Wraps like the 32-bit counter it is.
  R().times_end_of_text_header_cut =
      static_cast<int32_t>(static_cast<uint32_t>(R().times_end_of_text_header_cut) + 1u);
}

// Only kinds 0, 1 and 2 have a field; any other kind gives null.
static int16_t* BaseHeadingsWidthField(uint8_t kind) {
  switch (kind) {
    case 0: return &R().base_headings_width_0;
    case 1: return &R().base_headings_width_1;
    case 2: return &R().base_headings_width_2;
    default: return nullptr;
  }
}
int16_t GetBaseHeadingsWidth(uint8_t kind) noexcept {
  const int16_t* f = BaseHeadingsWidthField(kind);
  // A kind with no field reads as 2, which is the default that AllDefaults gives kinds 0 and 2.
  return f != nullptr ? Whole(*f) : 2;
}
bool SetBaseHeadingsWidth(uint8_t kind, int16_t width) noexcept {
  int16_t* f = BaseHeadingsWidthField(kind);
  return f != nullptr && SetScalar(*f, width);
}

void GetTempVariant(TCairnVariant* out) noexcept { GetRecord(R().temp_variant, out); }
bool SetTempVariant(const TCairnVariant* value) noexcept {
  // Types that VariantValueBytes does not know are refused before any lock is taken.
  if (value == nullptr || VariantValueBytes(value->vt) < 0) return false;
  TCairnVariant& stored = R().temp_variant;
  TRecordWrite w(stored);
  // The comparison runs under the lock, so the decision and the store see the same stored value.
  if (SameVariant(stored, *value)) return false;
  stored = *value;
  return true;
}

void GetTemp2Longint(int32_t* out2) noexcept {
  // A null out is ignored. Two int32_t values are copied in one read.
  if (out2 != nullptr) CopyWhole(out2, R().temp2_longint, sizeof R().temp2_longint);
}
bool SetTemp2Longint(const int32_t* values2) noexcept {
  if (values2 == nullptr) return false;
  TRecordWrite w(R().temp2_longint);
  // Both values are compared and stored together; a change in either one counts.
  if (std::memcmp(R().temp2_longint, values2, sizeof R().temp2_longint) == 0) return false;
  std::memcpy(R().temp2_longint, values2, sizeof R().temp2_longint);
  return true;
}
void GetTemp2Int64(int64_t* out2) noexcept {
  if (out2 != nullptr) CopyWhole(out2, R().temp2_int64, sizeof R().temp2_int64);
}
bool SetTemp2Int64(const int64_t* values2) noexcept {
  if (values2 == nullptr) return false;
  TRecordWrite w(R().temp2_int64);
  if (std::memcmp(R().temp2_int64, values2, sizeof R().temp2_int64) == 0) return false;
  std::memcpy(R().temp2_int64, values2, sizeof R().temp2_int64);
  return true;
}

// --- Texts with their own rules ---------------------------------------------

int32_t GetATempString(int32_t kind, char16_t* buffer, int32_t capacity) noexcept {
  // Kind 1 selects the first string; every other kind, including invalid ones, selects the second.
  auto& f = kind == 1 ? R().temp_string_1 : R().temp_string_2;
  // The text is copied whole and terminated first, so CopyOut never works on the live field. The
  // return value is whatever CopyOut reports for the caller's buffer and capacity.
  return CopyOut(TFieldText(f).View(), buffer, capacity);
}
bool SetATempString(const char16_t* text, int32_t kind) noexcept {
  return SetText(kind == 1 ? R().temp_string_1 : R().temp_string_2, text);
}
int32_t GetConc_Context_W_TXT_Marker(char16_t* buffer, int32_t capacity) noexcept {
  return CopyOut(TFieldText(R().conc_context_w_txt_marker).View(), buffer, capacity);
}
bool SetConc_Context_W_TXT_Marker(const char16_t* text) noexcept {
  return SetText(R().conc_context_w_txt_marker, text);
}
int32_t GetConc_SW_TXT_Marker(char16_t* buffer, int32_t capacity) noexcept {
  return CopyOut(TFieldText(R().conc_sw_txt_marker).View(), buffer, capacity);
}
bool SetConc_SW_TXT_Marker(const char16_t* text) noexcept { return SetText(R().conc_sw_txt_marker, text); }
void GetSplitterEOTMarker(char16_t* out31) noexcept {
  // The caller's buffer must hold as many bytes as the stored field; the terminated copy is
  // written in full, padding included.
  if (out31 != nullptr) std::memcpy(out31, TFieldText(R().splitter_eot_marker).units, sizeof R().splitter_eot_marker);
}
bool SetSplitterEOTMarker(const char16_t* text) noexcept { return SetText(R().splitter_eot_marker, text); }
const char16_t* GetEndOfTextHeader() noexcept {
  thread_local char16_t copy[sizeof R().end_of_text_header / 2];
  return TextCopy(copy, R().end_of_text_header);
}
bool SetEndOfTextHeader(const char16_t* text) noexcept { return SetText(R().end_of_text_header, text); }
const char16_t* GetTheLogFilename() noexcept {
  thread_local char16_t copy[sizeof R().log_filename / 2];
  return TextCopy(copy, R().log_filename);
}
bool SetTheLogFileName(const char16_t* text) noexcept {
  if (!SetText(R().log_filename, text)) return false;
  try {
    SetLogFilename(TFieldText(R().log_filename).View());
  } catch (...) {
  }
  return true;
}

const char16_t* GetDefaultTextSpecs() noexcept {
  thread_local char16_t copy[sizeof R().default_text_specs / 2];
  TextCopy(copy, R().default_text_specs);
  // A field that was never set reads as the literal "*.*", returned instead of the thread's
  // buffer.
  return copy[0] == 0 ? u"*.*" : copy;
}
bool SetDefaultTextSpecs(const char16_t* text) noexcept {
  std::u16string_view s = CallerText(text, sizeof R().default_text_specs / 2);
  // Empty input is stored as ".", so this setter never leaves the field empty.
  if (s.empty()) s = u".";
  return SetPlainText(R().default_text_specs, s);
}

static char16_t* LastUsedFileField(uint8_t list_type) {
  if (list_type == lt_KW_database_list) return R().last_kw_database_file;
  if (list_type == lt_wordlist_index_list) return R().last_wordlist_index_file;
  return nullptr;
}
const char16_t* GetLastUsedFile(uint8_t list_type) noexcept {
  // A list type other than the keyword database or the wordlist index has no field and gives null.
  if (LastUsedFileField(list_type) == nullptr) return nullptr;
  auto& f = list_type == lt_KW_database_list ? R().last_kw_database_file : R().last_wordlist_index_file;
  // One buffer per list type, so the two names can be held at the same time on one thread.
  thread_local char16_t copies[2][261];
  return TextCopy(copies[list_type == lt_KW_database_list ? 0 : 1], f);
}
bool SetLastUsedFile(uint8_t list_type, const char16_t* text) noexcept {
  if (LastUsedFileField(list_type) == nullptr) return false;
  auto& f = list_type == lt_KW_database_list ? R().last_kw_database_file : R().last_wordlist_index_file;
  char16_t stored[261];
  // The stored form is built before the lock is taken. The write is unconditional, so this setter
  // reports true even when nothing changed.
  MakeStoredForm(stored, CallerText(text, 261));
  TRecordWrite w(f);
  std::memcpy(f, stored, sizeof stored);
  return true;
}

const char16_t* GetLastMainToolFileName(int32_t slot) noexcept {
  if (!IsSlot10(slot)) return nullptr;
  thread_local char16_t copies[kTenSlots][261];
  return TextCopy(copies[slot], R().last_main_tool_filenames[slot]);
}
bool SetLastMainToolFileName(int32_t slot, const char16_t* text) noexcept {
  try {
    // The extension is looked for in the whole name, however long.
    const string ext = ExtractFileExt(CallerText(text, 32768));
    // Keyword database and index files go to their list's last-used field instead of a tool slot,
    // even when the slot is out of range.
    if (ext == u".kdb") return SetLastUsedFile(lt_KW_database_list, text);
    if (ext == u".tokens") return SetLastUsedFile(lt_wordlist_index_list, text);
  } catch (...) {
    return false;
  }
  if (!IsSlot10(slot)) return false;
  // Whether the text changed is ignored, so any valid slot returns true.
  SetText(R().last_main_tool_filenames[slot], text);
  return true;
}

const char16_t* GetDefaultFolder(int32_t slot) noexcept {
  if (!IsSlot10(slot)) return nullptr;
  thread_local char16_t copies[kTenSlots][261];
  return TextCopy(copies[slot], R().default_folders[slot]);
}
bool SetDefaultFolder(int32_t slot, const char16_t* folder) noexcept {
  return IsSlot10(slot) && SetFolderText(R().default_folders[slot], folder);
}
const char16_t* GetLastOpenedFolder(int32_t slot) noexcept {
  if (!IsSlot10(slot)) return nullptr;
  thread_local char16_t copies[kTenSlots][261];
  return TextCopy(copies[slot], R().last_opened_folders[slot]);
}
bool SetLastOpenedFolder(int32_t slot, const char16_t* folder) noexcept {
  return IsSlot10(slot) && SetFolderText(R().last_opened_folders[slot], folder);
}

void GetChosenTextFiles(int32_t slot, TFilenameWideStringAndInteger* out) noexcept {
  // An invalid slot zero-fills the caller's record.
  if (!IsSlot10(slot)) return ZeroOut(out);
  GetRecord(R().chosen_text_files[slot], out);
  // The copied filename is terminated, even when the stored one fills every unit.
  if (out != nullptr) TerminateFixedText(out->filename);
}
bool SetChosenTextFiles(int32_t slot, const char16_t* filename, int32_t filecount) noexcept {
  if (!IsSlot10(slot)) return false;
  auto& e = R().chosen_text_files[slot];
  char16_t stored[261];
  MakeStoredForm(stored, CallerText(filename, 261));
  TRecordWrite w(e);
  // Filename and count are compared together, and the call reports a change only when either of
  // them differs.
  if (FixedText(e.filename) == FixedText(stored) && e.filecount == filecount) return false;
  std::memcpy(e.filename, stored, sizeof stored);
  e.filecount = filecount;
  return true;
}

void GetKeywordsSettingsReferenceCorpus(char16_t* out261) noexcept {
  auto& f = R().keywords_settings.ref_corpus_wordlist_filename;
  // The caller's buffer must hold 261 units: the whole terminated copy is written.
  if (out261 != nullptr) std::memcpy(out261, TFieldText(f).units, sizeof f);
}
bool SetKeywordsSettingsReferenceCorpus(const char16_t* text) noexcept {
  return SetText(R().keywords_settings.ref_corpus_wordlist_filename, text);
}

// --- Records with their own rules -------------------------------------------

void GetPercentColourRanges(int32_t* out4) noexcept {
  if (out4 != nullptr) CopyWhole(out4, R().percent_colour_ranges, sizeof R().percent_colour_ranges);
}
bool SetPercentColourRanges(const int32_t* colours4) noexcept {
  if (colours4 == nullptr) return false;
  TRecordWrite w(R().percent_colour_ranges);
  // Any non-zero colour turns percentage colouring on, even when the ranges themselves end up
  // unchanged.
  if (colours4[0] != 0 || colours4[1] != 0 || colours4[2] != 0 || colours4[3] != 0)
    SetShouldColourPercentages(1);
  if (std::memcmp(R().percent_colour_ranges, colours4, sizeof R().percent_colour_ranges) == 0) return false;
  std::memcpy(R().percent_colour_ranges, colours4, sizeof R().percent_colour_ranges);
  return true;
}
int32_t GetAPercentageColour(uint32_t percentage) noexcept {
  const TColor* c = R().percent_colour_ranges;
  // The bands are inclusive at the top: for example, 50 falls in tpc_34_67 and 86 in tpc_86_on.
  // Anything above 100 gives 0.
  if (percentage <= 33) return Whole(c[tpc_below_33]);
  if (percentage <= 67) return Whole(c[tpc_34_67]);
  if (percentage <= 85) return Whole(c[tpc_68_85]);
  if (percentage <= 100) return Whole(c[tpc_86_on]);
  return 0;
}

void GetTextSettings(TTextsett_rec32* out) noexcept { GetRecord(R().text_settings, out); }
bool SetTextSettings(const TTextsett_rec32* rec) noexcept {
  if (rec == nullptr) return false;
  TTextsett_rec32 stored;
  std::memcpy(static_cast<void*>(&stored), rec, sizeof stored);
  // The caller's flag is replaced by one derived from the lcid, so the stored flag always follows
  // the stored language.
  stored.Language_Requires_Unicode = LanguageRequiresUnicode(stored.language_info.lcid) ? 1 : 0;
  return SetRecord(R().text_settings, &stored);
}
bool SetLangDetails(const Tfixed_lang_details32* rec) noexcept {
  // The lock on the flag is held across the record write, so the language details and the flag
  // change together. When the details are unchanged, the flag is not recomputed.
  TRecordWrite w(R().text_settings.Language_Requires_Unicode);
  if (!SetRecord(R().text_settings.language_info, rec)) return false;
  R().text_settings.Language_Requires_Unicode =
      LanguageRequiresUnicode(R().text_settings.language_info.lcid) ? 1 : 0;
  return true;
}
bool SetTextSettingsRequirePrecomposedCharacters(uint8_t value) noexcept {
  return SetScalar(R().text_settings.RequirePrecomposedCharacters, value);
}
bool SetTextSettingsNumbersIncluded(uint8_t value) noexcept {
  return SetScalar(R().text_settings.numbers_included, value);
}
bool SetClearingDefaultMarkup(uint8_t value) noexcept {
  return SetScalar(R().text_settings.clear_default_markup, value);
}
bool SetTextSettingsMaxTexts(int32_t count) noexcept {
  // A count below 1 means no limit and is stored as the largest int32_t.
  return SetScalar(R().text_settings.max_texts, count < 1 ? int32_t{2147483647} : count);
}
void SetTextSettingsStandardMarkers(const TText_segment_rec* markers8) noexcept {
  if (markers8 == nullptr) return;
  TRecordWrite w(R().text_settings.standard_markers);
  // All kTextSegmentCount markers are replaced in one write, with no comparison, and each one is
  // terminated.
  for (int i = 0; i < kTextSegmentCount; ++i) {
    TText_segment_rec& m = R().text_settings.standard_markers[i];
    m = markers8[i];
    ForceTerminators(m);
  }
}
bool SetStandardTextMarkers(uint8_t segment, const TText_segment_rec* marker) noexcept {
  // Segments are numbered from kFirstTextSegment, so segment kFirstTextSegment is stored at index
  // 0.
  if (marker == nullptr || !InRange(segment, kFirstTextSegment, kLastTextSegment)) return false;
  TText_segment_rec& m = R().text_settings.standard_markers[segment - kFirstTextSegment];
  TRecordWrite w(m);
  m = *marker;
  ForceTerminators(m);
  return true;
}
bool SetIgnoreTags(const char16_t* units12) noexcept {
  if (units12 == nullptr) return false;
  char16_t stored[12];
  // The caller must supply 12 units; the last unit is forced to terminate the text.
  std::memcpy(stored, units12, sizeof stored);
  TerminateFixedText(stored);
  return SetWholeArray(R().text_settings.ignore_tags, stored);
}
bool SetTagTreatment(uint8_t treatment, uint8_t displaying) noexcept {
  // A non-zero displaying argument selects the display treatment; zero selects the treatment used
  // for computing.
  return SetScalar(displaying != 0 ? R().text_settings.tag_treatment_displaying
                                   : R().text_settings.tag_treatment_computing,
                   treatment);
}

bool SetKeyWordsSettingsMaxWanted(int32_t max_wanted) noexcept {
  return SetScalar(R().keywords_settings.max_wanted, max_wanted);
}
uint8_t GetKeywordsSettingsHandleAmount() noexcept { return Whole(R().keywords_settings.handle_amount); }
bool SetKeywordsHandleAmount(uint8_t amount) noexcept {
  return SetScalar(R().keywords_settings.handle_amount, amount);
}

void GetDefaultColumnsVisible(int32_t row, uint8_t* out21) noexcept {
  if (out21 == nullptr) return;
  // A row out of range gives all columns not visible.
  if (!InRange(row, 0, kDefaultColumnRows - 1)) {
    std::memset(out21, 0, kDefaultColumnCols);
    return;
  }
  CopyWhole(out21, R().default_columns_visible[row], kDefaultColumnCols);
}
bool SetDefaultColumnsVisible(int32_t row, int32_t column, uint8_t visible) noexcept {
  // Row 3 is readable but, by long-standing rule, not settable here.
  if (!InRange(row, 0, 2) || !InRange(column, 0, kDefaultColumnCols - 1)) return false;
  return SetScalar(R().default_columns_visible[row][column], visible);
}

static TSelectTextFile_RecW* TextSelectEntry(TSelectTextFile_RecW* table, int16_t entry) {
  // Entries count from 1, so entry 1 maps to the first element and entry 0 is invalid.
  return InRange(entry, 1, kTextSelectEntries) ? &table[entry - 1] : nullptr;
}
void GetTextSelectAtAllString(int16_t entry, TSelectTextFile_RecW* out) noexcept {
  if (auto* e = TextSelectEntry(R().text_select_at_all, entry)) return GetRecord(*e, out);
  ZeroOut(out);
}
bool SetTextSelectAtAllString(int16_t entry, const TSelectTextFile_RecW* rec) noexcept {
  auto* e = TextSelectEntry(R().text_select_at_all, entry);
  return e != nullptr && SetRecord(*e, rec);
}
void GetTextSelectWithinContext(int16_t entry, TSelectTextFile_RecW* out) noexcept {
  if (auto* e = TextSelectEntry(R().text_select_within_context, entry)) return GetRecord(*e, out);
  ZeroOut(out);
}
bool SetTextSelectWithinContext(int16_t entry, const TSelectTextFile_RecW* rec) noexcept {
  auto* e = TextSelectEntry(R().text_select_within_context, entry);
  return e != nullptr && SetRecord(*e, rec);
}

// --- Per-tool arrays ----------------------------------------------------------

int32_t GetToolsOpen(uint8_t tool) noexcept { return IsTool(tool) ? R().tools_open[tool] : 0; }
bool SetToolsOpen(uint8_t tool, int32_t count) noexcept {
  return IsTool(tool) && SetScalar(R().tools_open[tool], count);
}
uint8_t GetKeypressMode(uint8_t tool) noexcept { return IsTool(tool) ? R().keypress_mode[tool] : 0; }
bool SetKeyPressMode(uint8_t tool, uint8_t mode) noexcept {
  return IsTool(tool) && SetScalar(R().keypress_mode[tool], mode);
}
uint32_t GetActiveMainToolWindow(uint8_t tool) noexcept {
  return IsTool(tool) ? R().active_main_tool_window[tool] : 0;
}
bool SetActiveMainToolWindow(uint8_t tool, uint32_t wnd) noexcept {
  return IsTool(tool) && SetScalar(R().active_main_tool_window[tool], wnd);
}
uint32_t GetActiveChildToolWindow(uint8_t tool) noexcept {
  return IsTool(tool) ? R().active_child_tool_window[tool] : 0;
}
bool SetActiveChildToolWindow(uint8_t tool, uint32_t wnd) noexcept {
  return IsTool(tool) && SetScalar(R().active_child_tool_window[tool], wnd);
}

// --- Per-slot arrays ------------------------------------------------------------

uint8_t GetNewChoiceOfTextFiles(int32_t slot) noexcept {
  return IsSlot4(slot) ? R().new_choice_of_text_files[slot] : 0;
}
// The write is unconditional and reports nothing.
void SetNewChoiceOfTextFiles(int32_t slot, uint8_t value) noexcept {
  if (!IsSlot4(slot)) return;
  TRecordWrite w(R().new_choice_of_text_files[slot]);
  R().new_choice_of_text_files[slot] = value;
}
uint8_t GetRemoveDuplicatesAutomatically(int32_t slot) noexcept {
  return IsSlot4(slot) ? R().remove_duplicates_automatically[slot] : 0;
}
bool SetRemoveDuplicatesAutomatically(int32_t slot, uint8_t value) noexcept {
  // The setter accepts slots 0 to 2, while the getter reads slots 0 to 3.
  return InRange(slot, 0, 2) && SetScalar(R().remove_duplicates_automatically[slot], value);
}
uint8_t GetWizardStartsAutomatically(int32_t slot) noexcept {
  return IsSlot4(slot) ? R().wizard_starts_automatically[slot] : 0;
}
bool SetWizardStartsAutomatically(int32_t slot, uint8_t value) noexcept {
  return InRange(slot, 0, 2) && SetScalar(R().wizard_starts_automatically[slot], value);
}
// Both the getter and the setter accept slots 0 to 2 only.
uint8_t GetZipAllResults(int32_t slot) noexcept {
  return InRange(slot, 0, 2) ? R().zip_all_results[slot] : 0;
}
bool SetZipAllResults(int32_t slot, uint8_t value) noexcept {
  return InRange(slot, 0, 2) && SetScalar(R().zip_all_results[slot], value);
}
uint8_t GetOutputResultsCase(int32_t slot) noexcept {
  return InRange(slot, 0, 2) ? R().output_results_case[slot] : 0;
}
bool SetOutputResultsCase(int32_t slot, uint8_t value) noexcept {
  return InRange(slot, 0, 2) && SetScalar(R().output_results_case[slot], value);
}
uint8_t GetFastMinimalProcessing(int32_t slot) noexcept {
  return IsSlot4(slot) ? R().fast_minimal_processing[slot] : 0;
}
bool SetFastMinimalProcessing(int32_t slot, uint8_t value) noexcept {
  return IsSlot4(slot) && SetScalar(R().fast_minimal_processing[slot], value);
}
uint8_t GetUseUserFilter(int32_t slot) noexcept { return IsSlot4(slot) ? R().use_user_filter[slot] : 0; }
// The value comes before the slot here. The write is unconditional, and any valid slot returns
// true.
bool SetUseUserFilter(uint8_t value, int32_t slot) noexcept {
  if (!IsSlot4(slot)) return false;
  TRecordWrite w(R().use_user_filter[slot]);
  R().use_user_filter[slot] = value;
  return true;
}

void GetLemmaListSettings(int32_t slot, TLemmaListSettingsRec* out) noexcept {
  // An invalid slot zero-fills the caller's record, as the other per-slot record getters do.
  if (IsSlot4(slot)) return GetRecord(R().lemma_list_settings[slot], out);
  ZeroOut(out);
}
bool SetLemmaListSettings(int32_t slot, const TLemmaListSettingsRec* rec) noexcept {
  return IsSlot4(slot) && SetRecord(R().lemma_list_settings[slot], rec);
}
void GetMatchListSettings(int32_t slot, TMatchListSettingsRec* out) noexcept {
  if (IsSlot4(slot)) return GetRecord(R().match_list_settings[slot], out);
  ZeroOut(out);
}
bool SetMatchListSettings(int32_t slot, const TMatchListSettingsRec* rec) noexcept {
  return IsSlot4(slot) && SetRecord(R().match_list_settings[slot], rec);
}
bool SetMatchListBasis(int32_t slot, uint8_t basis) noexcept {
  return IsSlot4(slot) && SetScalar(R().match_list_settings[slot].basis, basis);
}
void GetStopListSettings(int32_t slot, TStoplistSettingsRec* out) noexcept {
  if (IsSlot4(slot)) return GetRecord(R().stop_list_settings[slot], out);
  ZeroOut(out);
}
bool SetStopListSettings(int32_t slot, const TStoplistSettingsRec* rec) noexcept {
  return IsSlot4(slot) && SetRecord(R().stop_list_settings[slot], rec);
}

const char16_t* GetLemmaMatchStopFilename(int32_t slot, uint8_t kind) noexcept {
  if (!IsSlot4(slot) || kind >= kLemmaMatchStopCount) return nullptr;
  // One buffer per slot and kind, so names for different slots and kinds can be held at the same
  // time.
  thread_local char16_t copies[kFourSlots][kLemmaMatchStopCount][261];
  return TextCopy(copies[slot][kind], R().lemma_match_stop_filenames[slot][kind]);
}
bool SetLemmaMatchStopFilename(int32_t slot, uint8_t kind, const char16_t* text) noexcept {
  return IsSlot4(slot) && kind < kLemmaMatchStopCount &&
         SetText(R().lemma_match_stop_filenames[slot][kind], text);
}
uint8_t GetLemmaMatchStopWanted(int32_t slot, uint8_t kind) noexcept {
  return IsSlot4(slot) && kind < kLemmaMatchStopCount ? R().lemma_match_stop_wanted[slot][kind] : 0;
}
bool SetLemmaMatchStopWanted(int32_t slot, uint8_t kind, uint8_t value) noexcept {
  return IsSlot4(slot) && kind < kLemmaMatchStopCount &&
         SetScalar(R().lemma_match_stop_wanted[slot][kind], value);
}
uint8_t GetRelationMatchWanted(int32_t slot) noexcept {
  return IsSlot4(slot) ? R().relation_match_wanted[slot] : 0;
}
bool SetRelationMatchWanted(int32_t slot, uint8_t value) noexcept {
  return IsSlot4(slot) && SetScalar(R().relation_match_wanted[slot], value);
}

// --- Menus ------------------------------------------------------------------------

void GetAllMenuCheckStates(uint8_t* out225) noexcept {
  // The caller's buffer must hold kMenuTagCount bytes.
  if (out225 != nullptr) CopyWhole(out225, R().menu_items_checked, kMenuTagCount);
}
uint8_t GetMenuItemChecked(int32_t tag) noexcept { return IsTag(tag) ? R().menu_items_checked[tag] : 0; }
bool SetMenuItemChecked(int32_t tag, uint8_t checked) noexcept {
  return IsTag(tag) && SetScalar(R().menu_items_checked[tag], checked);
}
bool ToggleMenuItem(int32_t tag) noexcept {
  if (!IsTag(tag)) return false;
  // For a valid tag the value always flips, so the call reports true.
  TRecordWrite w(R().menu_items_checked[tag]);  // so two toggles never both read the old state
  return SetMenuItemChecked(tag, GetMenuItemChecked(tag) == 0 ? 1 : 0);
}
bool ToggleOneMenuItemInGroup(int32_t tag) noexcept {
  // For a tag in this range, the tag itself toggles and the other listed members are cleared, all
  // under one lock on the whole table. Outside the range nothing changes, and the call still
  // returns true.
  if (tag >= 219 && tag <= 223) {
    TRecordWrite w(R().menu_items_checked);
    for (int32_t member : {219, 220, 221, 223}) {
      if (member == tag)
        ToggleMenuItem(member);
      else
        SetMenuItemChecked(member, 0);
    }
  }
  return true;
}
uint8_t GetPopupMenuTagInUse(int32_t tag) noexcept {
  return IsTag(tag) ? R().popup_menu_tags_in_use[tag] : 0;
}
bool SetPopupMenuTagInUse(int32_t tag, uint8_t used) noexcept {
  return IsTag(tag) && SetScalar(R().popup_menu_tags_in_use[tag], used);
}
void ClearPopupMenuTagsInUse() noexcept {
  TRecordWrite w(R().popup_menu_tags_in_use);
  std::memset(R().popup_menu_tags_in_use, 0, kMenuTagCount);
}
uint8_t GetCarryoutProcedureTagBoolean(int32_t tag) noexcept {
  return IsTag(tag) ? R().carryout_procedure_flags[tag] : 0;
}
bool SetCarryoutProcedureTagBoolean(int32_t tag, uint8_t value) noexcept {
  return IsTag(tag) && SetScalar(R().carryout_procedure_flags[tag], value);
}
void GetMenuCurrentShortcuts(uint16_t* out225) noexcept {
  if (out225 != nullptr) CopyWhole(out225, R().menu_current_shortcuts, sizeof R().menu_current_shortcuts);
}
uint16_t GetMenuShortcut(int32_t tag, uint8_t default_table) noexcept {
  if (!IsTag(tag)) return 0;
  // A non-zero default_table reads the default table; zero reads the current one.
  return default_table != 0 ? R().menu_default_shortcuts[tag] : R().menu_current_shortcuts[tag];
}
bool SetMenuShortcut(int32_t tag, uint8_t default_table, uint16_t shortcut) noexcept {
  if (!IsTag(tag)) return false;
  return SetScalar(default_table != 0 ? R().menu_default_shortcuts[tag] : R().menu_current_shortcuts[tag],
                   shortcut);
}
void SetMenuCurrentShortcutsToDefaultValues() noexcept {
  TRecordWrite w(R().menu_current_shortcuts);
  // The lock on the current table is held for the whole loop, so no reader sees a table that is
  // half copied.
  for (int32_t tag = 0; tag < kMenuTagCount; ++tag) SetMenuShortcut(tag, 0, GetMenuShortcut(tag, 1));
}

// --- Word-handling colours ----------------------------------------------------------

void GetAllWordHandlingColourRecsOfStyle(uint8_t style, TMyCanvasColourRecAndTypeface* out21) noexcept {
  if (out21 == nullptr) return;
  if (style >= kColourStyleCount) {
    // An invalid style zero-fills one whole style row. The caller's buffer must hold
    // kWordHandlingKinds entries.
    std::memset(static_cast<void*>(out21), 0, sizeof R().word_handling[0]);
    return;
  }
  CopyWhole(static_cast<void*>(out21), R().word_handling[style], sizeof R().word_handling[0]);
}
void GetWordHandlingColourRecAndTypeface(uint8_t style, uint8_t kind, TMyCanvasColourRecAndTypeface* out) noexcept {
  if (IsStyleKind(style, kind)) return GetRecord(R().word_handling[style][kind], out);
  ZeroOut(out);
}
void GetWordHandlingColourRec(uint8_t style, uint8_t kind, TMyCanvasColourRec* out) noexcept {
  if (IsStyleKind(style, kind)) return GetRecord(R().word_handling[style][kind].colourset, out);
  ZeroOut(out);
}
bool SetWordHandlingTypeface(uint8_t style, uint8_t kind, uint8_t typefaces) noexcept {
  if (!IsStyleKind(style, kind)) return false;
  auto& e = R().word_handling[style][kind];
  TRecordWrite w(e);
  // Only default_typeface is compared, but both typefaces are written, so the two stay equal.
  if (e.default_typeface == typefaces) return false;
  e.default_typeface = typefaces;
  e.highlight_typeface = typefaces;
  return true;
}
int32_t GetWordHandlingColour(uint8_t style, uint8_t kind, uint8_t which) noexcept {
  // This relies on tct_selected_background being the last colour index.
  if (!IsStyleKind(style, kind) || which > tct_selected_background) return 0;
  return Whole(R().word_handling[style][kind].colourset.colours[which]);
}
bool SetWordHandlingColour(uint8_t style, uint8_t kind, uint8_t which, int32_t colour) noexcept {
  if (!IsStyleKind(style, kind) || which > tct_selected_background) return false;
  // The normal-text kind and clNone are refused, so the normal text colour cannot be changed
  // through this setter.
  if (kind == wh_normal_text || colour == clNone) return false;
  return SetScalar(R().word_handling[style][kind].colourset.colours[which], colour);
}

// --- Windows ---------------------------------------------------------------------

void SetNewWnd(uint8_t tool, uint32_t wnd) noexcept {
  const uint32_t shell = Whole(R().shell_wnd);
  // The tool index and window go to the shell window as the two message parameters. Nothing is
  // posted for a null window, for the shell itself, or when no shell is recorded.
  if (wnd != 0 && IsTool(tool) && tool != tt_shell && shell != 0)
    PostMessageW(shell, kCairnNewWndMessage, tool, static_cast<int32_t>(wnd));
}
void UnSetWnd(uint8_t tool, uint32_t wnd) noexcept {
  const uint32_t shell = Whole(R().shell_wnd);
  // Unlike SetNewWnd, this posts even for a null window and for the shell tool.
  if (IsTool(tool) && shell != 0) PostMessageW(shell, kCairnUnSetWndMessage, tool, static_cast<int32_t>(wnd));
}

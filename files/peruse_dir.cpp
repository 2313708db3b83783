/*
 * Lists the files of a folder, and optionally the members of zip archives found there, as
 * TMySearchRec records, and walks the subfolders that match folder masks. TPeruseDir holds the
 * masks and flags, filters each directory entry by mask, attributes, excluded extension and the
 * OnCheckFileAcceptable callback, and adds a record for each file it accepts. TMySearchRecList
 * owns heap-allocated holders for those records, remembers the order it was sorted in so that Find
 * can use binary search, and writes or reads them in a little-endian stream layout. TFolderful
 * pairs one folder's name with such a list, fills it through TPeruseDir and saves or restores both
 * together. Every scanning loop stops as soon as fProcessing_files turns false.
 */
#include "files/peruse_dir.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <cstring>

#include "core/logging_utilities.h"
#include "files/dir_listing.h"
#include "files/file_names.h"
#include "files/file_ops.h"
#include "files/file_utils.h"
#include "services/my_kpsmall.h"
#include "lists/sortable_lists.h"
#include "lists/useful_classes_base.h"
#include "lists/zip/zip_archive.h"
#include "platform/coding.h"
#include "platform/file_system.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "search/words/wide_masks.h"

namespace cv {
namespace {

// TDateTime counts days from 30 December 1899, so 25569 is the day number of the Unix epoch.
constexpr TDateTime kUnixEpochDateTime = 25569.0;  // 1 January 1970
// Longest name the stored form accepts (far beyond any real path).
constexpr Integer kMaxStoredName = 32767;
// The fixed part of a stored entry: datetime, size, attr, number, padding.
constexpr Int64 kEntryFixedBytes = 20;

TDateTime LocalDateTime(Int64 sec, long nsec) {
  const time_t t = static_cast<time_t>(sec);
  struct tm lt;
  // If the local time cannot be found, the epoch is returned rather than an unconverted time.
  if (::localtime_r(&t, &lt) == nullptr) return kUnixEpochDateTime;
  // tm_gmtoff shifts UTC seconds to local wall-clock time: sec = 86400 with an offset of 3600
  // gives 25569 + 90000 / 86400, about 25570.042.
  return kUnixEpochDateTime + (static_cast<double>(sec + lt.tm_gmtoff) + nsec / 1e9) / 86400.0;
}

// Sizes are clamped into the 32-bit Size field: 5e9 bytes becomes INT32_MAX and a negative size
// becomes 0.
Integer ClampedSize(Int64 size) { return size < 0 ? 0 : size > INT32_MAX ? INT32_MAX : static_cast<Integer>(size); }

string Ext(std::u16string_view name) {
  // The extension is taken from the last dot and keeps the dot, so "a.tar.gz" gives ".gz"; a name
  // without a dot gives an empty string.
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? string() : string(name.substr(dot));
}

int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Returns -1, 0 or 1, with -1 meaning a sorts before b; SetSort and the binary search in Find both
// rely on this key.
int CompareKey(TMySearchRecSort how, const TMySearchRec& a, const TMySearchRec& b) {
  switch (how) {
    case sr_sort_by_name: return Sign(CompareText(a.ShortName, b.ShortName));
    case sr_sort_by_date: return Sign(b.DateTime - a.DateTime);  // newest first
    // The comparison result is a bool, which converts to 1 or 0.
    case sr_sort_by_size: return a.Size < b.Size ? -1 : a.Size > b.Size;
    case sr_sort_by_attr: return a.Attr < b.Attr ? -1 : a.Attr > b.Attr;
    case sr_sort_by_extension: return Sign(CompareText(Ext(a.ShortName), Ext(b.ShortName)));
    default: return 0;
  }
}

// Two entries are the same only when size, date and name all match; entries with equal sort keys
// can still differ.
bool SameEntry(const TMySearchRec& a, const TMySearchRec& b) {
  return a.Size == b.Size && a.DateTime == b.DateTime && a.ShortName == b.ShortName;
}

// Stream helpers (little-endian, exact transfers).
void PutBytes(TStream& s, const std::string& b) { s.WriteBuffer(b.data(), static_cast<Int64>(b.size())); }

void PutStr(std::string& b, std::u16string_view v) {
  // A string is stored as its count of UTF-16 code units, followed by the units themselves.
  PutFixed32(b, static_cast<std::uint32_t>(v.size()));
  PutUtf16(b, v);
}

std::uint32_t Get32(TStream& s) {
  std::uint8_t b[4];
  // Reads exactly four bytes before decoding them.
  s.ReadBuffer(b, 4);
  return DecodeFixed32(b);
}

string GetStr(TStream& s, const char16_t* routine) {
  const auto n = static_cast<Integer>(Get32(s));
  // The length is checked against kMaxStoredName and the bytes left in the stream before anything
  // is allocated, so a bad count throws EFileReadError instead of reading past the data.
  if (n < 0 || n > kMaxStoredName || static_cast<Int64>(n) * 2 > s.Remaining()) throw EFileReadError(routine);
  std::string raw(static_cast<std::size_t>(n) * 2, '\0');
  s.ReadBuffer(raw.data(), static_cast<Int64>(raw.size()));
  string out;
  Cursor c(raw);
  // Decodes n UTF-16 code units from the 2 * n raw bytes.
  c.GetUtf16(static_cast<std::size_t>(n), out);
  return out;
}

string NativeMask(std::u16string_view s) {
  string out(s);
  // Backslashes become slashes so masks and zip member names use the same separator as native
  // paths.
  std::replace(out.begin(), out.end(), u'\\', u'/');
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// TMySearchRecList

TMySearchRecList::~TMySearchRecList() { Clear(); }

TMySearchRecHolder* TMySearchRecList::Holder(Integer i) const {
  // An out-of-range index gives nullptr, and the accessors below treat that as "no record".
  if (i < 0 || i >= Count()) return nullptr;
  return static_cast<TMySearchRecHolder*>(Items(i));
}

// The list owns each new holder, and Clear deletes it.
Integer TMySearchRecList::AddRec(const TMySearchRec& r) { return Add(new TMySearchRecHolder(r)); }

void TMySearchRecList::Clear() {
  // An empty list has no order, so the sort mark is reset along with the items.
  fSort = sr_sort_none;
  // TList stores untyped pointers, so each holder is deleted through its real type before the
  // pointers are dropped.
  for (Integer i = 0; i < Count(); ++i) delete static_cast<TMySearchRecHolder*>(Items(i));
  TList::Clear();
}

void TMySearchRecList::SetSort(TMySearchRecSort wanted) {
  if (wanted == fSort) return;
  // sr_sort_none only marks the list as unsorted and does not reorder it; lists of zero or one
  // item need no sorting.
  if (wanted != sr_sort_none && Count() > 1) {
    void** items = List();
    // stable_sort keeps entries with equal keys in their existing order, and only the holder
    // pointers move.
    std::stable_sort(items, items + Count(), [wanted](void* a, void* b) {
      return CompareKey(wanted, static_cast<TMySearchRecHolder*>(a)->data,
                        static_cast<TMySearchRecHolder*>(b)->data) < 0;
    });
  }
  fSort = wanted;
}

Integer TMySearchRecList::ScanFor(const TMySearchRec& item) const {
  for (Integer i = 0; i < Count(); ++i)
    if (SameEntry(Holder(i)->data, item)) return i;
  return -1;
}

Integer TMySearchRecList::Find(const TMySearchRec& item) const {
  // An unsorted list has no usable order, so it is searched entry by entry.
  if (fSort == sr_sort_none) return ScanFor(item);
  Integer low = 0, high = Count() - 1;
  while (low <= high) {
    // Lets the process respond to events on every step of the search.
    MyYieldProcess();
    const Integer middle = low + (high - low) / 2;
    const TMySearchRec& m = Holder(middle)->data;
    // The midpoint's key is compared with the item's under the list's current order, for example
    // newest first when sorted by date.
    const int c = CompareKey(fSort, m, item);
    if (c == 0) {
      if (SameEntry(m, item)) return middle;
      // Equal keys do not prove the same entry, and equal-key entries may lie on either side of
      // middle, so the whole list is scanned.
      return ScanFor(item);  // the same key, another entry
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

TMySearchRec TMySearchRecList::GetAMySearchRec(Integer i) const {
  const TMySearchRecHolder* h = Holder(i);
  // An out-of-range index gives a default-constructed record.
  return h ? h->data : TMySearchRec{};
}

void TMySearchRecList::SaveToStream(TStream& stream) const {
  std::string b;
  // The count comes first, then one fixed 20-byte block and one name per entry, all built in
  // memory and written with a single call.
  PutFixed32(b, static_cast<std::uint32_t>(Count()));
  for (Integer i = 0; i < Count(); ++i) {
    const TMySearchRec& r = Holder(i)->data;
    std::uint64_t bits;
    // The double's bits are copied as they stand so that the date is read back exactly.
    std::memcpy(&bits, &r.DateTime, 8);
    PutFixed64(b, bits);
    // Size and Attr are stored as unsigned 32-bit values and turned back into Integer on reading.
    PutFixed32(b, static_cast<std::uint32_t>(r.Size));
    PutFixed32(b, static_cast<std::uint32_t>(r.Attr));
    PutFixed16(b, static_cast<std::uint16_t>(r.Number_Within_Zip));
    PutFixed16(b, 0);
    PutStr(b, r.ShortName);
  }
  PutBytes(stream, b);
}

void TMySearchRecList::ReadFromStream(TStream& stream) {
  static constexpr char16_t kRoutine[] = u"TMySearchRecList.ReadFromStream";
  const auto count = static_cast<Integer>(Get32(stream));
  // Each entry needs at least its 20 fixed bytes plus 4 bytes of name length, so a count that
  // would need more than the stream holds is refused before the loop.
  if (count < 0 || static_cast<Int64>(count) * (kEntryFixedBytes + 4) > stream.Remaining())
    throw EFileReadError(kRoutine);
  for (Integer i = 0; i < count; ++i) {
    std::uint8_t fixed[kEntryFixedBytes];
    stream.ReadBuffer(fixed, kEntryFixedBytes);
    TMySearchRec r;
    const std::uint64_t bits = DecodeFixed64(fixed);
    // Reverses the bit copy made in SaveToStream.
    std::memcpy(&r.DateTime, &bits, 8);
    r.Size = static_cast<Integer>(DecodeFixed32(fixed + 8));
    r.Attr = static_cast<Integer>(DecodeFixed32(fixed + 12));
    r.Number_Within_Zip = static_cast<SmallInt>(DecodeFixed16(fixed + 16));
    // The name is read after the fixed block, matching the write order.
    r.ShortName = GetStr(stream, kRoutine);
    AddRec(r);
  }
}

// ---------------------------------------------------------------------------
// TFolderful

TFolderful::TFolderful(const string& ADirname)
    : fThisList(std::make_unique<TMySearchRecList>()), fDirname(IncludeTrailingPathDelimiter(ADirname)) {}

TFolderful::~TFolderful() { Clear(); }

void TFolderful::FillList(TPeruseDir& t) {
  // Clear may have dropped the list, so a new one is made before filling.
  if (!fThisList) fThisList = std::make_unique<TMySearchRecList>();
  // New records are appended to any the list already holds.
  t.HandleAllFilesIn(fDirname, fThisList.get());
}

void TFolderful::Clear() { fThisList.reset(); }

bool TFolderful::SaveToStream(TStream& stream) const {
  std::string b;
  // The header is the sort byte, starts, ends and dirnum as 32-bit values, and the folder name;
  // the list follows it.
  PutFixed8(b, fSort);
  PutFixed32(b, static_cast<std::uint32_t>(fstarts));
  PutFixed32(b, static_cast<std::uint32_t>(fends));
  PutFixed32(b, static_cast<std::uint32_t>(fdirnum));
  PutStr(b, fDirname);
  PutBytes(stream, b);
  if (fThisList) {
    fThisList->SaveToStream(stream);
  } else {
    // With no list, an empty one is written so that ReadFromStream always finds a list after the
    // header.
    TMySearchRecList empty;
    empty.SaveToStream(stream);
  }
  return true;
}

bool TFolderful::ReadFromStream(TStream& stream) {
  static constexpr char16_t kRoutine[] = u"TFolderful.ReadFromStream";
  std::uint8_t sort;
  stream.ReadBuffer(&sort, 1);
  // A sort byte beyond the last known order marks the data as unreadable.
  if (sort > sr_sort_by_extension) throw EFileReadError(kRoutine);
  const auto starts = static_cast<Integer>(Get32(stream));
  const auto ends = static_cast<Integer>(Get32(stream));
  const auto dirnum = static_cast<Integer>(Get32(stream));
  string dirname = GetStr(stream, kRoutine);
  // Everything is read into locals first, so if reading throws, the object keeps its previous
  // state.
  auto list = std::make_unique<TMySearchRecList>();
  list->ReadFromStream(stream);
  fSort = static_cast<TMySearchRecSort>(sort);
  fstarts = starts;
  fends = ends;
  fdirnum = dirnum;
  fDirname = std::move(dirname);
  fThisList = std::move(list);
  return true;
}

string TFolderful::fGetAShortName(Integer i) const {
  // An empty name stands for an index with no record or a missing list.
  return fThisList && fThisList->Holder(i) ? fThisList->Holder(i)->data.ShortName : string();
}

string TFolderful::fGetAFullname(Integer i) const {
  // The full name is the folder name, which ends with a delimiter, followed by the stored short
  // name.
  return fThisList && fThisList->Holder(i) ? fDirname + fThisList->Holder(i)->data.ShortName : string();
}

TMySearchRec TFolderful::fGetASearchRec(Integer i) const {
  return fThisList ? fThisList->GetAMySearchRec(i) : TMySearchRec{};
}

TMySimpleSearchRec TFolderful::fGetASimpleSearchRec(Integer i) const {
  TMySimpleSearchRec s;
  if (!fThisList || !fThisList->Holder(i)) return s;
  const TMySearchRec& r = fThisList->Holder(i)->data;
  s.DateTime = r.DateTime;
  s.Size = r.Size;
  s.ShortName = r.ShortName;
  return s;
}

Int64 TFolderful::GetAFileSize(Integer i) const {
  // -1 distinguishes "no such record" from a file of size 0.
  return fThisList && fThisList->Holder(i) ? fThisList->Holder(i)->data.Size : -1;
}

bool TFolderful::fGetIsZipfile(Integer i) const {
  // Only zip members have a position above 0; plain files store 0.
  return fThisList && fThisList->Holder(i) && fThisList->Holder(i)->data.Number_Within_Zip > 0;
}

void TFolderful::fSetAFullName(Integer i, const string& name) {
  TMySearchRecHolder* h = fThisList ? fThisList->Holder(i) : nullptr;
  if (h == nullptr) return;
  const string old = fDirname + h->data.ShortName;
  // The rename refuses to replace an existing file; on failure it throws and the record keeps its
  // old name.
  if (FileSystem().RenameNoReplace(SysPath(old), SysPath(name)) != 0)
    throw EFileRenameError(Format(u"cannot rename %s", {old}));
  // Only the file-name part of the new name is stored; the folder name stays fDirname.
  h->data.ShortName = ExtractFileName(name);
}

Integer TFolderful::fGetTotalFiles() const {
  // Reports 0 while processing is off, whatever the list holds.
  return fProcessing_files && fThisList ? fThisList->Count() : 0;
}

void TFolderful::fSetSort(TMySearchRecSort wanted) {
  if (fThisList) fThisList->SetSort(wanted);
  // fSort is kept even without a list, so SaveToStream still writes the requested order.
  fSort = wanted;
}

// ---------------------------------------------------------------------------
// TPeruseDir

TPeruseDir::TPeruseDir(const string& filemask, const string& dirmask, const string& zipmask,
                       const string& excluded_dirs_mask, const string& excluded_exts, bool ACheckingMACOS_files,
                       bool zips_too, bool aTreatZipsLikeAnyOtherFile, bool AAcceptSystemFiles,
                       bool AAcceptHiddenFiles)
    : fFilemaskStr(filemask),
      fZipExtension(u".zip"),
      fCheckingMACOS_files(ACheckingMACOS_files),
      fTreatZipsLikeAnyOtherFile(aTreatZipsLikeAnyOtherFile),
      fAcceptSystemFiles(AAcceptSystemFiles),
      fAcceptHiddenFiles(AAcceptHiddenFiles),
      fExamineZips(zips_too) {
  BuildAMask(fExtExcludeMasks, excluded_exts);
  // Backslashes in the excluded-folder masks are turned into slashes before the masks are split.
  BuildAMask(fDirExcludeMasks, NativeMask(excluded_dirs_mask));
  BuildAMask(fDirmasks, dirmask);
  BuildAMask(fZipMasks, zipmask);
  // Must run after fDirExcludeMasks is built, since it edits those masks in place.
  EnsureExcludedFoldersHavePathmarks();
}

bool TPeruseDir::fIsAZipfile(std::u16string_view name) const {
  const std::size_t n = fZipExtension.size();
  // At least five characters are needed, so a bare ".zip" is not taken for an archive.
  return name.size() >= 5 && name.size() >= n && SameText(name.substr(name.size() - n), fZipExtension);
}

bool TPeruseDir::IsDot_UnderscoreFile(std::u16string_view name) {
  // Files whose names start with "._", such as the metadata files macOS writes, are caught by this
  // test.
  return name.size() >= 2 && name[0] == u'.' && name[1] == u'_';
}

bool TPeruseDir::HasExcludedExtension(std::u16string_view name) const {
  if (fExtExcludeMasks.empty()) return false;
  const string ext = Ext(name);
  // A name without an extension never counts as excluded.
  return !ext.empty() && WhereInAMask(ext, fExtExcludeMasks) >= 0;
}

bool TPeruseDir::IsExcludedFolder(std::u16string_view path) const {
  return !fDirExcludeMasks.empty() && WhereInAMask(path, fDirExcludeMasks) >= 0;
}

void TPeruseDir::EnsureExcludedFoldersHavePathmarks() {
  for (string& m : fDirExcludeMasks)
    if (!m.empty() && m.compare(0, 2, u"*/") != 0) m.insert(0, u"*/");
}

void TPeruseDir::ZipSkipped() {
  // The handler, if any, is told that the archive was skipped in whole or in part.
  if (OnZipProblem) OnZipProblem(this);
}

void TPeruseDir::AddAZip(TMySearchRecList* list, const string& folder, const string& zipname) {
  const string archive = IncludeTrailingPathDelimiter(folder) + zipname;
  std::unique_ptr<TZipArchiveReader> zip;
  try {
    zip = std::make_unique<TZipArchiveReader>(archive);
  } catch (const std::exception&) {
    // Scanning carries on with the folder's other entries.
    ZipSkipped();  // a damaged archive hides nothing else of its folder
    return;
  }
  if (OnZipStartReading) OnZipStartReading(archive);
  ++fzips_examined;
  const TFileFacts facts = FileFacts(archive);
  // Every member gets the archive's own modification time.
  const TDateTime when = LocalDateTime(facts.mtime_sec, facts.mtime_nsec);
  const Integer count = zip->MemberCount();
  bool refused = false;
  // Members are numbered from 1, and that number is stored in Number_Within_Zip, where 0 means
  // "not in a zip".
  for (Integer i = 1; i <= count && fProcessing_files; ++i) {
    MyYieldProcess();
    if (OnZipReading) OnZipReading(i - 1, count);
    const string stored = NativeMask(zip->MemberName(i));
    // Names ending in "/" are folder entries inside the archive and are skipped.
    if (stored.empty() || stored.back() == u'/') continue;  // folder entries are not files
    if (WhereInAMask(stored, fZipMasks) < 0 || HasExcludedExtension(stored)) continue;
    // Names that would lead out of the archive, and positions the record
    // cannot hold, are refused rather than cut.
    if (!IsSafeZipMemberName(stored) || i > SHRT_MAX) {
      refused = true;
      continue;
    }
    ++ftotal_files_in_zips;
    TMySearchRec r;
    // A member's ShortName is the archive's full path, then "/", then the member's name inside the
    // archive.
    r.ShortName = archive + u"/" + stored;
    r.DateTime = when;
    r.Size = ClampedSize(zip->MemberSize(i));
    r.Attr = faArchive;
    r.Number_Within_Zip = static_cast<SmallInt>(i);
    // With no callback every member is accepted; a null list still counts the member but stores
    // nothing.
    if ((!OnCheckFileAcceptable || OnCheckFileAcceptable(r, true)) && list != nullptr) list->AddRec(r);
  }
  // The problem handler is called once per archive, however many members were refused.
  if (refused) ZipSkipped();
  if (OnDoneZipReading) OnDoneZipReading(fzips_examined);
}

bool TPeruseDir::HandleAllFilesIn(const string& dir, TMySearchRecList* list) {
  if (!fProcessing_files) return false;
  bool result = false;
  try {
    if (keeping_log) AddToLogFile(Format(u"searching %s for %s", {dir, fFilemaskStr}));
    const string folder = IncludeTrailingPathDelimiter(dir);
    std::vector<TDirEntry> entries;
    TFileHandle dir_handle;
    // A folder that cannot be read gives false.
    if (!ReadDirectory(folder, entries, TDirEntryKinds::kAll, &dir_handle)) return false;
    // The file system of the open folder handle is used below to read each entry's status relative
    // to that folder.
    TFileSystem& fs = dir_handle.fs();

    if (fExamineZips) {
      const std::size_t dot = fFilemaskStr.find(u'.');
      // The zip pattern keeps the file mask's part before its first dot and adds ".zip": "*.txt"
      // gives "*.zip", "report.txt" gives "report.zip", and a mask with no dot gives "*.zip".
      const string pattern = (dot == string::npos ? string(u"*") : fFilemaskStr.substr(0, dot)) + fZipExtension;
      for (const TDirEntry& e : entries) {
        if (!fProcessing_files) break;
        if (e.is_dir || !MatchesMask(e.name, pattern)) continue;
        AddAZip(list, folder, e.name);
        MyYieldProcess();
      }
    }

    std::vector<string> pieces;
    // The file mask may hold several patterns, and each is matched in turn against the same
    // entries.
    BuildAMask(pieces, fFilemaskStr);
    for (const string& piece : pieces) {
      if (piece.empty()) continue;
      // Once processing stops, each remaining pattern only logs and is skipped.
      if (!fProcessing_files) {
        if (keeping_log) AddToLogFile(u"processing stopped");
        continue;
      }
      for (const TDirEntry& e : entries) {
        if (!fProcessing_files) break;
        if (!MatchesMask(e.name, piece)) continue;
        if (e.is_dir) {
          MyYieldProcess();
          continue;
        }
        TFileStat st;
        // Entries whose status cannot be read, and links that lead to folders, are skipped.
        if (fs.StatusAt(dir_handle.get(), e.raw, st, true) != 0 || st.IsFolder()) continue;  // a link to a folder
        // A regular file is marked faArchive and anything else faSysFile; a mode with no write bit
        // adds faReadOnly, and a name starting with "." adds faHidden.
        Integer attr = st.IsRegular() ? faArchive : faSysFile;
        if ((st.mode & 0222) == 0) attr |= faReadOnly;
        if (e.name[0] == u'.') attr |= faHidden;
        if (((attr & faSysFile) && !fAcceptSystemFiles) || ((attr & faHidden) && !fAcceptHiddenFiles) ||
            (fCheckingMACOS_files && IsDot_UnderscoreFile(e.name))) {
          if (keeping_log) AddToLogFile(Format(u"ignoring %s (%d)", {e.name, attr}));
          continue;
        }
        if (keeping_log) AddToLogFile(u"\t" + Format(u"found %s", {e.name}));
        if (HasExcludedExtension(e.name)) continue;
        // When zips are not treated as plain files, archives are left out here, because their
        // members were listed in the zip pass above.
        if (!fTreatZipsLikeAnyOtherFile && fIsAZipfile(e.name)) continue;
        TMySearchRec r;
        r.Size = ClampedSize(st.size);
        r.Attr = attr;
        r.ShortName = e.name;
        r.Number_Within_Zip = 0;
        r.DateTime = LocalDateTime(st.mtime_sec, st.mtime_nsec);
        if (OnCheckFileAcceptable && !OnCheckFileAcceptable(r, false)) {
          if (keeping_log) AddToLogFile(Format(u"ignoring %s (%d)", {e.name, attr}));
          continue;
        }
        // Only files from this loop set the result; zip members added above do not.
        result = true;
        if (list != nullptr) list->AddRec(r);
        MyYieldProcess();
      }
    }
  } catch (const std::exception&) {
    // Any exception thrown while listing makes the whole folder report false.
    return false;
  }
  return result;
}

void TPeruseDir::ProcessAllSubDirectories(const string& s) {
  // The trailing delimiter is removed so that joining with "/" does not double it.
  const string base = ExcludeTrailingPathDelimiter(s);
  for (std::size_t k = 0; k < fDirmasks.size(); ++k) {
    if (fDirmasks[k].empty()) continue;
    // k is passed so that every level of the descent uses the same folder mask.
    fCountAnySubDirectories(base + u"/" + fDirmasks[k], k);
  }
}

void TPeruseDir::fCountAnySubDirectories(const string& pattern, std::size_t k) {
  MyYieldProcess();
  // The pattern's folder part is the folder to list; the mask itself is applied with fDirmasks[k].
  const string folder = ExtractFileDir(pattern);
  std::vector<TDirEntry> entries;
  if (!ReadDirectory(folder, entries, TDirEntryKinds::kFoldersOnly)) return;
  const string prefix = IncludeTrailingPathDelimiter(folder);
  for (const TDirEntry& e : entries) {
    if (!fProcessing_files) break;
    // Folders whose names start with "." are never entered.
    if (!e.is_dir || e.name[0] == u'.') continue;
    if (!MatchesMask(e.name, fDirmasks[k])) continue;
    const string full = prefix + e.name;
    // An excluded folder is neither counted nor descended into, so nothing beneath it is reached.
    if (IsExcludedFolder(full)) continue;
    ++fsubdir_counter;
    if (OnFoundDir) OnFoundDir(full);
    MyYieldProcess();
    // Recursion only descends through folders that match the mask, so a folder whose name does not
    // match ends that branch.
    if (fProcessing_files) fCountAnySubDirectories(full + u"/" + fDirmasks[k], k);
  }
}

}  // namespace cv

/*
 * Attaches data to each string list entry through its object slot: an owned holder record, a
 * nested integer list, or an integer stored directly in the pointer value. TIndexCheckStringlist
 * supplies range checks, trimming and reversal, and AddOwned reports whether a sorted list took
 * the new object. CV_ADD_HOLDER uses that report to free a holder the list refused. Each
 * holder-based list installs a DeleteHolder deleter in its constructor, reads holders through
 * HolderAt, and sorts with CustomSort comparators built on Cmp3. TMySaveStringList writes and
 * reads a count-prefixed binary form, yielding to the process as it goes.
 */
#include "lists/typed/typed_lists_strings.h"

#include <cstdint>

#include "services/my_kpsmall.h"
#include "platform/coding.h"
#include "platform/sysutils.h"

namespace cv {

namespace {

// Uses only > and <, so any pair that is neither greater nor less answers 0; for floating values
// this includes NaN, which ties with everything.
template <class T>
int Cmp3(const T& a, const T& b) {
  return a > b ? 1 : (a < b ? -1 : 0);
}

// The deleter handed to OwnObjects; its H must be the type the list actually stores, because the
// object is deleted as an H.
template <class H>
void DeleteHolder(void* p) {
  delete static_cast<H*>(p);
}

// Plain integers in object slots.
void* IntToObj(Integer v) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(v)); }
// Reverses IntToObj. None of the integer-slot lists below calls OwnObjects, since a deleter would
// receive these values as if they were pointers.
Integer ObjToInt(void* p) { return static_cast<Integer>(reinterpret_cast<std::intptr_t>(p)); }

// Unchecked access for sort comparators: it requires that entry i holds a non-nil holder of type
// H.
template <class H>
const auto& Data(TStringList& list, Integer i) {
  return static_cast<H*>(list.Objects(i))->data;
}

}  // namespace

// ---------------------------------------------------------------------------
// TIndexCheckStringlist

void TIndexCheckStringlist::FreeAndNilOne(Integer i) {
  // Out-of-range indexes are ignored, so ReduceTo and Clear can call this without checking first.
  if (IndexAssignedOK(i)) SetObject(i, nullptr);  // frees an owned object
}

void TIndexCheckStringlist::ReduceTo(Integer n) {
  // A negative target empties the list, the same as ReduceTo(0).
  if (n < 0) n = 0;
  // Walks from the end so that indexes not yet visited stay valid while entries are deleted. With
  // Count 5 and n 2, entries 4, 3 and 2 go, and 2 remain.
  for (Integer i = Count() - 1; i >= n; --i) {
    // The object is freed and the slot set to nil before Delete, so Delete finds nothing left to
    // free.
    FreeAndNilOne(i);
    Delete(i);
  }
}

void TIndexCheckStringlist::ReverseTheSort() {
  const bool was_sorted = Sorted();
  // Exchange is refused on a sorted list; reversing leaves it unsorted.
  if (was_sorted) SetSorted(false);
  // With Count 5 this swaps (0,4) and (1,3) and leaves 2 in place; an empty list gives j = -1, so
  // the loop never runs.
  for (Integer i = 0, j = Count() - 1; i < j; ++i, --j) Exchange(i, j);
}

// Encodes a refusal as -at - 1 so that index 0 maps to -1 and stays distinct from success. A kept
// entry at index 3 gives -4, and -(-4) - 1 recovers 3.
Integer TIndexCheckStringlist::AddOwned(const string& s, void* obj) {
  const Integer at = AddObject(s, obj);
  // A sorted list that ignores duplicates kept the entry already there and
  // did not take obj: the caller still owns it.
  return Objects(at) == obj ? at : -at - 1;
}

// ---------------------------------------------------------------------------

// Adds s with a new holder of value; the holder is freed when the list kept
// an entry already there.
#define CV_ADD_HOLDER(H, s, value)                 \
  [&]() {                                          \
    auto* h = new H(value);                        \
    const Integer at = AddOwned(s, h);             \
    if (at < 0) {                                  \
      delete h;                                    \
      return -at - 1;                              \
    }                                              \
    return at;                                     \
  }()

// ---------------------------------------------------------------------------
// TStringListWithALongint

TStringListWithALongint::TStringListWithALongint() { OwnObjects(DeleteHolder<TLongIntHolder>); }

Integer TStringListWithALongint::AddOne(const string& s, Integer value) {
  return CV_ADD_HOLDER(TLongIntHolder, s, value);
}

// When S is already present, value is ignored and the stored integer rises by exactly one.
Integer TStringListWithALongint::AddOrIncOne(const string& s, Integer value) {
  const Integer at = IndexOf(s);
  if (at < 0) return AddOne(s, value);
  // A nil slot is skipped, and the existing index is still returned.
  if (auto* h = HolderAt<TLongIntHolder>(at)) ++h->data;
  return at;
}

Integer TStringListWithALongint::GetOne(Integer i) const {
  const auto* h = HolderAt<TLongIntHolder>(i);
  return h ? h->data : 0;
}

void TStringListWithALongint::SetOne(Integer i, Integer value) {
  if (auto* h = HolderAt<TLongIntHolder>(i)) h->data = value;
}

void TStringListWithALongint::SetTextStr(std::u16string_view text) {
  // Clear frees the holders of the old entries before parsing starts.
  Clear();
  std::size_t i = 0;
  const std::size_t n = text.size();
  Integer lines = 0;
  while (i < n) {
    // Yields once every 4096 lines so long texts do not block the process.
    if (++lines % 4096 == 0) MyYieldProcess();
    std::size_t j = i;
    while (j < n && text[j] != u'\r' && text[j] != u'\n') ++j;
    const std::u16string_view line = text.substr(i, j - i);
    // CR, LF and CR LF each end one line. An LF followed by CR ends two lines, leaving an empty
    // line between them.
    if (j < n && text[j] == u'\r') ++j;
    if (j < n && text[j] == u'\n') ++j;
    i = j;
    // The search starts at position 1, so a leading tab never splits the line and a one-character
    // line is always kept whole. For "\tx\t5" the tab at 2 gives "\tx" with 5.
    const std::size_t tab = line.size() > 1 ? line.find(u'\t', 1) : std::u16string_view::npos;
    Integer value = 0;
    // If the text after the tab is not an integer, the whole line is kept, tab included: "cat\t7"
    // gives "cat" with 7, while "cat\tx" gives "cat\tx" with -1.
    if (tab != std::u16string_view::npos && TryStrToInt(line.substr(tab + 1), value))
      AddOne(string(line.substr(0, tab)), value);
    else
      AddOne(string(line), -1);
  }
}

// The first entry always replaces the starting 0, so a list holding -1 and -3 answers -1; only an
// empty list answers 0.
Integer TStringListWithALongint::HighestFrequency() const {
  Integer best = 0;
  for (Integer i = 0; i < Count(); ++i)
    if (i == 0 || GetOne(i) > best) best = GetOne(i);
  return best;
}

void TStringListWithALongint::SortOnFreq() {
  CustomSort([](TStringList& l, Integer a, Integer b) {
    // Passing b before a reverses the comparison, which makes the order descending.
    return Cmp3(Data<TLongIntHolder>(l, b), Data<TLongIntHolder>(l, a));
  });
}

// ---------------------------------------------------------------------------
// TStringListWithASingle

TStringListWithASingle::TStringListWithASingle() { OwnObjects(DeleteHolder<TSingleHolder>); }

Integer TStringListWithASingle::AddOne(const string& s, Single value) {
  return CV_ADD_HOLDER(TSingleHolder, s, value);
}

Integer TStringListWithASingle::AddOrIncOne(const string& s, Single value) {
  const Integer at = IndexOf(s);
  if (at < 0) return AddOne(s, value);
  // Adds 1 to the stored value whatever value is passed in.
  if (auto* h = HolderAt<TSingleHolder>(at)) h->data += 1;
  return at;
}

Single TStringListWithASingle::GetOne(Integer i) const {
  const auto* h = HolderAt<TSingleHolder>(i);
  return h ? h->data : 0;
}

void TStringListWithASingle::SetOne(Integer i, Single value) {
  if (auto* h = HolderAt<TSingleHolder>(i)) h->data = value;
}

void TStringListWithASingle::SortOnFreq() {
  CustomSort([](TStringList& l, Integer a, Integer b) {
    return Cmp3(Data<TSingleHolder>(l, a), Data<TSingleHolder>(l, b));
  });
}

// ---------------------------------------------------------------------------
// TStringListWithIntAndSingle

TStringListWithIntAndSingle::TStringListWithIntAndSingle() { OwnObjects(DeleteHolder<TIntegerAndSingleHolder>); }

Integer TStringListWithIntAndSingle::AddOne(const string& s, const TIntegerAndSingleRec& value) {
  return CV_ADD_HOLDER(TIntegerAndSingleHolder, s, value);
}

Integer TStringListWithIntAndSingle::AddOrIncOne(const string& s, const TIntegerAndSingleRec& value) {
  const Integer at = IndexOf(s);
  if (at < 0) return AddOne(s, value);
  if (auto* h = HolderAt<TIntegerAndSingleHolder>(at)) ++h->data.int_;
  return at;
}

TIntegerAndSingleRec TStringListWithIntAndSingle::GetOne(Integer i) const {
  const auto* h = HolderAt<TIntegerAndSingleHolder>(i);
  return h ? h->data : TIntegerAndSingleRec{};
}

void TStringListWithIntAndSingle::SetOne(Integer i, const TIntegerAndSingleRec& value) {
  if (auto* h = HolderAt<TIntegerAndSingleHolder>(i)) h->data = value;
}

namespace {
// The string result is reduced to -1, 0 or 1 so it combines with Cmp3 results. Equal strings,
// under the list's own case rule, are then ordered by the integer.
int ByStringThenInt(TStringList& l, Integer a, Integer b) {
  int c = l.CompareStrings(l.Strings(a), l.Strings(b));
  c = c > 0 ? 1 : (c < 0 ? -1 : 0);
  return c != 0 ? c : Cmp3(Data<TIntegerAndSingleHolder>(l, a).int_, Data<TIntegerAndSingleHolder>(l, b).int_);
}
int ByIntThenSingle(TStringList& l, Integer a, Integer b) {
  const auto& x = Data<TIntegerAndSingleHolder>(l, a);
  const auto& y = Data<TIntegerAndSingleHolder>(l, b);
  const int c = Cmp3(x.int_, y.int_);
  return c != 0 ? c : Cmp3(x.s, y.s);
}
int BySingleThenInt(TStringList& l, Integer a, Integer b) {
  const auto& x = Data<TIntegerAndSingleHolder>(l, a);
  const auto& y = Data<TIntegerAndSingleHolder>(l, b);
  const int c = Cmp3(x.s, y.s);
  return c != 0 ? c : Cmp3(x.int_, y.int_);
}
}  // namespace

// Descending order swaps the arguments, which reverses the tie-break too: equal strings end up
// with the larger integer first.
void TStringListWithIntAndSingle::SortOnStrings(bool ascending) {
  if (ascending)
    CustomSort(ByStringThenInt);
  else
    CustomSort([](TStringList& l, Integer a, Integer b) { return ByStringThenInt(l, b, a); });
}
void TStringListWithIntAndSingle::SortOnInt(bool ascending) {
  if (ascending)
    CustomSort(ByIntThenSingle);
  else
    CustomSort([](TStringList& l, Integer a, Integer b) { return ByIntThenSingle(l, b, a); });
}
void TStringListWithIntAndSingle::SortOnSingle(bool ascending) {
  if (ascending)
    CustomSort(BySingleThenInt);
  else
    CustomSort([](TStringList& l, Integer a, Integer b) { return BySingleThenInt(l, b, a); });
}

// ---------------------------------------------------------------------------
// TStringListWithStringAndMeanAndSD_rec

TStringListWithStringAndMeanAndSD_rec::TStringListWithStringAndMeanAndSD_rec() {
  OwnObjects(DeleteHolder<TStringAndMeanAndSDHolder>);
}

Integer TStringListWithStringAndMeanAndSD_rec::AddOne(const string& s, const TStringAndMeanAndSD_rec& value) {
  return CV_ADD_HOLDER(TStringAndMeanAndSDHolder, s, value);
}

TStringAndMeanAndSD_rec TStringListWithStringAndMeanAndSD_rec::GetOne(Integer i) const {
  const auto* h = HolderAt<TStringAndMeanAndSDHolder>(i);
  return h ? h->data : TStringAndMeanAndSD_rec{};
}

void TStringListWithStringAndMeanAndSD_rec::SetOne(Integer i, const TStringAndMeanAndSD_rec& value) {
  if (auto* h = HolderAt<TStringAndMeanAndSDHolder>(i)) h->data = value;
}

void TStringListWithStringAndMeanAndSD_rec::SortOnMeans() {
  CustomSort([](TStringList& l, Integer a, Integer b) {
    const auto& x = Data<TStringAndMeanAndSDHolder>(l, a).score;
    const auto& y = Data<TStringAndMeanAndSDHolder>(l, b).score;
    const int c = Cmp3(x.mean, y.mean);
    return c != 0 ? c : Cmp3(x.sd, y.sd);
  });
}

// ---------------------------------------------------------------------------
// TStringListWithLongintList

TStringListWithLongintList::TStringListWithLongintList() { OwnObjects(DeleteHolder<T1LongintList>); }

Integer TStringListWithLongintList::AddOrIncOne(const string& s, Integer m) {
  Integer at = IndexOf(s);
  // A new string gets an empty sub-list, which the list owns from then on.
  if (at < 0) {
    auto* sub = new T1LongintList();
    at = AddOwned(s, sub);
    if (at < 0) {  // cannot happen after IndexOf found nothing; kept safe
      delete sub;
      at = -at - 1;
    }
  }
  T1LongintList* sub = GetSubList(at);
  // An entry whose slot is nil, for example after FreeAndNilOne, is given a fresh sub-list
  // instead.
  if (!sub) {
    sub = new T1LongintList();
    SetObject(at, sub);
  }
  bool present = false;
  // A linear scan that stops at the first match, so m is never stored twice in one sub-list.
  for (Integer i = 0; i < sub->Count() && !present; ++i) present = sub->IndexAssignedOK(i) && sub->GetAValue(i) == m;
  if (!present) sub->AddOne(m);
  // Returns the sub-list's size, not the entry index: adding m = 7 twice to a new string returns 1
  // both times.
  return sub->Count();
}

// ---------------------------------------------------------------------------
// TStringListWith2LongintList

TStringListWith2LongintList::TStringListWith2LongintList() { OwnObjects(DeleteHolder<TTwoLongIntHolder>); }

Integer TStringListWith2LongintList::AddOne(const string& s, const T2_longint_rec& value) {
  return CV_ADD_HOLDER(TTwoLongIntHolder, s, value);
}

Integer TStringListWith2LongintList::AddOrIncOne(const string& s, const T2_longint_rec& value) {
  const Integer at = IndexOf(s);
  if (at < 0) return AddOne(s, value);
  // Raises long0 by one; value is ignored for an existing string.
  if (auto* h = HolderAt<TTwoLongIntHolder>(at)) ++h->data.long0;
  return at;
}

T2_longint_rec TStringListWith2LongintList::GetOne(Integer i) const {
  const auto* h = HolderAt<TTwoLongIntHolder>(i);
  return h ? h->data : T2_longint_rec{};
}

void TStringListWith2LongintList::SetOne(Integer i, const T2_longint_rec& value) {
  if (auto* h = HolderAt<TTwoLongIntHolder>(i)) h->data = value;
}

void TStringListWith2LongintList::AddToOneFreq(Integer index, Integer freq, Integer which) {
  auto* h = HolderAt<TTwoLongIntHolder>(index);
  // An out-of-range index does nothing, and so does any which other than 0 or 1.
  if (!h) return;
  if (which == 0)
    h->data.long0 += freq;
  else if (which == 1)
    h->data.long1 += freq;
}

Integer TStringListWith2LongintList::Repeateds(Integer which) const {
  if (which != 0 && which != 1) return 0;
  Integer n = 0;
  for (Integer i = 0; i < Count(); ++i) {
    const T2_longint_rec r = GetOne(i);
    // Counts values strictly above 1: long0 values of 1, 2 and 5 give 2.
    if ((which == 0 ? r.long0 : r.long1) > 1) ++n;
  }
  return n;
}

void TStringListWith2LongintList::SortOnFreq() {
  CustomSort([](TStringList& l, Integer a, Integer b) {
    const auto& x = Data<TTwoLongIntHolder>(l, a);
    const auto& y = Data<TTwoLongIntHolder>(l, b);
    const int c = Cmp3(x.long0, y.long0);
    return c != 0 ? c : Cmp3(x.long1, y.long1);
  });
}

// ---------------------------------------------------------------------------
// Integers in the object slots

int StringListCompareDescFreq(TStringList& list, Integer index1, Integer index2) {
  // Comparing index2 before index1 puts larger counts first. Ties fall back to the strings in
  // ascending order: ("b",3), ("a",3), ("c",5) sort as c, a, b.
  const int c = Cmp3(ObjToInt(list.Objects(index2)), ObjToInt(list.Objects(index1)));
  if (c != 0) return c;
  const int s = list.CompareStrings(list.Strings(index1), list.Strings(index2));
  return s > 0 ? 1 : (s < 0 ? -1 : 0);
}

Integer TStringListWithFreqPointers::AddOne(const string& s, Integer value) {
  const Integer at = AddObject(s, IntToObj(value));
  return at;
}

Integer TStringListWithFreqPointers::AddOrIncOne(const string& s, Integer value) {
  const Integer at = IndexOf(s);
  if (at < 0) return AddOne(s, value);
  // Increments the integer in place through the slot; this class installs no deleter, so replacing
  // the slot frees nothing.
  SetObject(at, IntToObj(ObjToInt(Objects(at)) + 1));
  return at;
}

Integer TStringListWithFreqPointers::GetOne(Integer i) const { return IndexAssignedOK(i) ? ObjToInt(Objects(i)) : 0; }

void TStringListWithFreqPointers::SetOne(Integer i, Integer value) {
  if (IndexAssignedOK(i)) SetObject(i, IntToObj(value));
}

Integer TMySaveStringList::AddOne(const string& s, Integer value) { return AddObject(s, IntToObj(value)); }

Integer TMySaveStringList::GetOne(Integer i) const { return IndexAssignedOK(i) ? ObjToInt(Objects(i)) : 0; }

void TMySaveStringList::SetOne(Integer i, Integer value) {
  if (IndexAssignedOK(i)) SetObject(i, IntToObj(value));
}

bool TMySaveStringList::SaveToStream(TStream& stream) const {
  // Everything is checked before the first byte is written.
  for (Integer i = 0; i < Count(); ++i)
    if (Strings(i).size() > static_cast<std::size_t>(std::max<Integer>(global_string_safety_limit, 0))) return false;
  // The whole image is built in memory and written with a single Write, so a short write shows up
  // as a size mismatch.
  std::string bytes;
  PutFixed32(bytes, static_cast<std::uint32_t>(Count()));
  for (Integer i = 0; i < Count(); ++i) {
    if (i % 1024 == 0) MyYieldProcess();
    // The object value is present only when saving_objects_as_integer is set, so the loading list
    // must be built with the same flag.
    if (saving_objects_as_integer) PutFixed32(bytes, static_cast<std::uint32_t>(ObjToInt(Objects(i))));
    // The length prefix is the string's size, the same measure the limit check above uses.
    PutFixed32(bytes, static_cast<std::uint32_t>(Strings(i).size()));
    PutUtf16(bytes, Strings(i));
  }
  return stream.Write(bytes.data(), static_cast<Int64>(bytes.size())) == static_cast<Int64>(bytes.size());
}

bool TMySaveStringList::LoadFromStream(TStream& stream) {
  Clear();
  std::uint8_t b[4];
  // If the count itself cannot be read, the result is false and the list stays empty.
  if (stream.Read(b, 4) != 4) return false;
  const auto n = static_cast<Integer>(DecodeFixed32(b));
  // The smallest possible entry is a 4-byte length, plus 4 more bytes when objects are stored.
  const Int64 min_entry = saving_objects_as_integer ? 8 : 4;
  // With 100 bytes left and objects stored, at most 12 entries can fit, so a count of 13 throws
  // before any entry is read. A count that decodes negative is rejected the same way.
  if (n < 0 || static_cast<Int64>(n) > stream.Remaining() / min_entry)
    throw EFileReadError(u"TMySaveStringList.LoadFromStream");
  for (Integer i = 0; i < n; ++i) {
    // Yields on every entry, whereas saving yields once every 1024 entries.
    MyYieldProcess();
    Integer value = 0;
    if (saving_objects_as_integer) {
      // A short read here returns false and keeps the entries already added.
      if (stream.Read(b, 4) != 4) return false;
      value = static_cast<Integer>(DecodeFixed32(b));
    }
    // ReadAString reads the length prefix and then the characters written by SaveToStream.
    AddObject(ReadAString(stream), IntToObj(value));
  }
  return true;
}

}  // namespace cv

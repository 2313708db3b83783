/*
 * Encodes each command's results as payloads for data frames in a worker, and decodes them again
 * in the parent. Each payload starts with a one-byte tag. A command's head frame ('W', 'N', 'C' or
 * 'D') comes before the record frames that follow it, and a Take function answers false for any
 * frame it cannot read whole, which the caller turns into its `damaged` failure. Numbers are
 * fixed-width, and texts and names carry a 32-bit length before their units or bytes. Record
 * counts are checked against the bytes left before anything is allocated for them.
 */
#include "tools/jobs_data.h"

#include <algorithm>

#include "platform/coding.h"

namespace cv::tool {

namespace {

// Records go out in frames of about this many bytes.
constexpr std::size_t kFrameBytes = std::size_t{256} << 10;

// The length is the number of UTF-16 code units, not bytes; GetText reads it back the same way.
void PutText(std::string& out, std::u16string_view s) {
  PutFixed32(out, static_cast<std::uint32_t>(s.size()));
  PutUtf16(out, s);
}

void PutName(std::string& out, const std::string& s) {
  PutFixed32(out, static_cast<std::uint32_t>(s.size()));
  out += s;
}

bool GetText(Cursor& c, string& out) {
  std::uint32_t n = 0;
  return c.GetFixed32(n) && c.GetUtf16(n, out);
}

bool GetName(Cursor& c, std::string& out) {
  std::uint32_t n = 0;
  std::string_view v;
  if (!c.GetFixed32(n) || !c.GetBytes(n, v)) return false;
  out.assign(v);
  return true;
}

// A negative Int64 written through PutFixed64 as its unsigned image comes back as the same value.
bool GetInt64(Cursor& c, Int64& v) {
  std::uint64_t u = 0;
  if (!c.GetFixed64(u)) return false;
  v = static_cast<Int64>(u);
  return true;
}

// A count of records, each at least `least` bytes: checked against what is
// left before anything is made for them.
bool GetCount(Cursor& c, std::size_t least, std::uint32_t& n) {
  // Dividing instead of multiplying cannot overflow: with 100 bytes left and least 16, at most 6
  // records are allowed, so a damaged count cannot make a huge vector.
  return c.GetFixed32(n) && n <= c.remaining() / least;
}

void PutNames(std::string& out, const std::vector<std::string>& names) {
  PutFixed32(out, static_cast<std::uint32_t>(names.size()));
  for (const std::string& f : names) PutName(out, f);
}

// Appends to `names` without clearing it; the minimum of 4 is a name's length field, since a name
// may be empty.
bool GetNames(Cursor& c, std::vector<std::string>& names) {
  std::uint32_t n = 0;
  if (!GetCount(c, 4, n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    names.emplace_back();
    if (!GetName(c, names.back())) return false;
  }
  return true;
}

// Records gathered into frames of about kFrameBytes, each frame the tag,
// its count of records and the records; a frame goes out when full and at
// Finish.
class TRecordFrames {
 public:
  // Each frame is laid out as the tag, a 32-bit record count written as 0 by Start and patched by
  // Send, then the records.
  TRecordFrames(TWorkerChannel& out, char tag) : out_(out), tag_(tag) { Start(); }
  // The frame to append one record to; call Put() after each.
  std::string& frame() { return frame_; }
  // The size is checked only after a record is added, so a frame can exceed kFrameBytes by up to
  // one record.
  void Put() {
    ++count_;
    if (frame_.size() >= kFrameBytes) Send();
  }
  void Finish() {
    // No frame is sent for no records, so a source with nothing to send gives no record frame at
    // all.
    if (count_ > 0) Send();
  }

 private:
  void Start() {
    frame_.assign(1, tag_);
    PutFixed32(frame_, 0);
    count_ = 0;
  }
  void Send() {
    // The count sits just after the one-byte tag.
    EncodeFixed32(reinterpret_cast<std::uint8_t*>(frame_.data() + 1), count_);
    out_.Data(frame_);
    Start();
  }
  TWorkerChannel& out_;
  char tag_;
  std::string frame_;
  std::uint32_t count_ = 0;
};

// Sends records one by one: `put(i, frame)` appends record i.
template <typename Put>
void SendRecords(TWorkerChannel& out, char tag, std::size_t count, Put put) {
  TRecordFrames frames(out, tag);
  for (std::size_t i = 0; i < count; ++i) {
    put(i, frames.frame());
    frames.Put();
  }
  frames.Finish();
}

}  // namespace

// ---------------------------------------------------------------------------

void SendWordCounts(TWorkerChannel& out, const TWordCounts& counts) {
  // The 'W' head carries the files and the token total; one or more 'E' frames follow, each entry
  // being a word, its frequency and its text count.
  std::string head(1, 'W');
  PutNames(head, counts.files);
  PutFixed64(head, static_cast<std::uint64_t>(counts.tokens));
  out.Data(head);
  TRecordFrames entries(out, 'E');
  counts.counter.ForEachEntry([&](std::u16string_view word, Int64 freq, Integer texts) {
    std::string& f = entries.frame();
    PutText(f, word);
    PutFixed64(f, static_cast<std::uint64_t>(freq));
    PutFixed32(f, static_cast<std::uint32_t>(texts));
    entries.Put();
  });
  entries.Finish();
}

bool TakeWordCounts(std::string_view frame, TWordCounts& part, TWordFrequencyCounter& into) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  if (!c.GetFixed8(tag)) return false;
  // A head frame appends the files but overwrites tokens; any bytes left over mark it as damaged.
  if (tag == 'W') return GetNames(c, part.files) && GetInt64(c, part.tokens) && c.empty();
  if (tag != 'E') return false;
  std::uint32_t n = 0;
  // 16 is the least an entry can take: a 4-byte length for a possibly empty word, an 8-byte
  // frequency and a 4-byte text count.
  if (!GetCount(c, 16, n)) return false;
  // The whole frame is read before anything is added: a damaged frame adds
  // nothing.
  std::vector<string> words(n);
  std::vector<TWordFrequencyCounter::TEntryCounts> counts(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t texts = 0;
    if (!GetText(c, words[i]) || !GetInt64(c, counts[i].freq) || !c.GetFixed32(texts)) return false;
    counts[i].texts = static_cast<Integer>(texts);
  }
  if (!c.empty()) return false;
  for (std::uint32_t i = 0; i < n; ++i) counts[i].word = words[i];
  // A frame that reads well but overflows the totals is a hard failure, not a damaged frame.
  if (!into.AddEntryCounts(counts.data(), counts.size()))
    throw TToolError("the counts add up beyond 2^63, or the text counts beyond 2^31");
  return true;
}

// ---------------------------------------------------------------------------

void SendNgramCounts(TWorkerChannel& out, TNgramCounter& counter, std::size_t n) {
  // The 'N' head is followed by every spelling in id order ('S'), then each counted n-gram as n of
  // those ids plus its frequency and text count ('G'). The spellings must come first, because the
  // grams refer to them.
  std::string head(1, 'N');
  PutFixed64(head, static_cast<std::uint64_t>(counter.Tokens()));
  PutFixed64(head, counter.Distinct());
  out.Data(head);
  SendRecords(out, 'S', counter.Spellings(), [&](std::size_t id, std::string& f) {
    PutText(f, counter.SpellingUnits(static_cast<std::uint32_t>(id)));
  });
  TRecordFrames grams(out, 'G');
  counter.ForEachCounted([&](const std::uint32_t* ids, Int64 freq, Integer texts) {
    std::string& f = grams.frame();
    for (std::size_t j = 0; j < n; ++j) PutFixed32(f, ids[j]);
    PutFixed64(f, static_cast<std::uint64_t>(freq));
    PutFixed32(f, static_cast<std::uint32_t>(texts));
    grams.Put();
  });
  grams.Finish();
}

bool TakeNgramCounts(std::string_view frame, TNgramCounter& counter, std::size_t n, std::vector<std::uint32_t>& ids,
                     std::uint64_t input_bytes) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  std::uint32_t count = 0;
  if (!c.GetFixed8(tag)) return false;
  if (tag == 'N') {
    std::uint64_t tokens = 0, ngrams = 0;
    // Tokens beyond the Int64 range are refused before they are added.
    if (!c.GetFixed64(tokens) || tokens > 0x7FFFFFFFFFFFFFFFull || !c.GetFixed64(ngrams) || !c.empty()) return false;
    counter.AddTokens(static_cast<Int64>(tokens));
    // The list holds at least as many n-grams as the worker's: room for them
    // at once (no more, as most may be there already).  Only a hint: a
    // number beyond the words and the bytes of the texts is passed over.
    if (ngrams <= static_cast<std::uint64_t>(counter.Tokens()) && ngrams <= input_bytes)
      counter.Reserve(static_cast<std::size_t>(ngrams));
    return true;
  }
  if (tag == 'S') {
    // 6 covers a length field plus a non-empty spelling, which is the only kind accepted below.
    if (!GetCount(c, 6, count)) return false;
    string word;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!GetText(c, word) || word.empty()) return false;
      // ids[k] becomes the parent's id for the worker's spelling k. This holds only if `ids` held
      // nothing else when this worker's first 'S' frame arrived.
      ids.push_back(counter.SpellingId(word));
    }
    return c.empty();
  }
  // Each gram takes 4*n + 12 bytes: for n = 3, that is 12 bytes of ids, an 8-byte frequency and a
  // 4-byte text count, 24 in all.
  if (tag != 'G' || !GetCount(c, 4 * n + 12, count)) return false;
  // n must not exceed kMaxSize, since the ids of one gram are gathered here.
  std::uint32_t words[TNgramCounter::kMaxSize];
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      std::uint32_t id = 0;
      // An id with no spelling received so far is damage, which also catches 'G' frames that
      // arrive before their 'S' frames.
      if (!c.GetFixed32(id) || id >= ids.size()) return false;
      words[j] = ids[id];
    }
    std::uint64_t freq = 0;
    std::uint32_t texts = 0;
    if (!c.GetFixed64(freq) || !c.GetFixed32(texts)) return false;
    // A gram counted at least once fits the parent's types, and it cannot be found in more texts
    // than its number of occurrences.
    if (freq == 0 || freq > 0x7FFFFFFFFFFFFFFFull || texts == 0 || texts > 0x7FFFFFFFu || texts > freq) return false;
    counter.AddCounted(words, static_cast<Int64>(freq), static_cast<Integer>(texts));
  }
  return c.empty();
}

// ---------------------------------------------------------------------------

void SendCollocateCounts(TWorkerChannel& out, const TCollocateData& head, const TWordFrequencyCounter& counter,
                         const std::vector<Int64>& obs) {
  // The 'C' head is followed by 'T' frames, each holding a type's word, its frequency and its obs
  // value. Obs is taken by the type's position in ForEachEntry order, and is 0 past the end of
  // obs.
  std::string h(1, 'C');
  PutNames(h, head.files);
  PutFixed64(h, static_cast<std::uint64_t>(head.tokens));
  PutFixed64(h, static_cast<std::uint64_t>(head.nodes));
  out.Data(h);
  TRecordFrames types(out, 'T');
  std::size_t id = 0;
  counter.ForEachEntry([&](std::u16string_view word, Int64 freq, Integer) {
    std::string& f = types.frame();
    PutText(f, word);
    PutFixed64(f, static_cast<std::uint64_t>(freq));
    PutFixed64(f, static_cast<std::uint64_t>(id < obs.size() ? obs[id] : 0));
    ++id;
    types.Put();
  });
  types.Finish();
}

bool TakeCollocateCounts(std::string_view frame, TCollocateData& part, TWordFrequencyCounter& into,
                         std::vector<Int64>& obs) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  if (!c.GetFixed8(tag)) return false;
  if (tag == 'C') return GetNames(c, part.files) && GetInt64(c, part.tokens) && GetInt64(c, part.nodes) && c.empty();
  if (tag != 'T') return false;
  std::uint32_t n = 0;
  // 20 bytes per type: a 4-byte length, an 8-byte frequency and an 8-byte obs value.
  if (!GetCount(c, 20, n)) return false;
  // The whole frame is read before anything is added.
  std::vector<string> words(n);
  std::vector<TWordFrequencyCounter::TEntryCounts> counts(n);
  std::vector<Int64> seen(n);
  for (std::uint32_t i = 0; i < n; ++i)
    if (!GetText(c, words[i]) || !GetInt64(c, counts[i].freq) || !GetInt64(c, seen[i])) return false;
  if (!c.empty()) return false;
  for (std::uint32_t i = 0; i < n; ++i) counts[i].word = words[i];
  std::vector<std::uint32_t> numbers(n);
  // AddEntryCounts gives in numbers[i] the parent's number for entry i, so the worker's obs values
  // land on the parent's types.
  if (!into.AddEntryCounts(counts.data(), n, numbers.data())) throw TToolError("the counts add up beyond 2^63");
  // Types new to the parent start at 0.
  obs.resize(into.Distinct(), 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (numbers[i] >= obs.size()) continue;  // an empty word: no type
    // Adds in place and throws if the sum would leave the Int64 range.
    if (__builtin_add_overflow(obs[numbers[i]], seen[i], &obs[numbers[i]]))
      throw TToolError("the counts add up beyond 2^63");
  }
  return true;
}

// ---------------------------------------------------------------------------

void SendDispersion(TWorkerChannel& out, const TDispersionData& data) {
  // Each text sends its own 'D' head, then its positions in 'A' frames; a text with no positions
  // sends no 'A' frame.
  for (const TDispersionText& t : data.texts) {
    std::string head(1, 'D');
    PutName(head, t.name);
    PutFixed64(head, static_cast<std::uint64_t>(t.tokens));
    PutFixed32(head, static_cast<std::uint32_t>(t.at.size()));
    out.Data(head);
    SendRecords(out, 'A', t.at.size(),
                [&](std::size_t i, std::string& f) { PutFixed64(f, static_cast<std::uint64_t>(t.at[i])); });
  }
}

bool TakeDispersion(std::string_view frame, TDispersionData& part) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  if (!c.GetFixed8(tag)) return false;
  if (tag == 'D') {
    TDispersionText t;
    std::uint32_t hits = 0;
    if (!GetName(c, t.name) || !GetInt64(c, t.tokens) || !c.GetFixed32(hits) || !c.empty()) return false;
    part.texts.push_back(std::move(t));
    return true;
  }
  // Positions go to the latest text, so an 'A' frame that comes before any 'D' frame is damaged.
  if (tag != 'A' || part.texts.empty()) return false;
  std::uint32_t n = 0;
  if (!GetCount(c, 8, n)) return false;
  std::vector<Int64>& at = part.texts.back().at;
  for (std::uint32_t i = 0; i < n; ++i) {
    Int64 a = 0;
    if (!GetInt64(c, a)) return false;
    at.push_back(a);
  }
  return c.empty();
}

// ---------------------------------------------------------------------------

void PutHit(std::string& frame, const THitView& h, Integer word, std::u16string_view before,
            std::u16string_view after, std::size_t keep) {
  // An empty frame starts a new 'H' frame with a zero count. The caller decides when to send it,
  // through FlushHits.
  if (frame.empty()) {
    frame.assign(1, 'H');
    PutFixed32(frame, 0);
  }
  PutFixed32(frame, static_cast<std::uint32_t>(h.file));
  PutFixed64(frame, static_cast<std::uint64_t>(h.pos));
  PutFixed64(frame, static_cast<std::uint64_t>(h.len));
  PutFixed32(frame, static_cast<std::uint32_t>(word));
  PutText(frame, h.left);
  PutText(frame, h.word);
  PutText(frame, h.right);
  // Keeps the last `keep` units before the hit and the first `keep` after it. With before 10 units
  // long and keep 4, that is substr(6); when keep exceeds the size, the whole text is kept.
  PutText(frame, before.substr(before.size() - std::min(before.size(), keep)));
  PutText(frame, after.substr(0, keep));
  const auto* count = reinterpret_cast<std::uint8_t*>(frame.data() + 1);
  // Adds one to the count stored after the tag.
  EncodeFixed32(reinterpret_cast<std::uint8_t*>(frame.data() + 1), DecodeFixed32(count) + 1);
}

void FlushHits(TWorkerChannel& out, std::string& frame) {
  // No frame is sent for no hits; clearing the frame makes the next PutHit start a fresh one.
  if (frame.empty()) return;
  out.Data(frame);
  frame.clear();
}

bool TakeHits(std::string_view frame, const THitRecordFunct& hit) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  std::uint32_t n = 0;
  // 44 is the least a hit takes: 4 + 8 + 8 + 4 bytes of numbers plus five 4-byte text lengths.
  if (!c.GetFixed8(tag) || tag != 'H' || !GetCount(c, 44, n)) return false;
  string left, word, right, before, after;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t file = 0, search_word = 0;
    Int64 pos = 0, len = 0;
    if (!c.GetFixed32(file) || !GetInt64(c, pos) || !GetInt64(c, len) || !c.GetFixed32(search_word) ||
        !GetText(c, left) || !GetText(c, word) ||
        !GetText(c, right) || !GetText(c, before) || !GetText(c, after))
      return false;
    THitView v{static_cast<Integer>(file), pos, left, word, right};
    v.len = len;
    // Hits are delivered as they are read, so those before a damaged record have already reached
    // `hit` when false is returned.
    hit(v, static_cast<Integer>(search_word), before, after);
  }
  return c.empty();
}

// ---------------------------------------------------------------------------

void SendLines(TWorkerChannel& out, Int64 hits, std::string_view lines) {
  // The frame holds the tag and the hit count, then the lines as given.
  std::string frame(1, 'L');
  PutFixed64(frame, static_cast<std::uint64_t>(hits));
  frame.append(lines);
  out.Data(frame);
}

bool TakeLines(std::string_view frame, Int64& hits, std::string_view& lines) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  if (!c.GetFixed8(tag) || tag != 'L' || !GetInt64(c, hits) || hits < 0) return false;
  // Everything after the count is the lines, which may be empty.
  return c.GetBytes(c.remaining(), lines);
}

void SendLineSpan(TWorkerChannel& out, Int64 hits, Int64 end) {
  std::string frame(1, 'F');
  PutFixed64(frame, static_cast<std::uint64_t>(hits));
  PutFixed64(frame, static_cast<std::uint64_t>(end));
  out.Data(frame);
}

bool TakeLineSpan(std::string_view frame, Int64& hits, Int64& end) {
  Cursor c(frame);
  std::uint8_t tag = 0;
  // Both values must be non-negative, and nothing may follow them.
  return c.GetFixed8(tag) && tag == 'F' && GetInt64(c, hits) && hits >= 0 && GetInt64(c, end) && end >= 0 &&
         c.empty();
}

}  // namespace cv::tool

/*
 * Loads the settings and lemmatiser libraries at run time and calls their exports, each looked up
 * by name and cast to the type its header declares. TCairn attaches to the settings region and
 * writes factory defaults when the region is still empty. It turns the library's records into
 * TConcChoices and TKeywordChoices, and writes progress and search words back. TLemmatiser keeps
 * track of which lists it has loaded, so lookups on a list that was never loaded answer empty or
 * false without calling the library. TProgressBar forwards progress to a worker hook or to the
 * settings region, and draws its own line on a terminal.
 */
#include "tools/libraries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "lemmatiser_library/lemmatiser.h"
#include "settings_library/cairn7.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "stored/wdef_vocabulary.h"
#include "tools/tool_support.h"

namespace cv::tool {

// ---------------------------------------------------------------------------
// Libraries

std::string LibraryFolder() { return ExeFolder() + "/../lib"; }

// The copy beside the program is tried before the loader's search path, so a build's own library
// wins over an installed one. Only the second failure's dlerror text is reported.
void* LoadLibraryByName(const char* file_name) {
  const std::string beside = LibraryFolder() + "/" + file_name;
  void* h = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) h = ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = ::dlerror();
    throw TToolError(std::string("cannot load ") + file_name + ": " + (e ? e : "unknown error"));
  }
  return h;
}

void* Symbol(void* library, const char* name) {
  void* p = ::dlsym(library, name);
  if (!p) throw TToolError(std::string("the library has no export ") + name);
  return p;
}

// SetupCairnSharing must come before any record is read. A zero entries-wanted count is taken to
// mean an unwritten region, so all defaults are written and marked done, and DefaultsWritten then
// answers true.
TCairn::TCairn() : lib_(LoadLibraryByName("libCairn7.so")) {
  CAIRN_EXPORT(*this, SetupCairnSharing)();
  // Factory settings are never zero here: a zero means nobody wrote them.
  if (CAIRN_EXPORT(*this, GetConcSaveRecEntriesWantedPerSW)() == 0) {
    CAIRN_EXPORT(*this, SetAllDefaults)();
    CAIRN_EXPORT(*this, SetAllSettingsDone)();
    defaults_written_ = true;
  }
}

TConcChoices TCairn::ConcSettings() const {
  TConcSettingsRec32 r{};
  CAIRN_EXPORT(*this, GetConcSaveRec)(&r);
  TTextsett_rec32 t{};
  CAIRN_EXPORT(*this, GetTextSettings)(&t);
  TConcChoices c;
  c.entries_wanted_per_sw = r.entries_wanted_per_sw;
  c.horizon_left = r.context_horizons.to_left;
  c.horizon_right = r.context_horizons.to_right;
  // Copies the middle letters up to the first NUL, or the whole array when it holds no NUL.
  for (char16_t ch : t.language_info.allowable_middle_letters) {
    if (!ch) break;
    c.middle_characters += ch;
  }
  c.middles_at_right = t.language_info.allow_middles_at_right != 0;
  c.middles_at_left = t.language_info.allow_middles_at_left != 0;
  return c;
}

TKeywordChoices TCairn::KeywordsSettings() const {
  CV_keywords_settings_type32 r{};
  CAIRN_EXPORT(*this, GetKeywordsSettings)(&r);
  return {r.min_LL_P_value, r.min_freq, r.max_wanted};
}

// The current record is read first, so fields other than the percentage, the word count and the
// message keep their values. The message is cut to 200 units and NUL-terminated.
void TCairn::ReportProgress(Integer percent, Integer running_words, const std::u16string& message) const {
  tProgressParams p{};
  CAIRN_EXPORT(*this, GetProgressParams)(&p);
  p.percents[0] = percent;
  p.running_words = running_words;
  const std::size_t n = std::min<std::size_t>(message.size(), 200);
  std::memcpy(p.mensagem_curta, message.data(), n * sizeof(char16_t));
  p.mensagem_curta[n] = 0;
  CAIRN_EXPORT(*this, SetProgressParams)(&p);
}

void TCairn::RecordSearchWord(std::u16string_view typed) const {
  // At most 80 units are copied into the 81-unit zeroed field, so the last unit always stays 0.
  char16_t field[81] = {};
  const std::size_t n = std::min<std::size_t>(typed.size(), 80);
  std::memcpy(field, typed.data(), n * sizeof(char16_t));
  CAIRN_EXPORT(*this, SetConcSaveRecSearchword)(field);
}

TLemmatiser::TLemmatiser(Byte slot) : lib_(LoadLibraryByName("libCV7CorvaneLemmatiser.so")), slot_(slot) {}

// Uses dlsym directly instead of Symbol, so a missing export cannot throw from the destructor.
// Only the lists this object loaded are cleared.
TLemmatiser::~TLemmatiser() {
  // The lists belong to the library; the handle stays open for the life of
  // the process (unloading would only free what exit frees).
  auto clear = reinterpret_cast<CVWordBool (*)(uint8_t, uint8_t)>(::dlsym(lib_, "ClearOne"));
  if (clear) {
    if (lemmas_) clear(slot_, 0);
    if (stops_) clear(slot_, 2);
  }
}

// The file is checked with Status before the library is asked to read it, so a missing file gets
// its own message. Kind 0 marks the lemma list loaded; any other kind marks the stop list.
void TLemmatiser::Load(const std::string& file_name, Byte kind) {
  auto loaded = reinterpret_cast<decltype(&LoadedOne)>(Symbol(lib_, "LoadedOne"));
  const string name = U16(file_name);
  TFileStat st;
  if (FileSystem().Status(file_name, st) != 0) throw TToolError("cannot read " + file_name);
  const CVWordBool ok = loaded(slot_, name.c_str(), kind, nullptr, nullptr, nullptr, nullptr, GetUserDefaultLCID(),
                               0, 0);
  if (!ok) throw TToolError(file_name + ": no " + (kind == 0 ? "lemma" : "stop") + " list items could be read");
  (kind == 0 ? lemmas_ : stops_) = true;
}

// Returns empty when no lemma list was loaded; otherwise the library's UTF-16 answer is copied
// into a new string.
string TLemmatiser::HeadWord(const string& upper_word) const {
  if (!lemmas_) return string();
  // The lookup converts the word to the list's encoding (8-bit or UTF-16)
  // and answers the head word in UTF-16.
  auto found = reinterpret_cast<decltype(&FoundInTheList)>(Symbol(lib_, "FoundInTheList"));
  const void* r = found(slot_, upper_word.c_str(), 1, 0);
  return r ? string(static_cast<const char16_t*>(r)) : string();
}

bool TLemmatiser::IsStopWord(const string& upper_word) const {
  if (!stops_) return false;
  auto found = reinterpret_cast<decltype(&FoundInTheList)>(Symbol(lib_, "FoundInTheList"));
  return found(slot_, upper_word.c_str(), 1, 2) != nullptr;
}

// The library answers all variants joined by tabs. Empty pieces are dropped, e.g. "A\t\tB" gives
// {A, B}, and an empty answer gives no variants.
std::vector<string> TLemmatiser::VariantsOf(const string& upper_head) const {
  std::vector<string> out;
  if (!lemmas_) return out;
  auto variants = reinterpret_cast<decltype(&LemmaVariantsOf)>(Symbol(lib_, "LemmaVariantsOf"));
  const char16_t* r = variants(slot_, upper_head.c_str(), u"\t");
  if (!r) return out;
  string all(r);
  std::size_t from = 0;
  while (from <= all.size()) {
    const auto tab = all.find(u'\t', from);
    const string v = all.substr(from, tab == string::npos ? string::npos : tab - from);
    if (!v.empty()) out.push_back(v);
    if (tab == string::npos) break;
    from = tab + 1;
  }
  return out;
}

// Unlike the lookups, this asks the library even when no lemma list was loaded.
Integer TLemmatiser::HeadWordCount() const {
  auto count = reinterpret_cast<decltype(&LemmaHeadWordsCount)>(Symbol(lib_, "LemmaHeadWordsCount"));
  return count(slot_);
}

// ---------------------------------------------------------------------------
// Progress

namespace {
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TProgressBar::TProgressBar(const TCairn* cairn) : cairn_(cairn), start_(Now()), tty_(::isatty(2) == 1) {}

TProgressBar::~TProgressBar() { Finish(); }

// In a worker the hook takes the bytes and words and nothing is drawn. Otherwise `others` may
// raise done and words before the percentage is worked out. The percentage is capped at 100 and is
// 0 when total is 0, e.g. 30 of 37 bytes gives 3000/37 = 81. The settings region is written only
// when the percentage changes.
void TProgressBar::Update(Int64 done, Int64 total, Int64 words) {
  if (WorkerHooks().progress) {
    WorkerHooks().progress(done, words);
    return;
  }
  if (others) others(done, words);
  const Integer percent = total > 0 ? static_cast<Integer>(std::min<Int64>(100, done * 100 / total)) : 0;
  if (percent != last_percent_ && cairn_) {
    cairn_->ReportProgress(percent, static_cast<Integer>(std::min<Int64>(words, 0x7FFFFFFF)), u"corvane");
  }
  last_percent_ = percent;
  if (!tty_) return;
  const double t = Now();
  // No line is drawn in the first second, nor within 0.1 s of the last redraw.
  if (t - start_ < 1.0 || t - last_ < 0.1) return;
  last_ = t;
  shown_ = true;
  constexpr int kWidth = 30;
  // For 30% the bar gets 30*30/100 = 9 hashes and 21 spaces.
  const int filled = percent * kWidth / 100;
  char head[96];
  std::snprintf(head, sizeof head, "[%.*s%*s] %3d%%", filled, "##############################", kWidth - filled, "",
                static_cast<int>(percent));
  std::string line = head;
  if (files_total_ >= 0) {
    line += "  " + std::to_string(files_done_) + "/" + std::to_string(files_total_) +
            (files_total_ == 1 ? " file" : " files");
  }
  // Bytes in the unit that suits the total.
  const double scale = total >= (Int64{1} << 30) ? 1073741824.0 : total >= (Int64{1} << 20) ? 1048576.0 : 1024.0;
  const char* unit = scale > 1048576.0 ? "GB" : scale > 1024.0 ? "MB" : "KB";
  char bytes[96];
  std::snprintf(bytes, sizeof bytes, "  %.1f of %.1f %s  %lld words", static_cast<double>(done) / scale,
                static_cast<double>(total) / scale, unit, static_cast<long long>(words));
  line += bytes;
  // The runtime's text ("~ 45s to go"), from the rate so far.
  if (done > 0 && total > done) {
    // The remaining time assumes the rate so far holds: 2 s elapsed with 11.1 of 37.1 MB done
    // gives 2*26/11.1 ≈ 4.7 s. It is passed on in days.
    const double seconds = (t - start_) * static_cast<double>(total - done) / static_cast<double>(done);
    const std::string to_go = U8(TimeRemainingText(seconds / 86400.0));
    if (!to_go.empty()) line += "  " + ShownName(to_go);
  }
  const std::size_t length = line.size();
  // Spaces cover what is left of a longer previous line. The unpadded length is the one
  // remembered.
  if (length < shown_length_) line.append(shown_length_ - length, ' ');
  shown_length_ = length;
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
}

void TProgressBar::Files(Int64 done, Int64 total) {
  files_done_ = done;
  files_total_ = total;
}

void TProgressBar::Finish() {
  if (shown_) {
    // At least 60 spaces are written, then a carriage return. The reset makes a second call, such
    // as the destructor's after an explicit Finish, do nothing.
    std::fprintf(stderr, "\r%s\r", std::string(std::max<std::size_t>(shown_length_, 60), ' ').c_str());
    std::fflush(stderr);
    shown_ = false;
    shown_length_ = 0;
  }
}

}  // namespace cv::tool

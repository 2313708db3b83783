// The two stand-alone libraries of the suite, loaded by name as a tool
// loads them.  Kept apart from tool_support.h so that the settings
// library's record headers meet no other subsystem's in one unit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace cv::tool {

// ---------------------------------------------------------------------------
// Stand-alone libraries, loaded by name from the build's lib folder beside
// the program (<exe dir>/../lib), else from the loader's search path.

std::string LibraryFolder();
// dlopen; TToolError naming the library and dlerror() on failure.
void* LoadLibraryByName(const char* file_name);
void* Symbol(void* library, const char* name);

// What the commands take from the settings records.
struct TConcChoices {
  Integer entries_wanted_per_sw = 0;
  Integer horizon_left = 5, horizon_right = 5;
  string middle_characters;  // allowed inside words (apostrophes, hyphens)
  bool middles_at_right = false, middles_at_left = false;
};
struct TKeywordChoices {
  double max_p = 0;
  Integer min_freq = 0;
  Integer max_wanted = 0;
};

// The settings library, attached to the shared region.  When the region
// holds no settings yet (a fresh region is all zero), the factory defaults
// are written first.
class TCairn {
 public:
  TCairn();
  void* Handle() const { return lib_; }
  // The export `name`, typed as settings_library/cairn7.h declares it:
  // Export<decltype(&::GetAutoSaveMinutes)>("GetAutoSaveMinutes"); see
  // CAIRN_EXPORT below, which keeps the name and the type together.
  template <class F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(Symbol(lib_, name));
  }
  bool DefaultsWritten() const { return defaults_written_; }
  TConcChoices ConcSettings() const;
  TKeywordChoices KeywordsSettings() const;
  void ReportProgress(Integer percent, Integer running_words, const std::u16string& message) const;
  // Records the typed search words (cut to the record's 80 units), as a
  // concordance tool does, so that other tools see them.
  void RecordSearchWord(std::u16string_view typed) const;

 private:
  void* lib_ = nullptr;
  bool defaults_written_ = false;
};

// A settings export called through its declaration in
// settings_library/cairn7.h (which the calling unit includes).
#define CAIRN_EXPORT(cairn, name) ((cairn).Export<decltype(&::name)>(#name))

// The lemmatiser library: lemma and stop lists in this tool's slot.
class TLemmatiser {
 public:
  explicit TLemmatiser(Byte slot);
  ~TLemmatiser();
  // kind 0 lemma, 2 stop; TToolError when the file gives no items.
  void Load(const std::string& file_name, Byte kind);
  // Head word of an (upper-cased) word, empty when it is no variant.
  string HeadWord(const string& upper_word) const;
  bool IsStopWord(const string& upper_word) const;
  // The variants of a head word, in list order.
  std::vector<string> VariantsOf(const string& upper_head) const;
  Integer HeadWordCount() const;

 private:
  void* lib_ = nullptr;
  Byte slot_;
  bool lemmas_ = false;
  bool stops_ = false;
};

// ---------------------------------------------------------------------------
// Progress on standard error: shown only on a terminal and only once a run
// has lasted a second; at most ten redraws a second; always cleared.  The
// line shows the share of bytes done as a bar and a percentage, the files
// done (once Files was called), the bytes done and in all, the running words
// and the runtime's time-to-go text, estimated from the bytes done so far:
//   [#########                     ]  30%  2/6 files  11.1 of 37.1 MB  2040000 words  ~ 5s to go

class TProgressBar {
 public:
  explicit TProgressBar(const TCairn* cairn = nullptr);
  ~TProgressBar();
  // Bytes done of total, running words so far.
  void Update(Int64 done, Int64 total, Int64 words);
  // Files done of total (shown from the next Update on).
  void Files(Int64 done, Int64 total);
  void Finish();

  // When set, every Update first passes its bytes done and words through
  // it, so that what other processes have read can be added (a parent that
  // reads texts of its own while its workers read theirs).
  std::function<void(Int64& done, Int64& words)> others;

 private:
  const TCairn* cairn_;
  double start_;
  double last_ = 0;
  bool shown_ = false;
  bool tty_;
  Integer last_percent_ = -1;
  Int64 files_done_ = 0, files_total_ = -1;
  std::size_t shown_length_ = 0;  // bytes of the last line drawn
};

}  // namespace cv::tool

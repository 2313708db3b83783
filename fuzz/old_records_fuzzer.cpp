// Gives arbitrary bytes to every reader of the older record layouts.  The
// reader is named by CV_OLD_RECORD_READER (chosen_file, extra_stats,
// lang_details, mutual_info, grid_headings, text_settings, conc_settings,
// keywords: the two older keyword layouts, the input zero-padded to size);
// without it the first byte chooses.  For the readers that take a version or
// form, the next byte chooses one.  No reader may raise, read outside its
// input, or claim a whole record from fewer bytes than the record holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/classes.h"
#include "stored/convert_old_record_types.h"

namespace {

const char* const kReaders[] = {"chosen_file",   "extra_stats",   "lang_details",  "mutual_info",
                                "grid_headings", "text_settings", "conc_settings", "keywords"};
constexpr int kReaderCount = 8;
const cv::Integer kVersions[] = {0, 3, 4, 5, 6, 7, 12, 18, 19, 20, -1};

int g_reader = -1;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* name = std::getenv("CV_OLD_RECORD_READER"))
    for (int i = 0; i < kReaderCount; ++i)
      if (std::strcmp(name, kReaders[i]) == 0) g_reader = i;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  int reader = g_reader;
  if (reader < 0) {
    if (size == 0) return 0;
    reader = data[0] % kReaderCount;
    ++data;
    --size;
  }
  cv::Integer version = 0;
  if (size > 0) {
    version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    ++data;
    --size;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  cv::TBytesStream in(bytes);
  bool ok = false;
  switch (reader) {
    case 0: {
      cv::TChosenFile_BaseRec rec;
      ok = cv::TChosenFileRecFromStream(in, rec);
      Check(!ok || size >= cv::kChosenFileOldStoredSize);
      if (ok && in.Position() == static_cast<cv::Int64>(cv::kChosenFileStoredSize)) {
        // The current form written back reads back the same.
        Check(rec.FolderData >= 0);
        cv::TMemoryStream out;
        Check(cv::TChosenFileRecToStream(out, rec));
        out.SetPosition(0);
        cv::TChosenFile_BaseRec again;
        Check(cv::TChosenFileRecFromStream(out, again));
        Check(again.FolderData == rec.FolderData && again.Size == rec.Size && again.hits == rec.hits);
      }
      break;
    }
    case 1: {
      cv::TFileInfoExtraStatsRec rec;
      ok = cv::ExtraStatsRecFromStream(in, rec);
      Check(!ok || size >= 16);
      break;
    }
    case 2: {
      cv::Tfixed_lang_details32 rec;
      ok = cv::Readfixed_lang_details_rec(in, rec, version);
      Check(!ok || size >= 632);
      // Converted records always end their texts; the current layout is
      // taken as stored.
      if (version != 6 && version != 7 && version != 18)
        Check(rec.nome[50] == 0 && rec.new_win_font.fontname[100] == 0);
      break;
    }
    case 3: {
      cv::TMutual_info_settings32 rec;
      ok = cv::TMutual_info_settings32FromStream(in, rec);
      Check(!ok || size >= 32);
      break;
    }
    case 4: {
      bool whole = false;
      const cv::TGrid_head32 h = cv::ReadOldGridHeadings(in, version, whole);
      Check(!whole || size >= (version == 0 ? 40u : 60u));
      Check(whole || h.span == 0);
      break;
    }
    case 5: {
      cv::TTextsett_rec32 rec;
      ok = cv::ReadInTextSettings(in, rec, version);
      Check(!ok || size >= 2500);
      break;
    }
    case 6: {
      cv::TConcSettingsRec32 rec;
      ok = cv::ReadInConcSettRec(in, rec, version);
      Check(!ok || size >= cv::kConcSettingsOldSize);
      break;
    }
    case 7: {
      std::string image(bytes.substr(0, cv::kKeywordSettingsV5OldSize));
      image.resize(cv::kKeywordSettingsV5OldSize, '\0');
      const auto* b = reinterpret_cast<const cv::Byte*>(image.data());
      const cv::CV_keywords_settings_type32 v4 = cv::CV_keywords_settings_type32FromV4(b);
      const cv::CV_keywords_settings_type32 v5 = cv::CV_keywords_settings_type32FromV5OLd(b);
      Check(v4.source_text_filename[260] == 0 && v4.ref_corpus_wordlist_filename[260] == 0);
      Check(v5.source_text_filename[260] == 0 && v5.ref_corpus_wordlist_filename[260] == 0);
      Check(v4.settings_language.nome[50] == 0 && v5.settings_language.nome[50] == 0);
      break;
    }
  }
  Check(in.Position() >= 0 && in.Position() <= static_cast<cv::Int64>(size));
  return 0;
}

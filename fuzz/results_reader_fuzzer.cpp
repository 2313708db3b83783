// Reads arbitrary bytes as corvane results files: a concordance, a word
// list, an n-gram list, collocates and a dispersion.  The reader must refuse damage with its error, never crash, read
// out of bounds or allocate beyond the input.  The harness fixes up the
// checksum of inputs that carry a results header, so that the checks past
// it are reached too.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/coding.h"
#include "tools/results_file.h"
#include "tools/results_lists.h"
#include "tools/tool_support.h"

namespace {

void ReadAs(const std::string& bytes, cv::tool_type tool, cv::TCorvaneList list) {
  try {
    auto r = cv::tool::TResultsReader::OpenBytes(bytes, "fuzz", tool, list);
    if (list == cv::lt_concordance_list) {
      cv::Int64 seen = 0;
      cv::Integer declared = 0;
      cv::tool::ReadConcordanceBody(
          *r, [&](const cv::string&, const std::vector<cv::string>&, cv::Integer n) { declared = n; },
          [&](const cv::tool::TStoredHit&) { ++seen; });
      if (seen != declared) __builtin_trap();
    } else if (list == cv::tool::kNgramList) {
      const auto l = cv::tool::LoadNgramList(*r);
      for (const auto& e : l.counts.entries)
        if (e.freq < 1 || e.texts < 1 || e.texts > static_cast<cv::Integer>(l.counts.files.size())) __builtin_trap();
    } else if (list == cv::tool::kCollocateList) {
      const auto d = cv::tool::LoadCollocates(*r);
      if (d.nodes > d.tokens) __builtin_trap();
    } else if (list == cv::tool::kDispersionList) {
      const auto d = cv::tool::LoadDispersion(*r);
      for (const auto& t : d.texts)
        for (cv::Int64 a : t.at)
          if (a < 0 || a > t.tokens) __builtin_trap();
    } else {
      cv::tool::ReadWordListBody(
          *r, [](const std::vector<cv::string>&, cv::Int64, cv::Integer) {},
          [](cv::string, cv::Int64 freq, cv::Integer texts) {
            if (freq < 1 || texts < 1) __builtin_trap();
          });
    }
  } catch (const cv::tool::TToolError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (int fix = 0; fix < 2; ++fix) {
    if (fix == 1) {
      // The checksum over the content, as a writer would have put it.
      if (bytes.size() < cv::tool::kResultsMinSize) break;
      const std::size_t end = bytes.size() - 4;
      const auto crc = static_cast<std::uint32_t>(
          ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data() + 57), static_cast<uInt>(end - 57)));
      cv::EncodeFixed32(reinterpret_cast<std::uint8_t*>(bytes.data() + end), crc);
    }
    ReadAs(bytes, cv::tt_kwic, cv::lt_concordance_list);
    ReadAs(bytes, cv::tt_wordlist, cv::lt_word_list);
    ReadAs(bytes, cv::tool::kNgramTool, cv::tool::kNgramList);
    ReadAs(bytes, cv::tool::kCollocateTool, cv::tool::kCollocateList);
    ReadAs(bytes, cv::tool::kDispersionTool, cv::tool::kDispersionList);
  }
  return 0;
}

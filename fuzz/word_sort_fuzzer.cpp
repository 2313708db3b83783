// The Windows-like comparison on arbitrary UTF-16 (unpaired surrogates,
// controls, any plane): no crash, and the answers form an order: a text
// equals itself, swapping the texts swaps the answer, and the cached sort
// keys and the table give the direct comparison's answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/nls.h"
#include "platform/nls_word_sort.h"

namespace {

constexpr cv::LCID kLcids[] = {0x0409, 0x0407, 0x041F, 0x0411, 0x0405};
constexpr cv::Cardinal kFlags[] = {0, cv::NORM_IGNORECASE, cv::NORM_IGNORENONSPACE, cv::NORM_IGNORESYMBOLS,
                                   cv::NORM_IGNORECASE | cv::NORM_IGNOREKANATYPE | cv::NORM_IGNOREWIDTH,
                                   cv::SORT_STRINGSORT, cv::SORT_DIGITSASNUMBERS};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 512) return 0;
  const cv::LCID lcid = kLcids[data[0] % std::size(kLcids)];
  const cv::Cardinal flags = kFlags[data[1] % std::size(kFlags)];
  std::u16string units;
  for (size_t i = 2; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  const size_t cut = units.empty() ? 0 : units[0] % (units.size() + 1);
  const std::u16string a = units.substr(0, cut), b = units.substr(cut);
  const int ab = cv::WindowsWordSortCompare(lcid, flags, a, b);
  const int ba = cv::WindowsWordSortCompare(lcid, flags, b, a);
  if (ab + ba != 4) std::abort();  // 1 + 3, 2 + 2 or 3 + 1
  if (cv::WindowsWordSortCompare(lcid, flags, a, a) != cv::CSTR_EQUAL) std::abort();
  if (ab != cv::WindowsWordSortCompareWithoutTable(lcid, flags, a, b)) std::abort();
  return 0;
}

// Arbitrary bytes as a .mo catalogue: loading either succeeds or leaves the
// catalogue as it was; lookups afterwards never fail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/string_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view b(reinterpret_cast<const char*>(data), size);
  const std::uint32_t before = cv::CatalogueGeneration();
  if (cv::LoadCatalogueFromBytes(b)) {
    (void)cv::CatalogueText("Word list");
    (void)cv::CatalogueText(b.substr(0, 16));
    cv::ResetCatalogue();
  } else if (cv::CatalogueGeneration() != before) {
    __builtin_trap();
  }
  // Format items of any two texts compare without fault.
  (void)cv::FormatItemsAgree(b.substr(0, size / 2), b.substr(size / 2));
  return 0;
}

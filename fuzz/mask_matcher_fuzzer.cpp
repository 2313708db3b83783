// The file-name mask matcher on any UTF-16 mask list and name, against a
// matcher written from its rules (a table over name and mask positions):
// ';' separates masks, each mask's leading spaces are ignored, "*" takes any
// run, "?" one unit, the whole list "*.*" takes every name, an empty name
// matches nothing.  The oracle folds ASCII letters only, so the answers are
// compared when neither text holds a unit above 0x7F; above that only the
// agreement of the matcher's own forms is checked: the masks BuildAMask cuts
// from a list are matched one by one by WhereInAMask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/words/wide_masks.h"

namespace {

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool OneMask(std::u16string_view name, std::u16string_view mask) {
  // can[j]: the name's first i units match the mask's first j units.
  std::vector<char> can(mask.size() + 1, 0), next(mask.size() + 1, 0);
  can[0] = 1;
  for (std::size_t j = 1; j <= mask.size() && mask[j - 1] == u'*'; ++j) can[j] = 1;
  for (std::size_t i = 1; i <= name.size(); ++i) {
    next.assign(mask.size() + 1, 0);
    for (std::size_t j = 1; j <= mask.size(); ++j) {
      const char16_t m = mask[j - 1];
      if (m == u'*')
        next[j] = can[j] || next[j - 1];
      else
        next[j] = can[j - 1] && (m == u'?' || Fold(m) == Fold(name[i - 1]));
    }
    can.swap(next);
  }
  return can[mask.size()] != 0;
}

bool Oracle(std::u16string_view name, std::u16string_view list) {
  if (name.empty()) return false;
  if (list == u"*.*") return true;
  std::size_t from = 0;
  while (from < list.size()) {
    std::size_t end = list.find(u';', from);
    if (end == std::u16string_view::npos) end = list.size();
    std::u16string_view mask = list.substr(from, end - from);
    while (!mask.empty() && mask[0] == u' ') mask.remove_prefix(1);
    if (OneMask(name, mask)) return true;
    from = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 2048) return 0;
  // 8-bit units with the first byte's top bit clear (ASCII, quick to mutate),
  // UTF-16LE with it set; the text before the first '|' is the mask list.
  std::u16string text;
  if (data[0] & 0x80) {
    for (std::size_t i = 1; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  } else {
    for (std::size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
  }
  const std::size_t bar = text.find(u'|');
  const std::u16string list = bar == std::u16string::npos ? text : text.substr(0, bar);
  const std::u16string name = bar == std::u16string::npos ? u"name.txt" : text.substr(bar + 1);

  const bool matched = cv::MatchesMask(name, list);
  bool ascii = true;
  for (char16_t c : text) ascii &= c < 0x80;
  if (ascii && matched != Oracle(name, list)) std::abort();

  std::vector<cv::string> masks;
  cv::BuildAMask(masks, list);
  const cv::Integer where = cv::WhereInAMask(name, masks);
  if (where < -1 || where >= static_cast<cv::Integer>(masks.size())) std::abort();
  if (where >= 0 && (masks[where].empty() || !cv::MatchesMask(name, masks[where]))) std::abort();
  for (cv::Integer i = 0; i < (where < 0 ? static_cast<cv::Integer>(masks.size()) : where); ++i)
    if (!masks[i].empty() && cv::MatchesMask(name, masks[i])) std::abort();
  return 0;
}

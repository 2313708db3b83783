/*
 * Cuts the text into back-to-back pieces of x units. Each piece that is longer than 100 units
 * after trimming is counted wherever it reappears after its own start. The list is then sorted on
 * frequency and cut by min_frequency.
 */
#include "text/string_lists/repeated_chunks.h"

#include "platform/sysutils.h"
#include "services/my_kpsmall.h"

namespace cv {

std::unique_ptr<TStringListWith2LongintList> RepeatedXCharChunks(Integer x, Integer min_frequency, Integer work_cap,
                                                                 std::u16string_view text,
                                                                 const std::function<void(Integer)>& progress) {
  auto list = std::make_unique<TStringListWith2LongintList>();
  if (x < 1 || text.empty()) return list;
  const std::size_t len = text.size();
  std::size_t start = 0;  // 0-based start of the piece
  while (start + 1 < len && start + static_cast<std::size_t>(x) <= len) {
    std::size_t piece_len = static_cast<std::size_t>(x);
    const char16_t last = text[start + piece_len - 1];
    // A high surrogate in the last place would split a pair, so the piece loses one unit and the
    // next piece starts on that surrogate.
    if (last >= 0xD800 && last <= 0xDBFF && piece_len > 1) --piece_len;  // keep the pair whole
    const string piece = Trim(text.substr(start, piece_len));
    const std::size_t next = start + piece_len;
    if (piece.size() > 100) {
      Integer entry = -1;
      for (std::size_t from = start + 1;;) {
        const std::size_t hit = text.find(piece, from);
        if (hit == std::u16string_view::npos) break;
        // Only the first hit creates the entry, so a piece that is never found again never enters
        // the list. The stored position is 1-based: a hit at index 250 is kept as 251.
        if (entry < 0)
          entry = list->AddOne(piece, T2_longint_rec{1, static_cast<Integer>(hit + 1)});
        else
          list->IncOne(entry, 0);
        from = hit + 1;
        if (work_cap > 0 && list->Count() >= work_cap && list->Repeateds(0) >= work_cap) break;
        MyYieldProcess();
      }
    }
    // The value is the next piece's start as a percentage. For a text of 1000 units and x = 200,
    // the reports are 20, 40, 60, 80 and 100.
    if (progress) progress(static_cast<Integer>(static_cast<Int64>(next) * 100 / static_cast<Int64>(len)));
    start = next;
  }
  if (list->Count() >= 2) {
    list->SortOnFreq();
    for (Integer i = list->Count() - 1; i >= 0; --i)
      if (list->GetOne(i).long0 < min_frequency) list->Delete(i);
  }
  return list;
}

}  // namespace cv

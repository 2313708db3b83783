/*
 * Turns a grid cell's three word_details parts (prefix or tag, word, suffix) into what is shown,
 * according to its three show flags: either as up to three coloured segments or as one joined
 * string with "n/a" when nothing is shown. It also turns cells into not-applicable string cells
 * and swaps two column headings, but only when both indices are in range.
 */
#include "stored/wdef_grid_cells.h"

#include <utility>

#include "platform/string_catalogue.h"

namespace cv {

TWordSegments_Colours_rec DataStringSegments(const TGrid_data_rec& cell,
                                             std::span<const TMyCanvasColourRecAndTypeface> colours) {
  TWordSegments_Colours_rec r;
  for (int i = 0; i < 3; ++i) {
    r.text_colours[static_cast<std::size_t>(i)] = 0;
    r.background_colours[static_cast<std::size_t>(i)] = 0xFFFFFF;
  }
  const bool shown[3] = {cell.Show_prefix, cell.show_word, cell.show_suffix};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!shown[i] || cell.word_details[i].empty()) continue;
    r.chunks[i] = cell.word_details[i];
    // Only the middle part takes the normal-text colours; prefix and suffix both take the tag
    // colours.
    const std::size_t role = i == 1 ? wh_normal_text : wh_tags;
    if (role < colours.size()) {
      r.text_colours[i] = colours[role].colourset[tct_text];
      r.background_colours[i] = colours[role].colourset[tct_background];
    }
  }
  return r;
}

string RelevantAffixesOfStringData(const TGrid_data_rec& cell) {
  string r;
  if (cell.Show_prefix) r += cell.word_details[0];
  if (cell.show_word) r += cell.word_details[1];
  if (cell.show_suffix) r += cell.word_details[2];
  // An empty result, whether no part is shown or the shown parts are empty, gets the catalogue's
  // "n/a" text.
  if (r.empty()) r = CatalogueText(CV_N_("n/a"));
  return r;
}

string ThreeAffixesOfPalavra(const TPalavra& p) { return p[0] + p[1] + p[2]; }

void SetDataRecStringNonApplicable(TGrid_data_rec& cell) {
  // The empty-cell marker is kept and the cell stays blank; any other value is replaced by the
  // no-value marker.
  if (cell.n == kEmptyCellSingle) {
    cell.word_details[1].clear();
  } else {
    cell.word_details[1] = CatalogueText(CV_N_("n/a"));
    cell.n = kNoValueSingle;
  }
  cell.data_type = ddt_string;
  cell.show_word = true;
  cell.Show_prefix = false;
  cell.show_suffix = false;
  cell.NonApplicable = true;
}

void ExchangeTwoHeadings(Integer a, Integer b, std::vector<TGrid_head32>& headings) {
  const auto n = static_cast<Integer>(headings.size());
  // Indices are checked against the array size before swapping; a equal to b swaps an entry with
  // itself.
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(headings[static_cast<std::size_t>(a)], headings[static_cast<std::size_t>(b)]);
}

}  // namespace cv

// Long stretches of a text that occur again later in it: the text cut into
// pieces of a fixed length, each long piece looked for after its own place.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "lists/typed/typed_lists_strings.h"
#include "platform/types.h"

namespace cv {

// Pieces of x units from position 1 (a piece only while its start lies
// before the last unit, and none that would run past the end; a piece never
// ends inside a surrogate pair, so it may be a unit shorter), each trimmed;
// pieces of 100 units or fewer after trimming are passed over.  A longer
// piece's later occurrences are found one after another (each search from
// one past the previous hit): the first enters the list as (1, position of
// that hit), each further one adds 1 to the first field.  The search for one
// piece stops when no hit is left, or once the list holds work_cap entries
// of which work_cap have a first field above 1.  progress (when set) hears
// the next piece's start * 100 div the text length.  At the end a list of
// two or more entries is sorted on frequency and loses every entry whose
// first field is below min_frequency.  x < 1 gives an empty list.
std::unique_ptr<TStringListWith2LongintList> RepeatedXCharChunks(Integer x, Integer min_frequency, Integer work_cap,
                                                                 std::u16string_view text,
                                                                 const std::function<void(Integer)>& progress);

}  // namespace cv

// The three-level sortable list.
#include "lists/sortable_lists.h"

#include <algorithm>

#include "services/my_kpsmall.h"

namespace cv {

void CallYieldHook() { MyYieldProcess(); }

// While active, takes the global AYieldProcessProc hook and leaves it null until the destructor
// puts it back; when on is false, it does nothing.
T3SortYieldingList::HookPause::HookPause(bool on) : active(on) {
  if (active) {
    saved = std::move(AYieldProcessProc);
    AYieldProcessProc = nullptr;
  }
}

T3SortYieldingList::HookPause::~HookPause() {
  if (active) AYieldProcessProc = std::move(saved);
}

void T3SortYieldingList::SetAscending(bool first_sort, bool second_sort, bool third_sort) {
  fAscending = {first_sort, second_sort, third_sort};
}

// Flips only the first level's direction and returns the new value.
bool T3SortYieldingList::ToggledMainSortAscending() {
  fAscending[sort_first_sort] = !fAscending[sort_first_sort];
  return fAscending[sort_first_sort];
}

// Negates the comparison when the flag of the level now being sorted is set; for example, 1
// becomes -1.
Integer T3SortYieldingList::AscendingSwapped(Integer comparison) const {
  return fAscending[current_sort_rec.current_sort_doing] ? -comparison : comparison;
}

// Refuses to start while another sort is running, then clamps the range to 0..Count()-1. It
// returns true only when at least two items remain; start -3 and finish 10 on five items become
// 0..4.
bool T3SortYieldingList::BeginSort(Integer& start, Integer& finish) {
  if (BusySorting) return false;
  start = std::max<Integer>(start, 0);
  finish = std::min<Integer>(finish, Count() - 1);
  return start < finish;
}

void T3SortYieldingList::DoAPrivateSort(const TCompareFunctOfObject& compare, Integer sortvar, Integer start,
                                        Integer finish) {
  SortLevel(compare, sortvar, start, finish);
}

void T3SortNonYieldingList::DoAPrivateSort(const TCompareFunctOfObject& compare, Integer sortvar,
                                           Integer start, Integer finish) {
  // The yield hook stays null for the whole sort, so no yielding happens during it; it is restored
  // when pause goes out of scope.
  T3SortYieldingList::HookPause pause(true);
  SortLevel(compare, sortvar, start, finish);
}

void T3SortYieldingList::DoASingleSort(const TCompareFunctOfObject& compare, Integer sortvar, Integer start,
                                       Integer finish) {
  if (!BeginSort(start, finish)) return;
  // BusySorting makes any sort requested while this one runs return at BeginSort without doing
  // anything.
  BusySorting = true;
  // Sets the level that AscendingSwapped reads, so a single sort uses the first level's direction.
  current_sort_rec.current_sort_doing = sort_first_sort;
  DoAPrivateSort(compare, sortvar, start, finish);
  BusySorting = false;
}

void T3SortYieldingList::DoASingleSort(const TCompareFunctOfObject& compare, Integer sortvar) {
  // Sorts the whole list.
  DoASingleSort(compare, sortvar, 0, Count() - 1);
}

void T3SortYieldingList::DoADoubleSort(const TCompareFunctOfObject& compare, Integer sort_var_first,
                                       Integer sort_var_second, Integer start, Integer finish) {
  // A two-level sort is the three-level one with the second key repeated as the third and a level
  // count of 2.
  TrebleSortWith(compare, sort_var_first, sort_var_second, sort_var_second, start, finish, 2);
}

void T3SortYieldingList::DoADoubleSort(const TCompareFunctOfObject& compare, Integer sort_var_first,
                                       Integer sort_var_second) {
  DoADoubleSort(compare, sort_var_first, sort_var_second, 0, Count() - 1);
}

void T3SortYieldingList::DoATrebleSort(const TCompareFunctOfObject& compare, Integer sort_var_first,
                                       Integer sort_var_second, Integer sort_var_third, Integer start,
                                       Integer finish) {
  TrebleSortWith(compare, sort_var_first, sort_var_second, sort_var_third, start, finish, 3);
}

void T3SortYieldingList::DoATrebleSort(const TCompareFunctOfObject& compare, Integer sort_var_first,
                                       Integer sort_var_second, Integer sort_var_third) {
  DoATrebleSort(compare, sort_var_first, sort_var_second, sort_var_third, 0, Count() - 1);
}

}  // namespace cv

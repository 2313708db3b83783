// Points, sizes and rectangles in integer device pixels, as the window
// system's: y grows downwards; a rectangle holds Left/Top and excludes
// Right/Bottom.  Plain records (trivially copyable, 8 or 16 bytes), so they
// may sit inside stored and shared records.
#pragma once

#include <type_traits>

#include "platform/types.h"

namespace cv {

struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  Integer cx = 0;
  Integer cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  bool Contains(Integer x, Integer y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

static_assert(sizeof(TPoint) == 8 && std::is_trivially_copyable_v<TPoint>);
static_assert(sizeof(TSize) == 8 && std::is_trivially_copyable_v<TSize>);
static_assert(sizeof(TRect) == 16 && std::is_trivially_copyable_v<TRect>);

inline TRect Rect(Integer l, Integer t, Integer r, Integer b) { return TRect{l, t, r, b}; }

}  // namespace cv

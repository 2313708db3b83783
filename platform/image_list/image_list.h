// Image lists: the icons of menus, tool bars, pagers and buttons, all of one
// size, numbered from 0.
//
// A list is kept and stored as a PNG strip: one image Width * Count pixels
// wide and Height pixels high, the images side by side from the left in
// index order.  Pixels are 32-bit 0xAARRGGBB (straight, not premultiplied
// alpha), as TBitmap holds them.
//
// Reading a strip checks the file before it allocates: at most
// kMaxStripBytes of file, every chunk within the bytes, a header whose
// height is the list's Height and whose width is a whole number of images
// (at most kMaxImages of them, kMaxPixels in all), and image data that
// decodes in full.  Only the chunks that make the pixels are read (the
// critical ones, transparency and colour space); text, profiles and private
// chunks are passed over.  Any failure leaves the list as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/types.h"

namespace cv {

class TCustomImageList : public TComponent {
 public:
  static constexpr Integer kMaxImages = 4096;
  static constexpr Integer kMaxSide = 1024;
  static constexpr Int64 kMaxStripBytes = 64LL << 20;
  // Pixels of a whole strip (64 MB of them).
  static constexpr Int64 kMaxPixels = 16LL << 20;

  // A 16 by 16 list, empty.
  explicit TCustomImageList(TComponent* owner = nullptr);
  TCustomImageList(TComponent* owner, Integer width, Integer height);

  Integer Width() const { return width_; }
  Integer Height() const { return height_; }
  Integer Count() const { return static_cast<Integer>(images_.size()); }

  // A new size (each side 1 to kMaxSide; false otherwise) empties the list.
  bool SetSize(Integer width, Integer height);
  void Clear();

  // Appends a copy of `image`, which must be Width by Height; its index, or
  // -1 (wrong size, or the list is full).
  Integer Add(const TBitmap& image);
  // Copies image `index` into `out`; false, `out` untouched, outside 0 ..
  // Count() - 1.
  bool GetBitmap(Integer index, TBitmap& out) const;

  // The list from a PNG strip file (see the top); false, and the list as it
  // was, when the file is missing or not a strip of this list's height.
  bool LoadFromPngStrip(const std::string& path);
  bool LoadFromPngStripBytes(std::string_view bytes);
  // The strip as PNG (safe replacement of the file).  An empty list cannot
  // be written (a PNG has no image of width 0).
  bool SaveToPngStrip(const std::string& path) const;
  bool SaveToPngStripBytes(std::string& out) const;

  // Listeners (menus, pagers, buttons) hear when the images change.
  std::function<void()> OnChange;

 private:
  void Changed();
  Integer width_ = 16;
  Integer height_ = 16;
  std::vector<TBitmap> images_;
};

// The VCL's TImageList: the list the forms place.
class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};

}  // namespace cv

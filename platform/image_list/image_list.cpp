#include "platform/image_list/image_list.h"

#include <png.h>

#include <cstring>

#include "platform/file_system.h"

namespace cv {

namespace {

// libpng's simplified interface keeps its own state in the image record and
// needs png_image_free only when a read stops half-way.
struct PngReadGuard {
  png_image* image;
  ~PngReadGuard() { png_image_free(image); }
};

}  // namespace

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(TComponent* owner, Integer width, Integer height) : TComponent(owner) {
  SetSize(width, height);
}

bool TCustomImageList::SetSize(Integer width, Integer height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  width_ = width;
  height_ = height;
  images_.clear();
  Changed();
  return true;
}

void TCustomImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  Changed();
}

Integer TCustomImageList::Add(const TBitmap& image) {
  if (image.Width != width_ || image.Height != height_ || Count() >= kMaxImages) return -1;
  if (image.Pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return -1;
  images_.push_back(image);
  Changed();
  return Count() - 1;
}

bool TCustomImageList::GetBitmap(Integer index, TBitmap& out) const {
  if (index < 0 || index >= Count()) return false;
  out = images_[static_cast<std::size_t>(index)];
  return true;
}

bool TCustomImageList::LoadFromPngStrip(const std::string& path) {
  // Only a regular file: a pipe or device could hold the read forever.
  TFileStat st;
  if (FileSystem().Status(path, st) != 0 || !st.IsRegular() || st.size > kMaxStripBytes) return false;
  std::string bytes;
  if (FileSystem().ReadWholeFile(path, bytes, kMaxStripBytes) != 0) return false;
  return LoadFromPngStripBytes(bytes);
}

bool TCustomImageList::LoadFromPngStripBytes(std::string_view bytes) {
  if (bytes.empty()) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  PngReadGuard guard{&image};
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return false;
  // Check the header before allocating anything it sizes.
  const png_uint_32 w = image.width;
  const png_uint_32 h = image.height;
  if (h != static_cast<png_uint_32>(height_) || w == 0 || w % static_cast<png_uint_32>(width_) != 0) return false;
  const png_uint_32 count = w / static_cast<png_uint_32>(width_);
  if (count > static_cast<png_uint_32>(kMaxImages)) return false;

  image.format = PNG_FORMAT_BGRA;  // little-endian words 0xAARRGGBB
  std::vector<std::uint32_t> strip(static_cast<std::size_t>(w) * h);
  if (png_image_finish_read(&image, nullptr, strip.data(), static_cast<png_int_32>(w * 4), nullptr) == 0)
    return false;
  if (PNG_IMAGE_FAILED(image)) return false;

  std::vector<TBitmap> images(count);
  for (png_uint_32 i = 0; i < count; ++i) {
    TBitmap& b = images[i];
    b.SetSize(width_, height_);
    for (Integer y = 0; y < height_; ++y) {
      const std::uint32_t* row = strip.data() + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(i) * width_;
      std::memcpy(&b.Pixels[static_cast<std::size_t>(y) * width_], row, static_cast<std::size_t>(width_) * 4);
    }
  }
  images_ = std::move(images);
  Changed();
  return true;
}

bool TCustomImageList::SaveToPngStripBytes(std::string& out) const {
  if (images_.empty()) return false;
  const std::size_t w = static_cast<std::size_t>(width_) * images_.size();
  std::vector<std::uint32_t> strip(w * static_cast<std::size_t>(height_));
  for (std::size_t i = 0; i < images_.size(); ++i)
    for (Integer y = 0; y < height_; ++y)
      std::memcpy(&strip[static_cast<std::size_t>(y) * w + i * width_],
                  &images_[i].Pixels[static_cast<std::size_t>(y) * width_], static_cast<std::size_t>(width_) * 4);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, strip.data(), static_cast<png_int_32>(w * 4), nullptr) == 0)
    return false;
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, strip.data(), static_cast<png_int_32>(w * 4),
                                nullptr) == 0)
    return false;
  bytes.resize(size);
  out = std::move(bytes);
  return true;
}

bool TCustomImageList::SaveToPngStrip(const std::string& path) const {
  std::string bytes;
  if (!SaveToPngStripBytes(bytes)) return false;
  return FileSystem().ReplaceFileContents(path, bytes) == 0;
}

void TCustomImageList::Changed() {
  if (OnChange) OnChange();
}

}  // namespace cv

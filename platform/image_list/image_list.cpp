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

std::uint32_t BigEndian32(std::string_view s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The chunks an image list needs: the critical ones, transparency, and the
// colour-space facts that change how pixels convert.  Everything else (text,
// compressed profiles, private chunks) is left out before libpng sees the
// file, so no chunk can make it allocate or inflate more than the image.
bool KeptChunk(std::string_view type) {
  for (std::string_view t : {"IHDR", "PLTE", "tRNS", "gAMA", "sRGB", "cHRM", "IDAT", "IEND"})
    if (type == t) return true;
  return false;
}

// Checks the chunk layout of a PNG file and copies the kept chunks (whole,
// with their CRCs, which libpng checks).  The first chunk must be IHDR; its
// width and height are returned.  False for anything that is not a PNG
// whose every chunk lies within the bytes.
//   file  := signature(8) chunk*
//   chunk := length:u32be type(4) data(length) crc:u32be
bool FilterPng(std::string_view in, std::string& out, std::uint32_t& width, std::uint32_t& height) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (in.size() < 8 || in.substr(0, 8) != std::string_view(kSignature, 8)) return false;
  out.assign(in.substr(0, 8));
  std::size_t at = 8;
  bool first = true;
  bool ended = false;
  while (!ended) {
    if (in.size() - at < 12) return false;
    const std::uint32_t length = BigEndian32(in, at);
    if (length > 0x7FFFFFFFu || length > in.size() - at - 12) return false;
    const std::string_view type = in.substr(at + 4, 4);
    if (first) {
      if (type != "IHDR" || length != 13) return false;
      width = BigEndian32(in, at + 8);
      height = BigEndian32(in, at + 12);
      first = false;
    }
    if (KeptChunk(type)) out.append(in.substr(at, 12 + static_cast<std::size_t>(length)));
    ended = type == "IEND";
    at += 12 + static_cast<std::size_t>(length);
  }
  return true;
}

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
  // Check the layout and the header before libpng allocates anything.
  std::string png;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  if (!FilterPng(bytes, png, w, h)) return false;
  if (h != static_cast<std::uint32_t>(height_) || w == 0 || w % static_cast<std::uint32_t>(width_) != 0) return false;
  const std::uint32_t count = w / static_cast<std::uint32_t>(width_);
  if (count > static_cast<std::uint32_t>(kMaxImages) || static_cast<Int64>(w) * h > kMaxPixels) return false;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  PngReadGuard guard{&image};
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return false;
  if (image.width != w || image.height != h) return false;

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

// Opens arbitrary bytes as a zip archive (written to a scratch file, since
// libzip opens archives by name) and reads every member: its name, its size,
// the whole member under a small cap and the member in blocks under the same
// cap, and the member again under a tiny cap.  Damage may only be refused
// with EZipError or a false / too_large / missing answer; a read that
// succeeds must honour the cap and the declared size, and the whole read and
// the block read must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch_file.h"
#include "lists/zip/zip_archive.h"
#include "platform/utf.h"

namespace {

constexpr std::size_t kCap = std::size_t{1} << 16;
constexpr std::size_t kTinyCap = 16;

enum class TOutcome { refused, error, read };

// The block read of member n under max_bytes, checked against the promises
// of ReadMemberInBlocks; the bytes in `bytes` when it read the whole member.
TOutcome ReadInBlocks(const cv::TZipArchiveReader& zip, cv::Integer n, std::size_t max_bytes,
                      std::string& bytes) {
  bytes.clear();
  cv::TZipMemberRead r;
  try {
    r = zip.ReadMemberInBlocks(n, max_bytes, [&](std::string_view block) {
      if (block.empty() || block.size() > cv::TZipArchiveReader::kZipReadBlock) __builtin_trap();
      bytes.append(block);
      if (bytes.size() > max_bytes) __builtin_trap();
      return true;
    });
  } catch (const cv::EZipError&) {
    return TOutcome::error;
  }
  if (r != cv::TZipMemberRead::ok) return TOutcome::refused;
  if (static_cast<cv::Int64>(bytes.size()) != zip.MemberSize(n)) __builtin_trap();
  return TOutcome::read;
}

TOutcome ReadWhole(const cv::TZipArchiveReader& zip, cv::Integer n, std::size_t max_bytes, std::string& bytes) {
  static const std::string kUntouched = "untouched";
  bytes = kUntouched;
  try {
    if (!zip.ReadMember(n, max_bytes, bytes)) {
      if (bytes != kUntouched) __builtin_trap();
      return TOutcome::refused;
    }
  } catch (const cv::EZipError&) {
    return TOutcome::error;
  }
  if (bytes.size() > max_bytes || static_cast<cv::Int64>(bytes.size()) != zip.MemberSize(n)) __builtin_trap();
  return TOutcome::read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string* written = fuzz::WrittenScratchFile("members.zip", data, size);
  if (!written) return 0;
  const std::string& path = *written;

  try {
    const cv::TZipArchiveReader zip(cv::Utf8ToUtf16(path));
    zip.Comment();
    const cv::Integer count = zip.MemberCount();
    if (count < 0) __builtin_trap();
    // Out-of-range numbers are refused quietly.
    for (const cv::Integer n : {cv::Integer{0}, count + 1}) {
      std::string bytes;
      if (!zip.MemberName(n).empty() || zip.MemberSize(n) != -1) __builtin_trap();
      if (ReadWhole(zip, n, kCap, bytes) != TOutcome::refused) __builtin_trap();
      if (zip.ReadMemberInBlocks(n, kCap, [](std::string_view) { return true; }) != cv::TZipMemberRead::missing)
        __builtin_trap();
    }
    for (cv::Integer n = 1; n <= count && n <= 64; ++n) {
      const cv::string name = zip.MemberName(n);
      if (!name.empty()) zip.IndexOfName(name);
      cv::IsSafeZipMemberName(name);
      zip.MemberSize(n);
      std::string whole, blocks, tiny;
      const TOutcome a = ReadWhole(zip, n, kCap, whole);
      const TOutcome b = ReadInBlocks(zip, n, kCap, blocks);
      if (a != b || (a == TOutcome::read && whole != blocks)) __builtin_trap();
      ReadWhole(zip, n, kTinyCap, tiny);
      ReadInBlocks(zip, n, kTinyCap, tiny);
      // A sink that stops at once ends the read without an error.
      try {
        zip.ReadMemberInBlocks(n, kCap, [](std::string_view) { return false; });
      } catch (const cv::EZipError&) {
      }
    }
  } catch (const cv::EZipError&) {
  }
  return 0;
}

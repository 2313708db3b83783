// Helpers shared by the list and stream tests: hex images (the scratch
// folder, whole-file reads and writes and running a shell command come from
// tests/test_support.h).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/utf.h"
#include "tests/test_support.h"

namespace cv::testing_support {

// "0a 00 ff" style image of bytes.
inline std::string Hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Bytes from a hex image (spaces ignored).
inline std::string Unhex(std::string_view hex) {
  std::string out;
  int hi = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    const int v = (c >= '0' && c <= '9') ? c - '0' : (c | 32) - 'a' + 10;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<char>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

}  // namespace cv::testing_support

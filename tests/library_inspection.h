// Reading a built shared library from a test: where it lies in the build
// folder, and the output of the binutils (readelf, nm) run on it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace cv::testing_support {

// The path of a library file (e.g. "libCV7AdvProgressBarPack.so") under
// the build folder's lib/ ($CV_BUILD_DIR, else the current folder).
inline std::string BuiltLibraryPath(const std::string& file) {
  const char* build = std::getenv("CV_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/lib/" + file;
}

// Standard output of a shell command; empty when it cannot be started.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

}  // namespace cv::testing_support

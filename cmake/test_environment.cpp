// Linked into every test program: tells tests where the sources and the
// build are, unless the environment already says, and tells the leak
// checker what is not ours to free.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("CV_SOURCE_DIR", CV_SOURCE_DIR_VALUE, 0);
    setenv("CV_BUILD_DIR", CV_BUILD_DIR_VALUE, 0);
  }
} test_environment;
}  // namespace

// Fontconfig keeps its configuration and the coverage sets of the fonts it
// has looked at for the life of the process (allocated inside libfontconfig,
// freed by nobody); whether a run shows them depends on its caches.  Every
// test that paints text meets it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

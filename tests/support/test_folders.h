// The folders a test program works with: the source tree, the build tree it
// was built in and the sample data set made there. They are found when the
// program runs, not written into it, so that a compile line holds no path of
// the checkout and a compiler cache serves a clone in any folder. Every test
// source gets this header ahead of its own (a forced include in
// tests/CMakeLists.txt), so the three names read as before.
#pragma once

namespace dkv::test {

// ctest hands each program DKV_TEST_SOURCE_DIR and DKV_TEST_BINARY_DIR; a
// program started by hand finds its build tree by walking up from its own
// file to the folder that holds CMakeCache.txt, and the source tree from
// that cache's CMAKE_HOME_DIRECTORY. Empty texts when neither works.
const char* testSourceDir();
const char* testBinaryDir();
// <build tree>/sample-data, where the data kit's sample set is made.
const char* testSampleDataDir();

}  // namespace dkv::test

#define DKV_SOURCE_DIR (::dkv::test::testSourceDir())
#define DKV_BINARY_DIR (::dkv::test::testBinaryDir())
#define DKV_SAMPLE_DATA_DIR (::dkv::test::testSampleDataDir())

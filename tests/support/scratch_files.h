// Files a test writes for a program to read, in the test's temporary folder, named after the
// process so that tests run side by side do not meet, and removed again with their holder.
#ifndef JOBSPECI_TESTS_SUPPORT_SCRATCH_FILES_H
#define JOBSPECI_TESTS_SUPPORT_SCRATCH_FILES_H

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace jobspeci_test {

class ScratchFiles {
 public:
  explicit ScratchFiles(std::string prefix) : prefix_(std::move(prefix)) {}
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() {
    for (const std::string& file : files_) std::remove(file.c_str());
  }

  // Where a file of this name goes; nothing is written, and nothing removed later.
  std::string Path(const std::string& name) const {
    return ::testing::TempDir() + prefix_ + std::to_string(::getpid()) + "_" + name;
  }

  // Writes `bytes` to a file of this name, removed with the holder, and gives its path.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }

 private:
  std::string prefix_;
  std::vector<std::string> files_;
};

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_SCRATCH_FILES_H

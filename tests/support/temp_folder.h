// A fresh temporary folder for one test, removed with its contents after.
#pragma once

#include <filesystem>
#include <string>

namespace kavenor::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes `bytes` to the file `name` in the folder.
  void write(const std::string& name, const std::string& bytes) const;
  // The bytes of the file `name`; fails the test when it does not exist.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Copies a file of tests/data (or any path) into the folder as `name`.
  void copyData(const std::string& data_file, const std::string& name = "") const;

 private:
  std::filesystem::path path_;
};

// The bytes of any file.
std::string readFile(const std::filesystem::path& path);

}  // namespace kavenor::testing

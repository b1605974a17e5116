// A fresh temporary folder for one test, removed with its contents after.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
  // Copies a reference data file (see dataPath) into the folder as `name`.
  void copyData(const std::string& data_file, const std::string& name = "") const;

 private:
  std::filesystem::path path_;
};

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// The bytes of any file; fails the test when it does not exist.
std::string readFile(const std::filesystem::path& path);

// The one copy of a reference data file: a path relative to the project
// ("examples/C60.w0d") as it stands, an absolute path as it is, and a bare
// name from tests/data or, failing that, from examples.
std::filesystem::path dataPath(const std::string& name);

// The bytes of the reference data file `name` (see dataPath).
std::string dataText(const std::string& name);

}  // namespace kavenor::testing

// Makes a folder the current working folder for the lifetime of the object.
#pragma once

#include <filesystem>
#include <string>

namespace kavenor::testing {

class InsideFolder {
 public:
  explicit InsideFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InsideFolder() { std::filesystem::current_path(previous_); }
  InsideFolder(const InsideFolder&) = delete;
  InsideFolder& operator=(const InsideFolder&) = delete;

  // The current working folder as the platform names it.
  static std::string current() { return std::filesystem::current_path().string(); }

 private:
  std::filesystem::path previous_;
};

}  // namespace kavenor::testing

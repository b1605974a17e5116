/*
 * Gives a test its own directory on disk and finds the reference data it works with. The
 * constructor makes the directory, the members resolve names against its path, and the destructor
 * removes the whole tree. The free functions take any path: dataPath settles where a data file
 * lies, copyData and dataText build on it, and both ways of reading end in readFile, which turns a
 * missing file into a test failure.
 */
#include "support/temp_folder.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace kavenor::testing {

TempFolder::TempFolder() {
  // mkdtemp replaces the six X in place, so the pattern has to be a writable string, and path_ is
  // taken from the result only once the call has succeeded.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kavenor-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = made;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A folder whose write or search permission a test took away could not be emptied, so the owner
  // gets them back first. The error_code overloads report through `ignored` instead of throwing
  // out of a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no such file: " << path;
    // ADD_FAILURE marks the test as failed without ending it, so the caller goes on with an empty
    // text.
    return "";
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TempFolder::read(const std::string& name) const { return readFile(path_ / name); }

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

std::filesystem::path dataPath(const std::string& name) {
  const std::filesystem::path given = name;
  if (given.is_absolute()) return given;
  if (given.has_parent_path()) return std::filesystem::path(KAVENOR_SOURCE_DIR) / given;
  const std::filesystem::path test_data = std::filesystem::path(KAVENOR_TEST_DATA) / given;
  if (std::filesystem::exists(test_data)) return test_data;
  return std::filesystem::path(KAVENOR_EXAMPLES) / given;
}

std::string dataText(const std::string& name) { return readFile(dataPath(name)); }

void TempFolder::copyData(const std::string& data_file, const std::string& name) const {
  const std::filesystem::path source = dataPath(data_file);
  std::filesystem::path target = path_ / (name.empty() ? source.filename().string() : name);
  std::filesystem::copy_file(source, target,
                             std::filesystem::copy_options::overwrite_existing);
  // The copy can take over the permissions of a read-only source, and a test may want to change
  // it.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives the entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kavenor::testing

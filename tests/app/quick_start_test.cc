// README's quick start holds what the Makefile does: its one install line
// covers every package that `make demo` and `make test` install, and each
// row of its table of targets names exactly the packages that the target
// installs (tools/install-deps.sh with the Makefile's *_PACKAGES lists,
// through the targets it depends on).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kavenor::testing {
namespace {

using Packages = std::set<std::string>;

Packages wordsOf(const std::string& text) {
  std::istringstream words(text);
  Packages packages;
  for (std::string word; words >> word;) packages.insert(word);
  return packages;
}

// What the Makefile's targets install: its `NAME := ...` lists (lines
// joined at a trailing backslash, $(NAME) expanded), each target's
// install-deps.sh line and the targets it depends on.
class Makefile {
 public:
  explicit Makefile(const std::string& text) {
    std::string joined;
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
      if (!line.empty() && line.back() == '\\') {
        joined += line.substr(0, line.size() - 1) + " ";
        continue;
      }
      lines.push_back(joined + line);
      joined.clear();
    }
    static const std::regex kList(R"(^([A-Z_]+) := (.*)$)");
    static const std::regex kRule(R"(^([a-z]+):(.*)$)");
    static const std::regex kInstall(R"(^\t@?sh tools/install-deps\.sh (.*)$)");
    std::string target;
    for (const std::string& line : lines) {
      std::smatch m;
      if (std::regex_match(line, m, kList)) {
        lists_[m[1]] = m[2];
      } else if (std::regex_match(line, m, kRule)) {
        target = m[1];
        prerequisites_[target] = wordsOf(m[2]);
        installs_[target];
      } else if (std::regex_match(line, m, kInstall) && !target.empty()) {
        const Packages more = expanded(m[1]);
        installs_[target].insert(more.begin(), more.end());
      }
    }
  }

  bool hasTarget(const std::string& target) const { return installs_.count(target) != 0; }

  Packages installedBy(const std::string& target) const {
    Packages packages = installs_.at(target);
    for (const std::string& before : prerequisites_.at(target)) {
      const Packages more = installedBy(before);
      packages.insert(more.begin(), more.end());
    }
    return packages;
  }

  Packages list(const std::string& name) const { return expanded("$(" + name + ")"); }

 private:
  Packages expanded(const std::string& text) const {
    Packages packages;
    for (const std::string& word : wordsOf(text)) {
      if (word.rfind("$(", 0) == 0) {
        const Packages inner = expanded(lists_.at(word.substr(2, word.size() - 3)));
        packages.insert(inner.begin(), inner.end());
      } else {
        packages.insert(word);
      }
    }
    return packages;
  }

  std::map<std::string, std::string> lists_;
  std::map<std::string, Packages> prerequisites_, installs_;
};

// The part of README between "## Quick start" and the next "## " heading.
std::string quickStart() {
  const std::string readme = readFile(KAVENOR_SOURCE_DIR "/README.md");
  const std::size_t start = readme.find("\n## Quick start\n");
  const std::size_t end = readme.find("\n## ", start + 1);
  EXPECT_NE(start, std::string::npos);
  return readme.substr(start, end - start);
}

const Makefile& makefile() {
  static const Makefile file(readFile(KAVENOR_SOURCE_DIR "/Makefile"));
  return file;
}

TEST(QuickStart, TheOneInstallLineCoversTheDemoAndTheTests) {
  std::smatch line;
  const std::string text = quickStart();
  ASSERT_TRUE(std::regex_search(text, line, std::regex("\napt-get install -y --no-install-recommends ([^\n]*)\n")));
  const Packages given = wordsOf(line[1]);
  for (const char* target : {"demo", "test"}) {
    for (const std::string& package : makefile().installedBy(target)) {
      EXPECT_EQ(given.count(package), 1u) << "make " << target << " installs " << package;
    }
  }
  EXPECT_EQ(given.count("git"), 1u);
}

// A row: "| `make a`, `make b` (`make c`) | `p q` or as `make x`, + `p q` or — | ...".
TEST(QuickStart, EachRowOfTheTargetTableNamesWhatItsTargetsInstall) {
  const std::regex row(R"(\n\| (`make [a-z]+`[^|]*) \| ([^|]*) \|)");
  const std::regex target(R"(`make ([a-z]+)`)");
  const std::regex packages(R"(`([a-z0-9][a-z0-9 .+-]*)`)");
  const std::string text = quickStart();
  int rows = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it, ++rows) {
    const std::string targets = (*it)[1], cell = (*it)[2];
    Packages named;
    std::smatch base;
    if (std::regex_search(cell, base, std::regex("^as `make ([a-z]+)`"))) {
      named = makefile().installedBy(base[1]);
    }
    const std::string own = cell.substr(cell.find('`') == 0 ? 0 : cell.find("+") + 1);
    if (cell.rfind("as ", 0) != 0 || cell.find('+') != std::string::npos) {
      for (std::sregex_iterator p(own.begin(), own.end(), packages), pend; p != pend; ++p) {
        const Packages more = wordsOf((*p)[1]);
        named.insert(more.begin(), more.end());
      }
    }
    for (std::sregex_iterator t(targets.begin(), targets.end(), target), tend; t != tend; ++t) {
      const std::string name = (*t)[1];
      ASSERT_TRUE(makefile().hasTarget(name)) << "README names make " << name;
      EXPECT_EQ(named, makefile().installedBy(name)) << "the row of make " << name;
    }
  }
  EXPECT_GE(rows, 10);
}

}  // namespace
}  // namespace kavenor::testing

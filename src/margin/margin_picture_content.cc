/*
 * Turns the measured margins into the curves, labelled pairs, title and verdict text of the
 * picture. pictureContent settles the display names through shownNames first and hands the same
 * names to each helper, so that legends, labels, title and verdicts agree. Gap values pass through
 * unchanged. A null pairing leaves out the pairing's two curves, its labelled pair and its verdict
 * line.
 */
#include "margin/margin_picture_content.h"

#include <filesystem>

#include "margin/margin_report.h"

namespace kavenor {
namespace {

// Needs at least one name, and reads shown[1] whenever the count is not one.
std::string title(const std::vector<std::string>& shown) {
  if (shown.size() == 1) return "Fingerprint gaps of " + shown[0];
  if (shown[0] == shown[1]) return "Fingerprint gaps: " + shown[0] + " matched with itself";
  return "Fingerprint gaps: " + shown[0] + " matched with " + shown[1];
}

void addListCurves(PictureContent& content, const std::vector<std::string>& shown,
                   const std::vector<ListMargins>& lists) {
  for (std::size_t k = 0; k < lists.size(); ++k) {
    // Two equal names would give both curves the same legend text, so the position tells them
    // apart: k = 0 gets "(current)", k = 1 "(other)".
    const bool same_name = lists.size() == 2 && shown[0] == shown[1];
    content.series.push_back({"nearest neighbour within " + shown[k] +
                                  (same_name ? (k == 0 ? " (current)" : " (other)") : ""),
                              lists[k].nearest});
  }
}

void addPairs(PictureContent& content, const std::vector<std::string>& shown,
              const std::vector<ListMargins>& lists, const PairingMargins* pairing) {
  for (std::size_t k = 0; k < lists.size(); ++k) {
    for (const IsomerPair& pair : lists[k].closest) {
      content.pairs.push_back({shown[k], pair.first, pair.second, pair.gap});
    }
  }
  if (pairing != nullptr && pairing->smallest_runner_up) {
    // The two numbers of this pair belong to different lists: the isomer to the current one, its
    // runner-up to the other. In the pairs added above both come from one list.
    const RunnerUp& next = *pairing->smallest_runner_up;
    content.pairs.push_back({"pairing: isomer and next candidate", next.isomer, next.runner_up,
                             next.gap});
  }
}

std::string verdicts(const std::vector<std::string>& shown, const std::vector<ListMargins>& lists,
                     const PairingMargins* pairing, int status) {
  std::string text;
  for (std::size_t k = 0; k < lists.size(); ++k) {
    // Under one shared name a second verdict line could not be told from the first, so only the
    // first is written.
    if (k == 1 && shown[1] == shown[0]) break;
    text += shown[k] + ": " + listVerdict(lists[k]) + "\n";
  }
  if (pairing != nullptr) text += "pairing: " + pairingVerdict(*pairing) + "\n";
  return text + "exit status " + std::to_string(status) +
         (status == 0 ? " (safe)" : " (warnings)") + "\n";
}

}  // namespace

std::vector<std::string> shownNames(const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  // With the working folder /w, "a/x" and "b/x" become "/w/a/x" and "/w/b/x", while "a/x" and
  // "b/y" stay as given.
  if (names.size() != 2 || names[0] == names[1] ||
      fs::path(names[0]).filename() != fs::path(names[1]).filename()) {
    return names;
  }
  std::vector<std::string> full;
  for (const std::string& name : names) {
    std::error_code failed;
    const fs::path path = fs::absolute(name, failed);
    // Normalising works on the text alone and resolves no symbolic links. Different spellings such
    // as "x" and "./x" can end up equal here, and are then titled as matched with itself.
    full.push_back(failed ? name : path.lexically_normal().string());
  }
  return full;
}

PictureContent pictureContent(const std::vector<std::string>& names,
                              const std::vector<ListMargins>& lists,
                              const PairingMargins* pairing, int status) {
  const std::vector<std::string> shown = shownNames(names);
  PictureContent content;
  addListCurves(content, shown, lists);
  if (pairing != nullptr) {
    content.series.push_back({"partner difference, " + shown[0] + " -> " + shown[1],
                              pairing->partner_differences});
    content.series.push_back({"second-nearest in " + shown[1] + ", per paired isomer",
                              pairing->runner_up_gaps});
  }
  addPairs(content, shown, lists, pairing);
  content.title = title(shown);
  content.verdict = verdicts(shown, lists, pairing, status);
  return content;
}

}  // namespace kavenor

/*
 * Links each current isomer to its first agreeing partner and reports the result to the console
 * and to the relation file. One pass asks the index for a partner, checks and updates `link`, and
 * writes the records. Two flags gathered on the way decide the closing advice.
 */
#include "match/match_fingerprints.h"

#include <algorithm>

#include "match/partner_index.h"
#include "textio/file_slots.h"
#include "textio/routine_stack.h"

namespace kavenor {
namespace {

constexpr int kRelationSlot = 11;

void writeAlreadyLinked(RecordSink& sink, std::int32_t j,
                        std::int32_t previous) {
  sink.writeFixedLayout({Literal{"Warning: The isomer"}, IntegerField{12, j},
                         Literal{" in another file has already linked to isomer"},
                         IntegerField{12, previous},
                         Literal{" in current file"}});
}

}  // namespace

void matchFingerprints(RecordSink& console, const double* current,
                       const double* other, std::int32_t isomers,
                       std::int32_t* link) {
  ActiveRoutine active("match");
  openSlot(kRelationSlot, "relat.txt", OpenStatus::kReplace);
  RecordSink& relation = slotSink(kRelationSlot);
  // Zero means unclaimed in the loop below, so old contents of `link` would raise false warnings.
  std::fill_n(link, std::max(isomers, 0), 0);
  console.writeFreeForm(
      {FreeText{"The connection between isomers recorded in the two files"}});
  console.writeFreeForm(
      {FreeText{"     Current file                   Another file"}});
  bool tighten = false;
  bool lower = false;
  PartnerIndex index(other, std::max(isomers, 0));
  for (std::int32_t i = 1; i <= isomers; ++i) {
    std::int32_t j = index.firstPartner(current[i - 1]);
    // Position 0 stands for no partner, so the loop must move on before link[j - 1] is touched.
    if (j == 0) {
      console.writeFixedLayout(
          {TextField{"Warning: Cannot find connection for isomer"},
           IntegerField{12, i}, TextField{" of current file"}});
      relation.writeFixedLayout(
          {IntegerField{12, i}, TextField{"  ????????"}});
      lower = true;
      continue;
    }
    // A repeated claim is reported but still linked. If isomers 2 and 5 both get partner 3, the
    // warning at i = 5 names isomer 2, then link[2] becomes 5; a later claim by isomer 7 would
    // name 5.
    if (link[j - 1] != 0) {
      writeAlreadyLinked(console, j, link[j - 1]);
      writeAlreadyLinked(relation, j, link[j - 1]);
      tighten = true;
    }
    link[j - 1] = i;
    console.writeFixedLayout({IntegerField{12, i},
                              Literal{"           -------->"},
                              IntegerField{12, j}});
    relation.writeFixedLayout({IntegerField{12, i}, IntegerField{12, j}});
  }
  closeSlot(kRelationSlot);
  console.writeFixedLayout({TextField{
      "Done! The relationship shown above has also been outputted to relat.txt "
      "in current folder"}});
  if (tighten) {
    console.writeFreeForm(
        {FreeText{"You may need to tighten the criteria for comparison"}});
  }
  if (lower) {
    console.writeFreeForm(
        {FreeText{"You may need to lower the criteria for comparison"}});
  }
}

}  // namespace kavenor

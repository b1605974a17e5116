/*
 * Turns the pairing result of one isomer into records on two sinks, the console and the relation
 * file. The partner number decides the form: zero gives a lone warning, anything else gives the
 * pair, after a warning if an earlier isomer holds the same partner.
 */
#include "app/pairing_output.h"

#include <cstdint>

#include "app/messages.h"
#include "relation/relation_records.h"
#include "relation/relation_texts.h"

namespace kavenor {

void writePairingLine(std::int32_t isomer, const PairingLine& line, RecordSink& console,
                      RecordSink& relation) {
  using relation::kNumberWidth;
  if (line.partner == 0) {
    console.writeFixedLayout({TextField{messages::kNoPartnerBefore},
                              IntegerField{kNumberWidth, isomer},
                              TextField{messages::kNoPartnerAfter}});
    relation::writeRelationLine(isomer, line, relation);
    return;
  }
  // Each record on the console first, then in the file, one after another.
  if (line.earlier != 0) {
    relation::writeAlreadyLinked(console, line.partner, line.earlier);
    relation::writeAlreadyLinked(relation, line.partner, line.earlier);
  }
  console.writeFixedLayout({IntegerField{kNumberWidth, isomer}, Literal{messages::kPairArrow},
                            IntegerField{kNumberWidth, line.partner}});
  // The earlier isomer is passed as 0 because its warning has already gone to the file above.
  relation::writeRelationLine(isomer, PairingLine{line.partner, 0}, relation);
}

}  // namespace kavenor

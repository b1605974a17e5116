#include "app/pairing_output.h"

#include <cstdint>

#include "app/messages.h"

namespace kavenor {
namespace {

void writeAlreadyLinked(RecordSink& sink, std::int32_t partner, std::int32_t earlier) {
  sink.writeFixedLayout({Literal{messages::kLinkedBefore}, IntegerField{12, partner},
                         Literal{messages::kLinkedMiddle}, IntegerField{12, earlier},
                         Literal{messages::kLinkedAfter}});
}

void writeNoPartner(RecordSink& relation, std::int32_t isomer) {
  relation.writeFixedLayout({IntegerField{12, isomer}, TextField{messages::kNoPartnerMark}});
}

void writePair(RecordSink& relation, std::int32_t isomer, std::int32_t partner) {
  relation.writeFixedLayout({IntegerField{12, isomer}, IntegerField{12, partner}});
}

}  // namespace

void writeRelationLine(std::int32_t isomer, const PairingLine& line, RecordSink& relation) {
  if (line.partner == 0) {
    writeNoPartner(relation, isomer);
    return;
  }
  if (line.earlier != 0) writeAlreadyLinked(relation, line.partner, line.earlier);
  writePair(relation, isomer, line.partner);
}

void writePairingLine(std::int32_t isomer, const PairingLine& line, RecordSink& console,
                      RecordSink& relation) {
  if (line.partner == 0) {
    console.writeFixedLayout({TextField{messages::kNoPartnerBefore}, IntegerField{12, isomer},
                              TextField{messages::kNoPartnerAfter}});
    writeNoPartner(relation, isomer);
    return;
  }
  if (line.earlier != 0) {
    writeAlreadyLinked(console, line.partner, line.earlier);
    writeAlreadyLinked(relation, line.partner, line.earlier);
  }
  console.writeFixedLayout(
      {IntegerField{12, isomer}, Literal{messages::kPairArrow}, IntegerField{12, line.partner}});
  writePair(relation, isomer, line.partner);
}

void writePairing(const Pairing& pairing, RecordSink& console, RecordSink& relation) {
  std::int32_t isomer = 0;
  for (const PairingLine& line : pairing.lines) writePairingLine(++isomer, line, console, relation);
}

}  // namespace kavenor

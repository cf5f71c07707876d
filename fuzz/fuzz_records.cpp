// Record readers: every record layout decoded from the input, its encoding
// decoded again to the same bytes, and the unit and text chains of an empire
// table made from the input walked, loosely and strictly.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"

namespace {

// Decodes every whole record of `bytes`; a decoded record must encode to
// bytes that decode and encode to themselves (nothing drifts on a rewrite).
template <class Record>
std::vector<Record> DecodeAll(const std::vector<uint8_t>& bytes) {
  std::vector<Record> out;
  for (size_t at = 0; at + Record::kSize <= bytes.size(); at += Record::kSize) {
    Record r = Record::Decode(va::Bytes(bytes.data() + at, Record::kSize));
    const auto once = r.Encode();
    const auto twice = Record::Decode(once).Encode();
    if (once != twice) std::abort();
    out.push_back(r);
  }
  return out;
}

template <class Chain, class Record>
void WalkUnits(std::vector<Record>& records, const std::vector<va::EmpireRecord>& empires) {
  va::VectorStore<Record> store(records);
  for (size_t e = 0; e < empires.size(); ++e) {
    const auto loose = va::WalkUnitChain<Chain>(store, empires[e], static_cast<int>(e + 1));
    const auto strict = va::CheckUnitChainStrict<Chain>(store, empires[e], static_cast<int>(e + 1));
    // A walk never returns more records than the file holds.
    if (loose.records.size() > records.size() || strict.records.size() > records.size()) std::abort();
    if (strict.ok() && !loose.ok()) std::abort();
  }
}

template <class Chain, class Record>
void WalkTexts(std::vector<Record>& records, const std::vector<va::EmpireRecord>& empires) {
  va::VectorStore<Record> store(records);
  for (const auto& empire : empires) {
    const auto walk = va::WalkTextChain<Chain>(store, empire);
    if (walk.items.size() > records.size()) std::abort();
    for (const auto& item : walk.items) va::ReadItemLines<Chain>(store, item.record, item.line_count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  va::fuzz::Pieces pieces(data, size);
  DecodeAll<va::GameHeader>(pieces.Next());
  DecodeAll<va::SetupRecord>(pieces.Next());
  auto empires = DecodeAll<va::EmpireRecord>(pieces.Next());
  DecodeAll<va::PlanetRecord>(pieces.Next());
  auto fleets = DecodeAll<va::FleetRecord>(pieces.Next());
  auto bases = DecodeAll<va::StarbaseRecord>(pieces.Next());
  auto ipbms = DecodeAll<va::IpbmRecord>(pieces.Next());
  auto messages = DecodeAll<va::MessageRecord>(pieces.Next());
  auto reports = DecodeAll<va::ReportRecord>(pieces.Next());
  DecodeAll<va::WorkRecord>(pieces.Next());
  WalkUnits<va::FleetChain>(fleets, empires);
  WalkUnits<va::StarbaseChain>(bases, empires);
  WalkUnits<va::IpbmChain>(ipbms, empires);
  WalkTexts<va::MessageChain>(messages, empires);
  WalkTexts<va::ReportChain>(reports, empires);
  return 0;
}

// Packing of the fleet, starbase and IPBM tables at the end of a run: only
// the records that the empires' chains reach are kept, empire by empire, each
// chain in its own order, numbered from 1, with self, prev and next rewritten
// (the head of a chain gets prev 0 whatever it held) and the empires' first
// and last links moved. An empire without a chain gets 0 and 0.
#pragma once

#include <vector>

#include "gamedb/chains.h"

namespace va {

template <class Chain>
std::vector<typename Chain::Record> PackUnits(const std::vector<typename Chain::Record>& records,
                                              std::vector<EmpireRecord>& empires) {
  using Record = typename Chain::Record;
  std::vector<Record> out;
  out.reserve(records.size());
  int count = static_cast<int>(records.size());
  std::vector<int> chain;
  for (EmpireRecord& e : empires) {
    int link = Chain::First(e);
    Chain::First(e) = 0;
    Chain::Last(e) = 0;
    chain.clear();
    // Bounded by the record count, so a chain that runs in a circle ends.
    while (link >= 1 && link <= count && static_cast<int>(chain.size()) < count) {
      chain.push_back(link);
      link = records[link - 1].next;
    }
    if (chain.empty()) continue;
    int first = static_cast<int>(out.size()) + 1;
    for (size_t i = 0; i < chain.size(); ++i) {
      Record r = records[chain[i] - 1];
      int w = static_cast<int>(out.size()) + 1;
      r.self = static_cast<uint16_t>(w);
      r.prev = i == 0 ? 0 : static_cast<uint16_t>(w - 1);
      r.next = i + 1 == chain.size() ? 0 : static_cast<uint16_t>(w + 1);
      out.push_back(r);
    }
    Chain::First(e) = static_cast<uint16_t>(first);
    Chain::Last(e) = static_cast<uint16_t>(out.size());
  }
  return out;
}

}  // namespace va

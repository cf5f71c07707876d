/*
 * Pins the byte layout of the game records from several sides. Random bytes go through Decode and
 * Encode and must come back unchanged, while hand-placed bytes show which offset feeds which
 * field. Further tests cover string lengths beyond the capacity, cutting and padding on write, and
 * the default setup record. The last two check values derived from decoded fields: a fleet's top
 * speed and the map size. Each test builds its own records, so they share no state and need no
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"

namespace va {
namespace {

// Random bytes: a record must be written back byte for byte, reserved bytes,
// the bytes past a string's length, length bytes above the capacity (every
// other trial) and dirty zero reals included.
template <class Record>
void ExpectByteExactRoundTrip(std::vector<std::pair<size_t, size_t>> strings) {
  // Seeding with the record size gives each record type the same byte sequence on every run, so a
  // failing trial number can be reproduced.
  std::mt19937 gen(Record::kSize);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> bytes(Record::kSize);
    for (auto& b : bytes) b = static_cast<uint8_t>(gen());
    // Even trials bring the length into 0 to cap: gen() % 21 for a capacity of 20. A raw random
    // byte would exceed 20 in 235 of 256 cases, so legal lengths would hardly be tested otherwise.
    if (trial % 2 == 0)
      for (auto [at, cap] : strings) bytes[at] = static_cast<uint8_t>(gen() % (cap + 1));
    // This runs after the length step and can overwrite it: a MessageRecord has its length at byte
    // 0, so its text is empty in these trials.
    if (trial % 3 == 0)
      for (size_t i = 0; i + 6 <= bytes.size(); i += 11) bytes[i] = 0;  // zero reals with dirty mantissas
    Record r = Record::Decode(bytes);
    auto out = r.Encode();
    // ASSERT_EQ returns from this helper only, so a mismatch ends the trials of one record type
    // and the test goes on with the next.
    ASSERT_EQ(std::vector<uint8_t>(out.begin(), out.end()), bytes) << "trial " << trial;
  }
}

TEST(RecordsTest, EveryRecordRoundTripsByteForByte) {
  ExpectByteExactRoundTrip<GameHeader>({});
  ExpectByteExactRoundTrip<SetupRecord>({});
  // The pair is the offset of a length byte and the capacity of the string behind it.
  ExpectByteExactRoundTrip<EmpireRecord>({{27, 20}});
  ExpectByteExactRoundTrip<PlanetRecord>({{15, 20}});
  ExpectByteExactRoundTrip<FleetRecord>({});
  ExpectByteExactRoundTrip<StarbaseRecord>({});
  ExpectByteExactRoundTrip<IpbmRecord>({});
  ExpectByteExactRoundTrip<MessageRecord>({{0, 72}});
  ExpectByteExactRoundTrip<ReportRecord>({{1, 72}});
}

TEST(RecordsTest, FieldsSitAtTheirOffsets) {
  std::vector<uint8_t> fleet(FleetRecord::kSize, 0);
  fleet[0] = 7;                 // fleet_id
  fleet[2] = 3;                 // owner
  // Low byte first: 0x34 and then 0x12 give 0x1234.
  fleet[5] = 0x34, fleet[6] = 0x12;  // self
  fleet[25] = 0x81;             // z = 1.0
  fleet[31] = 5;                // mission
  fleet[38] = 2;                // battleships
  fleet[50] = 9;                // scouts
  FleetRecord f = FleetRecord::Decode(fleet);
  EXPECT_EQ(f.fleet_id, 7);
  EXPECT_EQ(f.owner, 3);
  EXPECT_EQ(f.self, 0x1234);
  EXPECT_EQ(f.z, 1.0);
  EXPECT_EQ(f.mission, 5);
  EXPECT_EQ(f.battleships, 2);
  EXPECT_EQ(f.scouts, 9);
  // 2 battleships and 9 scouts; the other ship counts were decoded from zero bytes.
  EXPECT_EQ(f.TotalShips(), 11);

  std::vector<uint8_t> empire(EmpireRecord::kSize, 0);
  // 0x2C is 44 and the high byte adds 256, which makes 300. The flags follow directly, with
  // enemy[n] at byte 83 + n.
  empire[82] = 0x2C, empire[83] = 0x01;  // total_production 300: byte 83 is the high byte
  empire[84] = 1;                        // enemy[1]
  empire[108] = 1;                       // enemy[25]
  empire[109] = 1;                       // autopilot
  EmpireRecord e = EmpireRecord::Decode(empire);
  EXPECT_EQ(e.total_production, 300);
  EXPECT_TRUE(e.enemy[1]);
  EXPECT_TRUE(e.enemy[25]);
  EXPECT_FALSE(e.enemy[2]);
  EXPECT_TRUE(e.autopilot);

  std::vector<uint8_t> planet(PlanetRecord::kSize, 0);
  // build has two bytes an entry, build[n] at 34 + 2n; stardock has four, stardock[n] at 52 + 4n.
  // Testing the first and last index catches a wrong element width as well as a wrong start.
  planet[36] = 4;   // build[1]
  planet[54] = 6;   // build[10]
  planet[56] = 8;   // stardock[1]
  planet[84] = 2;   // stardock[8]
  planet[93] = 5;   // owner
  PlanetRecord p = PlanetRecord::Decode(planet);
  EXPECT_EQ(p.build[1], 4);
  EXPECT_EQ(p.build[10], 6);
  EXPECT_EQ(p.stardock[1], 8);
  EXPECT_EQ(p.stardock[8], 2);
  EXPECT_EQ(p.owner, 5);

  std::vector<uint8_t> report(ReportRecord::kSize, 0);
  report[0] = 3;
  report[1] = 2, report[2] = 'H', report[3] = 'i';
  // 0x0BB8 is 3000.
  report[82] = 0xB8, report[83] = 0x0B;
  ReportRecord r = ReportRecord::Decode(report);
  EXPECT_EQ(r.line_count, 3);
  EXPECT_EQ(r.text, "Hi");
  EXPECT_EQ(r.year, 3000);
}

TEST(RecordsTest, UntrustedLengthBytesAreClamped) {
  std::vector<uint8_t> planet(PlanetRecord::kSize, 'A');
  // With every other byte an 'A', a decoder that believed the length would run on into the
  // following fields and return more than 20 characters.
  planet[15] = 200;
  EXPECT_EQ(PlanetRecord::Decode(planet).name.size(), 20u);
  std::vector<uint8_t> message(MessageRecord::kSize, 'x');
  message[0] = 255;
  EXPECT_EQ(MessageRecord::Decode(message).text.size(), 72u);
}

TEST(RecordsTest, ChangedFieldsAreWrittenAndLongStringsCut) {
  EmpireRecord e = EmpireRecord::Decode(std::vector<uint8_t>(EmpireRecord::kSize, 0));
  e.empire_name = "A Name Much Longer Than Twenty";
  e.player_name = "JOHN DOE";
  auto bytes = e.Encode();
  // The length byte must hold the cut length, not the 30 characters assigned. The player name has
  // a fixed width instead and comes back padded to 25 characters.
  EXPECT_EQ(bytes[27], 20);
  EmpireRecord back = EmpireRecord::Decode(bytes);
  EXPECT_EQ(back.empire_name, "A Name Much Longer T");
  EXPECT_EQ(back.player_name, "JOHN DOE                 ");
}

TEST(RecordsTest, SetupDefaults) {
  SetupRecord s = SetupRecord::Defaults();
  auto bytes = s.Encode();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "VA111");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 5, bytes.begin() + 13),
            (std::vector<uint8_t>{4, 3, 4, 3, 1, 1, 1, 1}));
  EXPECT_EQ(bytes[512], 1);
  EXPECT_EQ(bytes[513], 10);
  EXPECT_EQ(bytes[515], 1);
  EXPECT_EQ(bytes[516], 0);
}

TEST(RecordsTest, MaxSpeedIsTheSlowestShipKind) {
  struct Case {
    int battleships, cruisers, destroyers, transports, etacs, scouts;
    // The number of ships does not matter, only which kinds are present: nine destroyers with one
    // battleship still give 4. With no ships nothing slows the fleet and the result is 7.
    int expected;
  } cases[] = {
      {0, 0, 0, 0, 1, 0, 3}, {0, 0, 1, 0, 1, 0, 3}, {0, 0, 4, 0, 0, 3, 6},
      {1, 0, 9, 0, 0, 0, 4}, {0, 1, 0, 0, 0, 0, 5}, {0, 0, 0, 2, 0, 0, 5},
      {0, 0, 0, 0, 0, 0, 7},
  };
  for (const Case& c : cases) {
    FleetRecord f;
    f.battleships = c.battleships;
    f.cruisers = c.cruisers;
    f.destroyers = c.destroyers;
    f.loaded_transports = c.transports;
    f.etacs = c.etacs;
    f.scouts = c.scouts;
    EXPECT_EQ(MaxSpeed(f), c.expected);
  }
}

// Nine sectors a side per root of the empire count; no map for a count
// that is not a square.
TEST(RecordsTest, MapSizeFollowsTheSquareEmpireCounts) {
  // Covers every value the one-byte count can hold.
  for (int count = 0; count <= 255; ++count) {
    GameHeader h;
    h.empire_count = static_cast<uint8_t>(count);
    // Rounding finds the nearest root and the square test below rejects the rest: 24 gives root 5,
    // but 25 is not 24, so no map; 25 gives 45. Zero needs its own check because 0 x 0 equals it.
    int root = static_cast<int>(std::lround(std::sqrt(count)));
    int want = count > 0 && root * root == count ? 9 * root : 0;
    EXPECT_EQ(h.MapSize(), want) << count;
  }
}

}  // namespace
}  // namespace va

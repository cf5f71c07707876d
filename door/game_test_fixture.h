// A small game on disk for the loading, saving, entry and mailbox tests:
// four empires, twenty planets, empire 1 owned by JANE DOE with two fleets
// (records 1 and 2), empire 2 in civil disorder with one fleet (record 3),
// and a call whose caller hangs up once the typed input is used up.
#pragma once

#include <string>
#include <vector>

#include "door/game_load.h"
#include "door/session_test_fixture.h"
#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/text_records.h"
#include "gamedb/tokens.h"
#include "gamedb/vocabulary.h"
#include "tests/support/game_builder.h"

namespace va {

struct GameFixture {
  GameFixture() : call(scratch.path()) {
    call.OpenRemoteCall();
    call.s.call.callerFirstName = "Jane";
    call.s.call.callerFullName = PadRight("JANE DOE", 25);
    // Once the typed input is used up and the door still waits, the caller
    // hangs up, so a script that runs short ends the call instead of hanging.
    call.link.every_read = [this] {
      size_t sent = call.line->to_caller.size();
      if (!call.line->to_door.empty() || call.s.term.pending > 0 || sent != sent_before) {
        idle_polls = 0;
        sent_before = sent;
      } else if (++idle_polls > 40) {
        call.line->carrier = false;
      }
    };
    WriteGame();
  }

  void WriteGame() {
    test::GameBuilder g(4, 3004);
    for (int e = 1; e <= 4; ++e) {
      g.Empire(e).planet_count = 1;
      g.Empire(e).total_production = 100;
    }
    g.Player(1, "JANE DOE", "Jane's Realm");
    g.Empire(1).last_played_year = 3003;
    g.Empire(1).tax_rate = 40;
    for (int n = 1; n <= 20; ++n) {
      PlanetRecord p;
      p.x = p.y = static_cast<uint8_t>(n);
      p.potential = 100;
      p.production = 80;
      g.planets.push_back(p);
    }
    for (int e = 1; e <= 4; ++e) {
      PlanetRecord& home = g.Planet(e * 2);
      home.owner = static_cast<uint8_t>(e);
      home.name = "Home " + std::to_string(e);
      home.status = 2;
    }
    g.AddFleet(Fleet(1, 1));
    g.AddFleet(Fleet(1, 2));
    g.AddFleet(Fleet(2, 1));
    g.WriteTo(call.dir);
  }

  static FleetRecord Fleet(int owner, int id) {
    FleetRecord f;
    f.owner = static_cast<uint8_t>(owner);
    f.fleet_id = static_cast<uint16_t>(id);
    f.x = f.y = static_cast<uint8_t>(owner * 2);
    f.z = 1.0;
    f.destroyers = 3;
    f.roe = 6;
    return f;
  }

  // Appends a fleet for empire e on disk, as another node would.
  int AppendFleetOnDisk(int e, int id) {
    EmpireRecord empire = ReadEmpire(e);
    auto store = Fleets();
    int k = AppendUnit<FleetChain>(store, empire, Fleet(e, id));
    Empires().Write(e, empire);
    return k;
  }
  // Files a report (or a message) for empire e on disk, as maintenance or
  // another node would.
  int FileReport(int e, std::vector<std::string> lines) {
    EmpireRecord empire = ReadEmpire(e);
    auto store = Reports();
    ReportRecord common;
    common.year = 3004;
    int k = AppendTextItem<ReportChain>(store, empire, lines, common);
    Empires().Write(e, empire);
    return k;
  }
  int SendMessage(int e, int sender, std::vector<std::string> lines) {
    EmpireRecord empire = ReadEmpire(e);
    auto store = Messages();
    MessageRecord common;
    common.year = 3004;
    common.sender = static_cast<uint8_t>(sender);
    int k = AppendTextItem<MessageChain>(store, empire, lines, common);
    Empires().Write(e, empire);
    return k;
  }

  // The load's file steps for the known caller (no screens).
  void LoadFiles() {
    LoadHeader(call.s, game);
    LoadEmpires(call.s, game);
    game.playerEmpire = 1;
    LoadStarbases(call.s, game);
    LoadPlanets(call.s, game);
    LoadFleets(call.s, game);
    LoadIpbms(call.s, game);
  }

  EmpireRecord ReadEmpire(int e) {
    EmpireRecord r;
    Empires().Read(e, r);
    return r;
  }
  FleetRecord ReadFleet(int k) {
    FleetRecord r;
    Fleets().Read(k, r);
    return r;
  }
  ChainWalk FleetChainOf(int e) {
    auto store = Fleets();
    return CheckUnitChainStrict<FleetChain>(store, ReadEmpire(e), e);
  }
  std::vector<int> FleetIdsOf(int e) {
    std::vector<int> ids;
    for (int k : FleetChainOf(e).records) ids.push_back(ReadFleet(k).fleet_id);
    return ids;
  }
  std::string Log() {
    std::vector<uint8_t> bytes;
    call.dir.ReadAll(kErrorLogFile, bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string FileBytes(const char* name) {
    std::vector<uint8_t> bytes;
    call.dir.ReadAll(name, bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Sent() { return call.Sent(); }
  void Type(const std::string& keys) { call.Type(keys); }

  RecordFile<GameHeader> Header() { return {call.dir, kHeaderFile}; }
  RecordFile<EmpireRecord> Empires() { return {call.dir, kEmpireFile}; }
  RecordFile<PlanetRecord> Planets() { return {call.dir, kPlanetFile}; }
  RecordFile<FleetRecord> Fleets() { return {call.dir, kFleetFile}; }
  RecordFile<StarbaseRecord> Bases() { return {call.dir, kStarbaseFile}; }
  RecordFile<ReportRecord> Reports() { return {call.dir, kReportFile}; }
  RecordFile<MessageRecord> Messages() { return {call.dir, kMessageFile}; }

  ScratchDir scratch;
  SessionFixture call;
  // The call's own game: the one copy every screen reads and changes.
  LoadedGame& game = call.s.game;
  int idle_polls = 0;
  size_t sent_before = 0;
};

}  // namespace va

/*
 * Prints the caller's empire as one long listing, section by section, after a confirmation. Both
 * reports share a Report, which holds the paging state used for the More? questions and handed to
 * the list printers. After a section the report checks Stopped() and returns early if the caller
 * has had enough. Without a player neither report prints anything.
 */
#include "door/commands/empire_reports.h"

#include <string>
#include <string_view>

#include "door/ansi.h"
#include "door/commands/list_printers.h"
#include "door/commands/profile.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "door/title_screens.h"

namespace va {
namespace {

// The state of one report: it stops at Ctrl-K / Ctrl-X or a "no" to More?.
struct Report {
  DoorSession& s;
  PagingState paging = kPagingAsk;

  bool Stopped() const { return s.term.abortOutput || paging == kPagingStop || s.call.doorClosing; }
  void Blanks(int n) {
    for (int i = 0; i < n; ++i) SendLine(s, " ");
  }
  void Banner(std::string_view text) {
    for (const std::string& line : ShowBanner(s, text)) SendLine(s, line);
  }
  void More() {
    // Asks only while the state is still kPagingAsk. Once a non-stop answer has changed it, later
    // calls pass without a question.
    if (paging == kPagingAsk && !Stopped()) paging = AskMore(s);
  }
  void Planets(ListForm form) {
    if (s.game.player().planet_count == 0) {
      SendLine(s, "You do not control any planets.");
      return;
    }
    ListPlanetsByProduction(s, form, paging);
  }
  void Fleets(ListForm form) {
    if (s.game.fleets.empty()) {
      SendLine(s, "You have no fleets assembled.");
      return;
    }
    // Sent without a line end because the fleet list completes the line with its form, as in
    // "Listing fleets by ID: (brief)".
    SendText(s, "Listing fleets by ID:");
    PrintFleetList(s, SortFleets(s.game, FleetOrder::kId), form, paging);
  }
  void Starbases() {
    if (s.game.bases.empty()) {
      SendLine(s, "You have no starbases in operation.");
      return;
    }
    PrintStarbaseList(s, SortStarbases(s.game, StarbaseOrder::kId), paging);
  }
};

bool Confirmed(DoorSession& s, const char* form_line) {
  SendLine(s);
  SendLine(s, form_line);
  SendLine(s, "to allow you to capture it to a text file.");
  // A call that ends during the question counts as a no, whatever the answer was.
  return AskYesNo(s, "Confirm: Display report?", kDefaultYes) && !s.call.doorClosing;
}

std::string Stardate(const DoorSession& s) { return "STARDATE: " + std::to_string(s.game.header.year); }

}  // namespace

void BriefEmpireReport(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  if (!Confirmed(s, "This function displays your empire information in brief format")) return;
  // An abort left over from earlier output would make Stopped() true at once and end the report
  // after the profile.
  s.term.abortOutput = false;
  Report r{s};
  r.Banner(Stardate(s));
  r.Blanks(3);
  ShowProfile(s);
  r.More();
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("PLANETS");
  r.Planets(ListForm::kBrief);
  r.Blanks(1);
  r.More();
  if (r.Stopped()) return;
  SendLine(s, ColourNormal(s));
  r.Blanks(1);
  r.Banner("FLEETS");
  r.Fleets(ListForm::kBrief);
  r.Blanks(1);
  r.More();
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("STARBASES");
  r.Starbases();
}

void DetailedEmpireReport(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  if (!Confirmed(s, "This function displays your empire information in detailed format")) return;
  PauseNotice(s);
  // Cleared after the pause notice, so an abort during the notice does not cancel the report
  // itself.
  s.term.abortOutput = false;
  Report r{s};
  r.Banner(Stardate(s));
  r.Blanks(3);
  r.Banner("EMPIRES");
  ListEmpires(s, EmpireListView{&s.game.empires, s.game.playerEmpire, s.game.player().page_lines}, 1, 3, r.paging);
  r.More();
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("YOUR PROFILE");
  ShowProfile(s);
  // No More? is asked after the profile here, so only an output abort or a closing call can end
  // the report at this point.
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("PLANETS");
  r.Planets(ListForm::kDetailed);
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("FLEETS");
  r.Fleets(ListForm::kDetailed);
  r.More();
  if (r.Stopped()) return;
  r.Blanks(2);
  r.Banner("STARBASES");
  r.Starbases();
}

}  // namespace va

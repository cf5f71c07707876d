/*
 * Runs both reports against a small empire and checks which sections reach the caller and in what
 * order. Typed input answers the confirmation and then the first More?. The refusal cases check
 * that nothing after the stopping point is printed.
 */
#include "door/commands/empire_reports.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// One planet, one fleet and one starbase share sector (3, 4), so no section falls back to its "You
// have no" line. The production of 50 is what the brief test expects to see as 50.0% efficiency.
struct ReportFixture : CommandFixture {
  ReportFixture() {
    AddPlanet(3, 4, 1, "Eden");
    s.game.player().total_production = 50;
    AddFleet(7, 3, 4);
    AddBase(2, 3, 4);
  }
};

// Each text must come after the one before it.
void ExpectInOrder(const std::string& sent, const std::vector<std::string>& texts, const char* what) {
  // Each search starts where the last match ended, so an earlier copy of a text cannot satisfy a
  // later entry. A failed ASSERT leaves only this helper; the calling test carries on.
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t found = sent.find(text, at);
    ASSERT_NE(found, std::string::npos) << what << ": " << text << " missing after offset " << at << "\n" << sent;
    at = found + text.size();
  }
}

TEST(EmpireReports, BriefReportSections) {
  ReportFixture f;
  f.Type("y\rns\r");
  BriefEmpireReport(f.s);
  ExpectInOrder(f.Sent(),
                {"This function displays your empire information in brief format", "Confirm: Display report? [Y]/N",
                 "Empire Name: Jane's Realm", "Efficiency of Empire   : 50.0%", "More?",
                 "Listing planets by current production:", "Eden", "Listing fleets by ID: (brief)",
                 "ID   Escort/Guard"},
                "brief");
}

TEST(EmpireReports, DetailedReportSections) {
  ReportFixture f;
  // The bare return accepts the default yes, and "ns" answers the first More?.
  f.Type("\rns\r");
  DetailedEmpireReport(f.s);
  const std::string sent = f.Sent();
  ExpectInOrder(sent,
                {"This function displays your empire information in detailed format", "will pause and resume output.",
                 "Empire Name             ID", "Jane's Realm", "More?", "Empire Name: Jane's Realm",
                 "Listing planets by current production:", "Listing fleets by ID: (detailed)", "ID   Escort/Guard"},
                "detailed");
  EXPECT_EQ(CountOf(sent, "More?"), 1) << "non-stop after the first question";
}

TEST(EmpireReports, DeclinedOrStopped) {
  struct Case {
    void (*report)(DoorSession&);
    const char* typed;
    bool profile;
  };
  // In the second row the no comes at the first More?, which follows the profile; that is why the
  // profile is expected there but no lists are.
  const Case cases[] = {
      {BriefEmpireReport, "n\r", false},
      {BriefEmpireReport, "y\rn\r", true},
      {DetailedEmpireReport, "n\r", false},
  };
  for (const Case& c : cases) {
    ReportFixture f;
    f.Type(c.typed);
    c.report(f.s);
    const std::string sent = f.Sent();
    EXPECT_EQ(Has(sent, "Empire Name: Jane's Realm"), c.profile) << c.typed;
    EXPECT_FALSE(Has(sent, "Listing planets")) << c.typed;
    EXPECT_FALSE(Has(sent, "Escort/Guard")) << c.typed;
  }
}

}  // namespace
}  // namespace va

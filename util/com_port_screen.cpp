/*
 * ComPortSetup loads the stored setup, keeps one copy as the starting point and lets the keys
 * change a second one. The draw helpers repaint the value column from that working copy, so a
 * keypress changes the record first and the screen after it. Nothing is saved until the key loop
 * ends, and then only if the two copies differ and the question is answered with yes.
 */
#include "util/com_port_screen.h"

#include "platform/keyboard.h"

namespace va {
namespace {

constexpr int kLineColumn = 5, kTextColumn = 9, kValueColumn = 48, kQuestionRow = 23;
constexpr int kIrqRow = 8, kRestoreRow = 13, kFlowRow = 15, kExitRow = 21;
constexpr int kHighestIrq = 7;
// Indexed by port number from 1, so element 0 is a filler; COM 2 gets IRQ 3.
constexpr uint8_t kDefaultIrq[5] = {0, 4, 3, 4, 3};

bool SamePorts(const SetupRecord& a, const SetupRecord& b) {
  return a.com_irq == b.com_irq && a.com_flow_control == b.com_flow_control;
}

void DrawIrq(BoxScreen& box, const SetupRecord& s, int port) {
  const int row = kIrqRow + port - 1;
  // The row is blanked from the value column to the right edge first, because the prompt written
  // by EnterIrq is longer than the "IRQ n" that replaces it.
  box.WriteAt(kValueColumn, row, std::string(Screen::kWidth - kValueColumn + 1, ' '), box.colours().normal);
  box.WriteAt(kValueColumn, row, "IRQ " + std::to_string(s.com_irq[port]), box.colours().highlight);
}

void DrawFlow(BoxScreen& box, const SetupRecord& s, int port) {
  // The blank after ENABLED makes both words eight characters long, so either one fully overwrites
  // the other.
  box.WriteAt(kValueColumn, kFlowRow + port - 1, s.com_flow_control[port] ? "ENABLED " : "Disabled",
              box.colours().highlight);
}

void Draw(BoxScreen& box, const SetupRecord& s) {
  box.Header("MODEM / COM PORT SETUP");
  const std::string rule(73, static_cast<char>(196));
  for (int row : {7, 14, 19}) box.WriteAt(kLineColumn, row, rule, box.colours().normal);
  for (int port = 1; port <= 4; ++port) {
    const std::string n = std::to_string(port);
    box.WriteMarked(kTextColumn, kIrqRow + port - 1,
                    std::string(1, static_cast<char>('A' + port - 1)) + "     ~COM " + n + " Interrupt Request Number:~ ");
    DrawIrq(box, s, port);
    box.WriteMarked(kTextColumn, kFlowRow + port - 1,
                    std::string(1, static_cast<char>('F' + port - 1)) + "     ~COM " + n + " Hardware Flow Control:~ ");
    DrawFlow(box, s, port);
  }
  box.WriteMarked(kTextColumn, kRestoreRow, "E     ~Restore Default IRQ Numbers for COM1 to COM4~ ");
  box.WriteMarked(kTextColumn, kExitRow, "X     ~Exit Setup.~ ");
}

void EnterIrq(BoxScreen& box, SetupRecord& s, int port) {
  const int row = kIrqRow + port - 1;
  box.WriteMarked(kValueColumn, row, "~  (Press ~0~ to ~7~ and ~ENTER~)~ ");
  const int input_col = box.screen().CursorCol();
  int n = s.com_irq[port];
  // The limits passed are 0 and 255, so a number such as 9 reaches the check below, which beeps
  // and keeps the old value.
  if (box.ReadNumber(input_col, row, 0, 255, true, n)) {
    if (n <= kHighestIrq) {
      s.com_irq[port] = static_cast<uint8_t>(n);
    } else {
      box.Beep();
    }
  }
  DrawIrq(box, s, port);
}

}  // namespace

void ComPortSetup(SysopUtility& u) {
  BoxScreen& box = u.box;
  LoadSetup(u);
  const SetupRecord start = u.state.setup;
  SetupRecord s = start;
  Draw(box, s);
  for (;;) {
    box.screen().GotoXY(1, 25);
    int key = box.ReadKey();
    if (key == kKeyEsc) break;
    if (IsExtendedKey(key)) continue;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'X') break;
    // The distance from 'A' gives the port: 'C' - 'A' + 1 is 3.
    if (key >= 'A' && key <= 'D') EnterIrq(box, s, key - 'A' + 1);
    if (key == 'E') {
      for (int port = 1; port <= 4; ++port) {
        s.com_irq[port] = kDefaultIrq[port];
        DrawIrq(box, s, port);
      }
    }
    if (key >= 'F' && key <= 'I') {
      const int port = key - 'F' + 1;
      s.com_flow_control[port] = !s.com_flow_control[port];
      DrawFlow(box, s, port);
    }
  }
  // Toggling a port twice counts as no change. Ended input also leaves here, without asking or
  // saving.
  if (SamePorts(s, start) || box.input_ended()) return;
  if (!box.AskYesNo(kTextColumn, kQuestionRow, "Save Changes? [Y]/N", true)) return;
  if (!SaveSetupPart(u, s, SetupPart::kComPorts)) {
    box.Beep();
    // Row 10 shows the COM 3 interrupt line, so it is cleared before the message goes there.
    box.ClearRows(10, 10);
    box.WriteMarked(17, 10, "Error writing setup file to disk - aborting...");
    box.ReadKey();
  }
}

}  // namespace va

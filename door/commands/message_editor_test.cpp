/*
 * Runs the message editor inside a simulated call and checks two results: the lines kept in the
 * session's pending message and the text sent to the caller. The fixture addresses that message to
 * empire 2 and offers two ways to feed input. Tests that enter typing mode hand over chunks from a
 * hook on the link's reads, while prompt-driven commands get their answers in one go. The last
 * test leaves the session out and feeds bytes straight to the key filter.
 */
#include "door/commands/message_editor.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

struct EditorFixture : CommandFixture {
  // The empires vector counts from 0 and empire numbers from 1, so empires[1] is the empire 2 the
  // message is addressed to.
  EditorFixture() {
    s.game.empires[1].ownership = kPlayer;
    s.game.empires[1].empire_name = "Iron League";
    Message().addressee = 2;
  }
  PendingMessage& Message() { return s.commands.message; }

  // Types each chunk once the door has used up the one before and waited a
  // few polls, as a person would; typing mode flushes what came before it.
  void TypeInTurns(std::vector<std::string> chunks, std::vector<std::string> local = {}) {
    // The hook runs long after this function has returned, so the queue and both counters are
    // shared pointers that it keeps alive. A second call to TypeInTurns replaces the hook and
    // whatever it still had queued.
    auto queue = std::make_shared<std::vector<std::pair<std::string, bool>>>();
    // All caller chunks go ahead of the local ones; the flag marks those that are typed at the
    // sysop's console.
    for (auto& c : chunks) queue->push_back({c, false});
    for (auto& c : local) queue->push_back({c, true});
    auto idle = std::make_shared<int>(0);
    auto sent = std::make_shared<size_t>(0);
    link.every_read = [this, queue, idle, sent] {
      if (queue->empty()) return;
      // Unread input, bytes still on their way to the door, a waiting console key or new output
      // since the last look all mean the door is busy, and each restarts the idle count.
      if (s.term.pending > 0 || !line->to_door.empty() || console.KeyPressed() ||
          line->to_caller.size() != *sent) {
        *sent = line->to_caller.size();
        *idle = 0;
        return;
      }
      // Two quiet polls return here and the third in a row delivers the next chunk.
      if (++*idle < 3) return;
      *idle = 0;
      // The pair is copied out of the queue, so erasing its front entry leaves `bytes` intact.
      auto [bytes, is_local] = queue->front();
      queue->erase(queue->begin());
      if (is_local) {
        console.PushKeys(bytes);
      } else {
        Type(bytes);
      }
    };
  }
};

TEST(MessageEditor, TypingStoresLinesAndAnEmptyLineEndsTyping) {
  EditorFixture f;
  f.TypeInTurns({"Hello there\rSecond line\r\r", "left over"});
  EditMessage(f.s);
  EXPECT_EQ(f.Message().lines, (std::vector<std::string>{"Hello there", "Second line"}));
  EXPECT_TRUE(f.Message().current.empty());
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, kMessageRuler));
  EXPECT_TRUE(Has(sent, " 1->Hello there\r\n 2->Second line\r\n 3->\r\n"));
}

TEST(MessageEditor, WrapRules) {
  const std::string a60(60, 'a');
  struct Case {
    const char* what;
    std::string caller;   // typed on the line
    std::vector<std::string> lines;
  };
  // A line counts as full at 71 characters, and the next key decides how it ends. An x with no
  // separator before it still fits, so 200 of them split into 72 + 72 + 56. With 60 a's, a blank
  // and 10 b's (71), the c takes the b's along to the next line and leaves 61 characters behind. A
  // blank becomes character 72, a return adds no empty line, and a backspace makes room for the z.
  const Case cases[] = {
      {"200 characters without a blank make lines of 72", std::string(200, 'x') + "\r\r",
       {std::string(72, 'x'), std::string(72, 'x'), std::string(56, 'x')}},
      {"the last word moves to the next line", a60 + " bbbbbbbbbb" + "c\r\r", {a60 + " ", "bbbbbbbbbbc"}},
      {"a separator at the end of the line starts the next one", std::string(70, 'a') + ",z\r\r",
       {std::string(70, 'a') + ",", "z"}},
      {"the caller's blank at a full line ends it with the blank", std::string(71, 'a') + " z\r\r",
       {std::string(71, 'a') + " ", "z"}},
      {"the caller's return at a full line ends it", std::string(71, 'a') + "\rz\r\r",
       {std::string(71, 'a'), "z"}},
      {"backspace at a full line still erases", std::string(71, 'a') + "\bz\r\r", {std::string(70, 'a') + "z"}},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.TypeInTurns({c.caller});
    EditMessage(f.s);
    EXPECT_EQ(f.Message().lines, c.lines) << c.what;
  }
}

// The same key at the same full line gives different results by where it was typed. The caller's
// blank is kept as character 72 of one line. The sysop's blank moves the last word down, giving
// lines of 61 and 11 characters.
TEST(MessageEditor, TheSysopsBlankAtAFullLineWrapsTheLastWord) {
  const std::string line = std::string(60, 'a') + " " + std::string(10, 'b');  // 71
  for (bool local : {false, true}) {
    EditorFixture f;
    if (local) {
      // The caller types the 71 characters in both rounds, so the source of the blank and the
      // returns is the only difference.
      f.TypeInTurns({line}, {" \r\r"});
    } else {
      f.TypeInTurns({line + " \r\r"});
    }
    EditMessage(f.s);
    const std::vector<std::string> want =
        local ? std::vector<std::string>{std::string(60, 'a') + " ", std::string(10, 'b') + " "}
              : std::vector<std::string>{line + " "};
    EXPECT_EQ(f.Message().lines, want) << (local ? "local" : "caller");
  }
}

TEST(MessageEditor, ControlCharactersEscapeSequencesAndDelNeverReachALine) {
  EditorFixture f;
  // The literal is split because a hex escape takes in every hex digit that follows: "\x07C" would
  // be read as one character. DEL works as a backspace here, which is why the D before it is
  // missing from the result, while the other control characters and the whole sequences simply
  // vanish.
  f.TypeInTurns({"A\x1b[31mB\x07" "C\x01" "D\x7f" "E\x1bOPF\x1b[1;5HG\x1b" "xH\t\r\r"});
  EditMessage(f.s);
  // Stops the test when no line was stored, since lines[0] is read next.
  ASSERT_EQ(f.Message().lineCount(), 1);
  EXPECT_EQ(f.Message().lines[0], "ABCEFGxH");  // a lone ESC only drops itself
  // Without the cast, bytes above 127 would be negative where char is signed and would fail the
  // comparison.
  for (char c : f.Message().lines[0]) EXPECT_TRUE(static_cast<uint8_t>(c) >= 32 && c != 127);
}

TEST(MessageEditor, WarningsNearTheEndOfTheMessageArea) {
  EditorFixture f;
  std::string typed;
  for (int n = 1; n <= 20; ++n) typed += "line " + std::to_string(n) + "\r";
  f.TypeInTurns({typed, "more\r"});
  EditMessage(f.s);
  EXPECT_EQ(f.Message().lineCount(), 20);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "Two lines left..."), 1);
  EXPECT_TRUE(Has(sent, "line 18\r\nTwo lines left...\r\n19->"));
  EXPECT_TRUE(Has(sent, "line 20\r\nMessage area full.\r\n"));
  EXPECT_FALSE(Has(sent, "21->"));
  EXPECT_EQ(f.Message().lines.back(), "line 20");
}

TEST(MessageEditor, TheInactivityLimitAndTheTimeLimitHoldWhileTyping) {
  struct Case {
    const char* what;
    int keystroke_timeout;
    int minutes_left;
    const char* shown;
  };
  // The values are chosen so that a different limit strikes first in each case, which the expected
  // farewell text tells apart.
  const Case cases[] = {
      {"inactivity", 2, 60, "Communication Timeout!  Perhaps some other time..."},
      {"time limit", 0, 3, "Sorry but your time has expired."},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.s.setup.keystroke_timeout = static_cast<uint16_t>(c.keystroke_timeout);
    f.s.call.minutesLeft = static_cast<int16_t>(c.minutes_left);
    SetCallEnd(f.s.call, f.clock.Now().day_of_week);
    // No return is typed, so the text is still unfinished when the door closes and must not be
    // stored as a line.
    f.TypeInTurns({"half a li"});
    EditMessage(f.s);
    EXPECT_TRUE(f.s.call.doorClosing) << c.what;
    EXPECT_TRUE(Has(f.Sent(), c.shown)) << c.what;
    EXPECT_TRUE(f.Message().lines.empty()) << c.what;
  }
}

TEST(MessageEditor, ContinuingTakesBackALastLineWithRoom) {
  EditorFixture f;
  // "sec" has room left, so the editor makes it the current line again, shows it behind its prompt
  // and lets "ond" complete it. The first return stores "second", the next one ends typing.
  f.Message().lines = {"first", "sec"};
  f.TypeInTurns({"ond\r\r"});
  EditMessage(f.s);
  EXPECT_EQ(f.Message().lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(Has(f.Sent(), " 1->first\r\n 2->sec"));
}

TEST(MessageEditor, LineCommands) {
  using Lines = std::vector<std::string>;
  const Lines three = {"the cat sat", "on the mat", "Cat and cat"};
  struct Case {
    const char* what;
    void (*command)(DoorSession&);
    Lines before;
    std::string typed;
    Lines after;
    const char* shown;
  };
  // The answers for an edit are the line number, the search text, the replacement, whether to
  // ignore case, then one answer per occurrence found. A bare return at the case question keeps
  // case significant: in "Cat and cat" only the second word is then offered, so a single n
  // finishes the edit. With y both words are offered. For a move, the second number is the place
  // where the line ends up.
  const Case cases[] = {
      {"delete", DeleteLine, three, "2\r", {"the cat sat", "Cat and cat"}, "Line 2 deleted."},
      {"delete 0 aborts silently", DeleteLine, three, "0\r", three, ""},
      {"delete out of range three times", DeleteLine, three, "4\rx\r9\r", three, "Excessive errors - aborting..."},
      {"delete without lines", DeleteLine, {}, "", {}, "There is no message in memory."},
      {"edit replaces the chosen occurrence", EditLine, three, "1\rcat\rdog\r\ry\r", {"the dog sat", "on the mat",
                                                                                     "Cat and cat"},
       "Edit completed."},
      {"edit skips with no", EditLine, three, "3\rcat\rdog\r\rn\r", three, "Edit completed."},
      {"edit ignoring case", EditLine, three, "3\rcat\rdog\ry\ry\ry\r", {"the cat sat", "on the mat", "dog and dog"},
       "Edit completed."},
      {"edit with case stops after done", EditLine, three, "3\rcat\rcow\rn\ry\r", {"the cat sat", "on the mat",
                                                                                  "Cat and cow"},
       "Edit completed."},
      {"edit done stops", EditLine, three, "3\rcat\rdog\ry\rd\r", three, "Edit completed."},
      {"edit with equal texts", EditLine, three, "1\rab\rab\r", three, "Aborted."},
      {"edit with an empty search", EditLine, three, "1\r\rx\r", three, "Aborted."},
      {"edit finds nothing", EditLine, three, "2\rxyz\rq\r\r", three, "\"xyz\" not found."},
      {"edit that empties the line deletes it", EditLine, three, "2\ron the mat\r\r\ry\r", {"the cat sat",
                                                                                          "Cat and cat"},
       "Line deleted."},
      {"edit with a search too long", EditLine, three, "1\r" + std::string(73, 'a') + "\r", three,
       "That string section is too long."},
      {"insert", InsertLine, three, "2\rnew line\r", {"the cat sat", "new line", "on the mat", "Cat and cat"},
       "Line Inserted."},
      {"insert aborted", InsertLine, three, "0\r", three, "Aborted."},
      {"move down", MoveLine, three, "1\r3\r", {"on the mat", "Cat and cat", "the cat sat"}, "Line Moved."},
      {"move up", MoveLine, three, "3\r1\r", {"Cat and cat", "the cat sat", "on the mat"}, "Line Moved."},
      {"move to the same place", MoveLine, three, "2\r2\r", three, "Aborted."},
      {"remove", RemoveMessage, three, "y\r", {}, "Message removed from memory."},
      {"remove declined", RemoveMessage, three, "\r", three, ""},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.Message().lines = c.before;
    // All answers can be sent at once, because these commands do not pass through the typing mode
    // that flushes earlier input.
    f.Type(c.typed);
    c.command(f.s);
    EXPECT_EQ(f.Message().lines, c.after) << c.what;
    const std::string sent = f.Sent();
    // An empty `shown` marks a command that gives up, so neither success notice may appear.
    if (*c.shown) {
      EXPECT_TRUE(Has(sent, c.shown)) << c.what << "\n" << sent;
    } else {
      EXPECT_FALSE(Has(sent, "deleted.")) << c.what;
      EXPECT_FALSE(Has(sent, "removed")) << c.what;
    }
  }
}

// The marker line has 8 blanks, 4 for the prefix " 1->" and 4 for "the ", followed by one caret
// for each character of the search text.
TEST(MessageEditor, EditMarksTheOccurrenceUnderTheLine) {
  EditorFixture f;
  f.Message().lines = {"the cat sat"};
  f.Type("1\rcat\rdog\r\rn\r");
  EditLine(f.s);
  // The text starts in column 5; "cat" at position 5 of the line.
  EXPECT_TRUE(Has(f.Sent(), " 1->the cat sat\r\n        ^^^\r\n<Y>es <N>o or <D>one? [N] -> "));
}

TEST(MessageEditor, InsertAtTwentyLinesIsRefused) {
  EditorFixture f;
  f.Message().lines.assign(20, "x");
  // No input is queued, so the refusal has to come before any question about the line number.
  InsertLine(f.s);
  EXPECT_TRUE(Has(f.Sent(), "Message already has the maximum number of lines."));
  EXPECT_EQ(f.Message().lineCount(), 20);
}

TEST(MessageEditor, ListStartsAtTheLineAsked) {
  EditorFixture f;
  f.Message().lines = {"one", "two", "three"};
  f.Type("2\r");
  ListMessageCommand(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Message is addressed to Iron League."));
  EXPECT_TRUE(Has(sent, " 2->two\r\n 3->three\r\n"));
  EXPECT_FALSE(Has(sent, " 1->one"));
}

TEST(MessageEditor, ComposeAddressesWritesAndKeepsTheMessage) {
  EditorFixture f;
  // Clears the addressee set by the fixture, so that composing starts by asking for one.
  f.Message().Drop();
  // Empire 2, two lines, then Q keeping it in memory.
  f.TypeInTurns({"2\r", "Hello\rWorld\r\rq\r\r"});
  ComposeMessage(f.s);
  EXPECT_EQ(f.Message().addressee, 2);
  EXPECT_EQ(f.Message().lines, (std::vector<std::string>{"Hello", "World"}));
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Message is addressed to Iron League."));
  EXPECT_TRUE(Has(sent, "MESSAGE COMMAND"));

  // Again: the message in memory is offered; no drops it, an abort follows.
  f.TypeInTurns({"n\r0\r"});
  ComposeMessage(f.s);
  EXPECT_TRUE(Has(f.Sent(), "You already have a message in memory addressed to Iron League."));
  EXPECT_EQ(f.Message().addressee, 0);
  EXPECT_TRUE(f.Message().lines.empty());
}

TEST(MessageEditor, ComposeWithoutALineIsAborted) {
  EditorFixture f;
  f.Message().Drop();
  // A return on the empty first line ends typing with no text, and the addressee just chosen must
  // go too.
  f.TypeInTurns({"2\r", "\r\r"});
  ComposeMessage(f.s);
  EXPECT_TRUE(Has(f.Sent(), "Message aborted."));
  EXPECT_EQ(f.Message().addressee, 0);
}

TEST(MessageEditor, OnlyPlayerEmpiresCanBeAddressed) {
  EditorFixture f;
  // Empire 3 is turned down and the question is asked again, so the 2 waiting behind it is taken.
  f.Type("3\r2\r");
  NewAddressee(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Invalid response"));
  EXPECT_TRUE(Has(sent, "Message is now addressed to Iron League."));
}

TEST(EditorKeyFilter, SequencesVanishWhole) {
  struct Case {
    std::string bytes;
    std::string kept;  // 'c' char, 'r' return, 'b' backspace
  };
  // An ESC followed by neither [ nor O drops only itself, so "7x" gives two characters. A return
  // inside an unfinished sequence ends it and still counts: in the last case the 1 is swallowed
  // and the return comes through. Both 0x7f and \b act as backspace.
  const Case cases[] = {
      {"ab", "cc"}, {"\x1b[A", ""}, {"\x1b[12;40Hx", "c"}, {"\x1bOQx", "c"}, {"\x1b" "7x", "cc"},
      {"\x1b\r", "r"}, {"\x7f\b", "bb"}, {"\x01\x07\x1a", ""}, {"\x1b[1\r", "r"},
  };
  for (const Case& c : cases) {
    // The filter remembers between calls whether it is inside a sequence, so each case needs a
    // fresh one.
    EditorKeyFilter filter;
    std::string kept;
    for (char ch : c.bytes) {
      switch (filter.Take(static_cast<uint8_t>(ch))) {
        case EditorKey::kChar: kept += 'c'; break;
        case EditorKey::kReturn: kept += 'r'; break;
        case EditorKey::kBackspace: kept += 'b'; break;
        case EditorKey::kNone: break;
      }
    }
    EXPECT_EQ(kept, c.kept) << c.bytes;
  }
}

}  // namespace
}  // namespace va

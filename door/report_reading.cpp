/*
 * Shows the caller's report and message chains item by item and unlinks the ones the caller
 * deletes. ReadMailbox drives both kinds: it starts at the first record number held in memory,
 * reads an item, shows its lines, offers deletion and moves on until the next number is 0. Reading
 * and deleting are templates over a chain type, picked from the MailboxKind at run time, while a
 * table of texts supplies file, token and wording. Tokens are taken inside each single read or
 * delete, so none is held here while the caller sits at a prompt.
 */
#include "door/report_reading.h"

#include <type_traits>

#include "door/ansi.h"
#include "door/door_tokens.h"
#include "door/game_load.h"
#include "door/printable_text.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "door/token_guard.h"
#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Everything that differs between the mailboxes apart from the record layout. Both tables below
// fill it by position and every field is a const char*, so the compiler won't notice two swapped
// entries; a new field must go in at the same place in both.
struct MailboxTexts {
  const char* file;
  const char* token;
  const char* chain_name;  // in log lines
  const char* view_question;
  const char* delete_question;
  const char* continue_question;
  const char* all_seen;
  const char* deleted_middle;
  const char* deleted_only;
  const char* deleted_last;   // "" = nothing shown
  const char* deleted_first;
  // Failures have one wording for reading and another for deleting, because the message texts
  // differ between the two; the report texts happen to be the same.
  const char* missing_shown;
  const char* missing_logged;
  const char* unreadable_shown;
  const char* unreadable_logged;
  const char* missing_deleting_shown;
  const char* missing_deleting_logged;
  const char* unreadable_deleting_shown;
  const char* unreadable_deleting_logged;
  const char* none_pending;
};

const MailboxTexts kReportTexts = {
    kReportFile,
    kResultsTok,
    "Report",
    "You have undeleted reports. View them?",
    "Delete this report",
    "There are more reports. Continue?",
    "All reports seen.",
    "Report deleted.",
    "Results deleted.",
    "",
    "",
    "Results database is MISSING! Please notify the sysop.",
    "Results database \"result.dat\" is MISSING",
    "Warning - unable to open results database. Please notify the sysop.",
    "Unable to open results database \"result.dat\"",
    "Results database is MISSING! Please notify the sysop.",
    "Results database \"result.dat\" is MISSING",
    "Warning - unable to open results database. Please notify the sysop.",
    "Unable to open results database \"result.dat\"",
    ", you have no reports pending.",
};

const MailboxTexts kMessageTexts = {
    kMessageFile,
    kDoorMessagesTok,
    "Message",
    "You have undeleted messages. View them?",
    "Delete Message?",
    "More messages: Continue?",
    "All messages seen.",
    "Messages deleted.",
    "Message deleted.",
    "Message deleted.",
    "Messages deleted.",
    "Messages database is MISSING! Please notify the sysop.",
    "Messages database \"message.dat\" is MISSING",
    "Warning - unable to open messagebase. Please notify the sysop.",
    "Unable to open messagebase \"message.dat\"",
    "Message base is MISSING! Please notify the sysop.",
    "Message base \"message.dat\" is MISSING",
    "Warning - unable to open message base. Please notify the sysop.",
    "Unable to open message base \"message.dat\"",
    ", you have no messages pending.",
};

const MailboxTexts& TextsFor(MailboxKind kind) {
  return kind == MailboxKind::kReports ? kReportTexts : kMessageTexts;
}

void ShowFailure(DoorContext& door, const char* shown, const char* logged) {
  ErrorLog(door, logged);
  SendLine(door);
  SendLine(door, shown);
}

void PlayerFileFailed(DoorContext& door) { ReportUnableToOpen(door, "players.dat", "Players.Dat"); }

// Returns a reference into the record, so the same helper serves for testing the chain's start and
// for storing a new one after a deletion.
int32_t& FirstOf(EmpireRecord& e, MailboxKind kind) {
  return kind == MailboxKind::kReports ? e.first_report : e.first_message;
}
int32_t& LastOf(EmpireRecord& e, MailboxKind kind) {
  return kind == MailboxKind::kReports ? e.last_report : e.last_message;
}

// Reads one item while holding its file's token, which is released on return, before anything is
// shown. The checks run from token to file to range to read, so each failure gets its own result
// and the caller can choose what to report.
template <class Chain>
ReadItemResult ReadItemOf(DoorContext& door, const MailboxTexts& texts, int record, MailItem& item) {
  TokenGuard guard(door, texts.token);
  if (!guard.held()) return ReadItemResult::kNoToken;
  RecordFile<typename Chain::Record> file(door.dir, texts.file);
  if (!file.Exists()) return ReadItemResult::kMissingFile;
  // Record numbers start at 1, so the last valid one equals the count. With 3 records, 3 is read
  // while 0 and 4 give kPastEnd.
  if (record < 1 || record > file.Count()) return ReadItemResult::kPastEnd;
  typename Chain::Record first;
  if (!file.Read(record, first)) return ReadItemResult::kUnreadable;
  item.record = record;
  item.prev = first.prev_link;
  item.next = first.next_link;
  item.year = first.year;
  // Only message records go through this branch. In the report instantiation it is discarded, so
  // that record type needs no sender field and item.sender keeps the 0 of a fresh MailItem.
  if constexpr (std::is_same_v<typename Chain::Record, MessageRecord>) item.sender = first.sender;
  // A line count of 0 still shows the one line there is.
  item.lines = ReadItemLines<Chain>(file, record, first.line_count);
  return ReadItemResult::kRead;
}

// Unlinks one item by joining its neighbours. In a chain 1, 4, 7, deleting 4 sets record 1's next
// link to 7 and record 7's previous link to 1, and the empire record isn't written. Deleting 1
// instead clears the previous link of 4 and moves the empire's first link to 4. `next` is set only
// once the item has been found.
template <class Chain>
bool DeleteItemOf(DoorContext& door, LoadedGame& game, MailboxKind kind, int record, int& next) {
  const MailboxTexts& texts = TextsFor(kind);
  // The text file's token is taken first and the player token second. Both guards last until the
  // function returns, so the walk and all the writes below happen under both.
  TokenGuard text_token(door, texts.token);
  if (!text_token.held()) return false;
  RecordFile<typename Chain::Record> file(door.dir, texts.file);
  if (!file.Exists()) {
    ShowFailure(door, texts.missing_deleting_shown, texts.missing_deleting_logged);
    return false;
  }
  TokenGuard player_token(door, kPlayerTok);
  if (!player_token.held()) return false;
  RecordFile<EmpireRecord> empires(door.dir, kEmpireFile);
  EmpireRecord stored;
  if (!empires.Read(game.playerEmpire, stored)) {
    PlayerFileFailed(door);
    return false;
  }
  // The neighbours come from walking the chain as it is on disk now.
  TextWalk walk = WalkTextChain<Chain>(file, stored);
  size_t at = 0;
  while (at < walk.items.size() && walk.items[at].record != record) ++at;
  // Reaching the end of the walk means the item isn't in the chain, which also covers an empty
  // chain. Nothing has been written at this point, so returning leaves the disk as it was.
  if (at == walk.items.size()) {
    ErrorLog(door, std::string(texts.chain_name) + " at record " + std::to_string(record) + " of empire " +
                       std::to_string(game.playerEmpire) + " is no longer in its chain; not deleted.");
    return false;
  }
  // 0 stands for "no neighbour" here, just as it does in the stored links, so both values can be
  // written into the records unchanged.
  int prev = at == 0 ? 0 : walk.items[at - 1].record;
  next = at + 1 < walk.items.size() ? walk.items[at + 1].record : 0;

  typename Chain::Record neighbour;
  bool ok = true;
  if (prev != 0) {
    // The whole record is written back, so it has to be read first to keep its text. If the read
    // fails, the && skips the write and the half-filled record stays off the disk.
    ok = file.Read(prev, neighbour);
    neighbour.next_link = next;
    ok = ok && file.Write(prev, neighbour);
  }
  if (ok && next != 0) {
    ok = file.Read(next, neighbour);
    neighbour.prev_link = prev;
    ok = ok && file.Write(next, neighbour);
  }
  if (!ok) {
    ShowFailure(door, texts.unreadable_deleting_shown, texts.unreadable_deleting_logged);
    return false;
  }
  // The empire's fields change only when an end of the chain goes. For the only item both tests
  // hold, and first and last both become 0.
  if (prev == 0 || next == 0) {
    if (prev == 0) Chain::First(stored) = next;
    if (next == 0) Chain::Last(stored) = prev;
    // Only the two fields of this chain change; the rest stays as on disk.
    if (!empires.Write(game.playerEmpire, stored)) {
      PlayerFileFailed(door);
      return false;
    }
  }
  // Done after middle deletions too: `stored` was just read from disk, so this also brings in an
  // end that moved since the game was loaded.
  FirstOf(game.player(), kind) = Chain::First(stored);
  LastOf(game.player(), kind) = Chain::Last(stored);

  // The test for the only item must come before the one for the last, since next is 0 in both
  // cases.
  const char* shown = prev != 0 && next != 0 ? texts.deleted_middle
                      : prev == 0 && next == 0 ? texts.deleted_only
                      : next == 0              ? texts.deleted_last
                                               : texts.deleted_first;
  if (*shown) SendLine(door, shown);
  return true;
}

// The sender number comes from a stored record, so it is checked before it is used to look up an
// empire. An invalid number shows as "Unknown" and the message can still be read.
std::string SenderName(const LoadedGame& game, int sender) {
  return game.ValidEmpire(sender) ? game.empire(sender).empire_name : std::string("Unknown");
}

// Prints the lines with a pause one line short of the page length, leaving room for the prompt.
// With page_lines at 24 the pause comes after 23 lines and the count starts again; below 2 there
// are no pauses.
void ShowItemLines(DoorSession& s, const LoadedGame& game, MailboxKind kind, const MailItem& item) {
  int page_lines = game.player().page_lines;
  int shown = 0;
  PagingState paging = kPagingAsk;
  // An abort left over from earlier output would otherwise end the loop before the first line.
  s.term.abortOutput = false;
  for (size_t i = 0; i < item.lines.size(); ++i) {
    if (page_lines >= 2 && shown >= page_lines - 1 && paging == kPagingAsk) {
      paging = AskMore(s);
      shown = 0;
    }
    // Checked after the pause, so its answer takes effect before another line goes out.
    // kPagingNonStop carries on and stops further questions; an answer other than that or
    // kPagingAsk ends the item.
    if ((paging != kPagingAsk && paging != kPagingNonStop) || s.term.abortOutput || s.call.doorClosing) break;
    if (kind == MailboxKind::kReports) {
      SendText(s, " -> ");
    } else {
      SendText(s, " " + PadLeft(std::to_string(i + 1), 2) + "> ");
    }
    // A stored line reaches the terminal without control codes, whoever wrote the file.
    SendLine(s, PrintableText(item.lines[i]));
    ++shown;
  }
}

// Uses the chain start in memory as it stands and returns silently when that is 0. ReviewMailboxes
// refreshes it beforehand; the direct entry points below do not.
void ReadMailbox(DoorSession& s, LoadedGame& game, MailboxKind kind) {
  if (!game.HasPlayer() || s.call.doorClosing) return;
  const MailboxTexts& texts = TextsFor(kind);
  if (FirstOf(game.player(), kind) == 0) return;
  SendLine(s);
  bool aborted = false;
  if (!AskYesNo(s, texts.view_question, kDefaultYes, &aborted) || aborted) return;
  std::string year = std::to_string(game.header.year);
  if (kind == MailboxKind::kReports) {
    SendLine(s);
    SendLine(s);
    SendLine(s, "Reports: Current game year is " + year + " A.D.");
    SendLine(s);
    SendLine(s);
  } else {
    SendLine(s);
    SendLine(s);
    SendLine(s);
    SendText(s, "Messages: Current game year is " + year + " A.D.");
  }

  int current = FirstOf(game.player(), kind);
  // A chain that loops back on itself ends after as many items as it could hold.
  int left = 1 + (kind == MailboxKind::kReports ? RecordFile<ReportRecord>(s.dir, texts.file).Count()
                                               : RecordFile<MessageRecord>(s.dir, texts.file).Count());
  while (current != 0 && !s.call.doorClosing && left-- > 0) {
    MailItem item;
    switch (ReadMailItem(s, kind, current, item)) {
      case ReadItemResult::kRead:
        break;
      case ReadItemResult::kNoToken:
        return;
      case ReadItemResult::kMissingFile:
        ShowFailure(s, texts.missing_shown, texts.missing_logged);
        return;
      case ReadItemResult::kUnreadable:
        ShowFailure(s, texts.unreadable_shown, texts.unreadable_logged);
        return;
      case ReadItemResult::kPastEnd:
        ErrorLog(s, std::string(texts.chain_name) + " chain of empire " + std::to_string(game.playerEmpire) +
                        " points past the end of " + texts.file + " (record " + std::to_string(current) + ").");
        return;
    }
    if (kind == MailboxKind::kMessages) {
      SendLine(s);
      SendLine(s, "From " + SenderName(game, item.sender) + ", Empire ID #" + std::to_string(item.sender) +
                      ", game year: " + std::to_string(item.year) + " A.D.");
    }
    ShowItemLines(s, game, kind, item);
    // Taken from the item just read, and used as it is when the item is kept.
    int next = item.next;
    SendLine(s);
    if (AskYesNo(s, texts.delete_question, kDefaultNo) && !s.call.doorClosing) {
      // After a deletion the chain as it now stands on disk says what follows.
      if (!DeleteMailItem(s, game, kind, current, next)) return;
    }
    if (s.call.doorClosing) return;
    if (next == 0) {
      SendLine(s);
      SendLine(s, texts.all_seen);
      return;
    }
    SendLine(s);
    aborted = false;
    // An abort counts as a no, even though the default answer is yes.
    if (!AskYesNo(s, texts.continue_question, kDefaultYes, &aborted) || aborted) return;
    current = next;
  }
}

}  // namespace

ReadItemResult ReadMailItem(DoorContext& door, MailboxKind kind, int record, MailItem& item) {
  return kind == MailboxKind::kReports ? ReadItemOf<ReportChain>(door, kReportTexts, record, item)
                                       : ReadItemOf<MessageChain>(door, kMessageTexts, record, item);
}

bool DeleteMailItem(DoorContext& door, LoadedGame& game, MailboxKind kind, int record, int& next) {
  // Cleared first, so a failure before the item is found leaves 0 rather than the caller's old
  // value.
  next = 0;
  if (!game.HasPlayer()) return false;
  return kind == MailboxKind::kReports ? DeleteItemOf<ReportChain>(door, game, kind, record, next)
                                       : DeleteItemOf<MessageChain>(door, game, kind, record, next);
}

// Copies just the four link fields under the player token, leaving the rest of the empire in
// memory as this call has it. On failure the old links stay.
bool RefreshMailboxLinks(DoorContext& door, LoadedGame& game) {
  if (!game.HasPlayer()) return false;
  TokenGuard guard(door, kPlayerTok);
  if (!guard.held()) return false;
  EmpireRecord stored;
  if (!RecordFile<EmpireRecord>(door.dir, kEmpireFile).Read(game.playerEmpire, stored)) {
    PlayerFileFailed(door);
    return false;
  }
  EmpireRecord& e = game.player();
  e.first_message = stored.first_message;
  e.last_message = stored.last_message;
  e.first_report = stored.first_report;
  e.last_report = stored.last_report;
  return true;
}

void ReadReports(DoorSession& session, LoadedGame& game) { ReadMailbox(session, game, MailboxKind::kReports); }

void ReadMessages(DoorSession& session, LoadedGame& game) { ReadMailbox(session, game, MailboxKind::kMessages); }

// One refresh serves both mailboxes, reports first. If it fails, neither mailbox is shown.
void ReviewMailboxes(DoorSession& session, LoadedGame& game) {
  if (!game.HasPlayer() || session.call.doorClosing) return;
  if (!RefreshMailboxLinks(session, game)) return;
  for (MailboxKind kind : {MailboxKind::kReports, MailboxKind::kMessages}) {
    if (session.call.doorClosing) return;
    if (FirstOf(game.player(), kind) != 0) {
      ReadMailbox(session, game, kind);
    } else {
      SendLine(session);
      SendLine(session, session.call.callerFirstName + TextsFor(kind).none_pending);
    }
  }
}

}  // namespace va

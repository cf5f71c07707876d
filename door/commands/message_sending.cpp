/*
 * Turns the pending message into records on disk. SendMessage checks it and asks for confirmation,
 * then TransmitMessage does the work under two tokens, taking the one for the message base before
 * the one for the player file. With both held it finds the end of the addressee's chain, appends
 * the records, links them and finally updates the loaded game. The helpers report their own
 * failures to the caller and the log, so the steps above them only return an outcome.
 */
#include "door/commands/message_sending.h"

#include "door/door_tokens.h"
#include "door/printable_text.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "door/token_guard.h"
#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/text_records.h"

namespace va {
namespace {

void Shown(DoorContext& door, std::initializer_list<const char*> lines) {
  for (const char* line : lines) SendLine(door, line);
}

bool AnyEmpireHasMessages(const LoadedGame& game) {
  // Looks at the loaded game, where a first_message other than 0 means that a chain points into
  // the message file.
  for (const EmpireRecord& e : game.empires)
    if (e.first_message != 0) return true;
  return false;
}

// Makes sure messages.dat is there to append to; false when the command
// must stop.
bool OpenMessageBase(DoorContext& door, const LoadedGame& game) {
  GameDir& dir = door.dir;
  if (dir.Exists(kMessageFile)) {
    // A negative size is taken as a file that cannot be opened; an empty file is fine.
    if (dir.Size(kMessageFile) >= 0) return true;
    SendLine(door);
    Shown(door, {"Warning - unable to open message base. Please notify the sysop.", "\"Save Message\" command aborted."});
    ErrorLog(door, "Unable to open message base \"Message.Dat\"");
    return false;
  }
  // With a fresh file, new messages would get record numbers that existing chains already use for
  // their lost ones. It is therefore recreated only when no chain exists.
  if (AnyEmpireHasMessages(game)) {
    SendLine(door);
    SendLine(door, "Message base MISSING! Please notify the sysop.");
    ErrorLog(door, "Message base is MISSING");
    return false;
  }
  SendLine(door);
  SendLine(door, "Unable to find message base - recreating...");
  ErrorLog(door, "Message base not found - recreating...");
  // Only kFailed stops the command; any other result is taken to mean that the file is now there.
  if (dir.CreateExclusive(kMessageFile, {}) == GameDir::CreateResult::kFailed) {
    Shown(door, {"Warning - unable to re-create message base. Please notify the sysop!",
                 "\"Save Message\" command aborted."});
    ErrorLog(door, "Unable to re-create message base \"Message.Dat\"");
    return false;
  }
  return true;
}

void WriteFailed(DoorContext& door, const char* logged) {
  SendLine(door);
  Shown(door, {"Warning - unable to write to message base. Please notify the sysop.", "Message not sent."});
  ErrorLog(door, logged);
}

// The first record of the addressee's last message, as the chain on disk has
// it: the recorded last message when it lies in the file, else the end of a
// walk from the first; 0 when the chain is empty or its start is unusable.
int ChainTail(const RecordFile<MessageRecord>& file, const EmpireRecord& addressee) {
  if (addressee.first_message == 0) return 0;
  const int count = file.Count();
  // With 7 records in the file, a last_message of 5 is used as it stands, while 0 or 9 leads to
  // the walk from the first message.
  if (addressee.last_message >= 1 && addressee.last_message <= count) return addressee.last_message;
  TextWalk walk = WalkTextChain<MessageChain>(file, addressee);
  return walk.items.empty() ? 0 : walk.items.back().record;
}

}  // namespace

std::string StoredLine(std::string_view text) {
  // Filtering comes before the cut, so removed bytes do not use up any of the stored length.
  std::string out = PrintableText(text);
  if (out.size() > kTextLineCap) out.resize(kTextLineCap);
  return out;
}

SendOutcome TransmitMessage(DoorContext& door, LoadedGame& game, int addressee,
                            const std::vector<std::string>& lines, int* record) {
  // The line count is stored in a single byte, where 256 would turn into 0.
  if (!game.ValidEmpire(addressee) || lines.empty() || lines.size() > 255) return SendOutcome::kWriteFailed;
  // Taken before the file is checked or counted, because the new record number depends on no other
  // sender appending in the meantime.
  TokenGuard messages_token(door, kDoorMessagesTok);
  if (!messages_token.held()) return SendOutcome::kNoToken;
  if (!OpenMessageBase(door, game)) return SendOutcome::kNoMessageBase;

  TokenGuard player_token(door, kPlayerTok);
  if (!player_token.held()) {
    SendLine(door);
    Shown(door, {"Timeout occured for deletion of token file \"Player.Tok\".", "Please notify the sysop.",
                 "Message not saved."});
    ErrorLog(door, "Timeout occured for deletion of token file \"Player.Tok\".");
    return SendOutcome::kNoToken;
  }
  RecordFile<EmpireRecord> empires(door.dir, kEmpireFile);
  // The whole record is written back further down, so it has to be a fresh copy read under the
  // token. Writing the one from the loaded game could undo changes made since by another node.
  EmpireRecord stored;
  if (!empires.Read(addressee, stored)) {
    player_token.Release();
    Shown(door, {"Unable to open player's file Player.Dat - Please notify the sysop.", "Message not saved."});
    ErrorLog(door, "Unable to open the player's file \"player.dat\"");
    door.call.doorClosing = true;
    return SendOutcome::kPlayerFileFailed;
  }

  RecordFile<MessageRecord> file(door.dir, kMessageFile);
  const int tail = ChainTail(file, stored);
  MessageRecord tail_record;
  // Read before anything is written, so an unreadable tail ends the attempt with both files
  // untouched. The copy also serves to restore the tail later.
  if (tail != 0 && !file.Read(tail, tail_record)) {
    WriteFailed(door, "Unable to read message base \"Message.Dat\"");
    return SendOutcome::kWriteFailed;
  }
  // Records are numbered from 1: with 3 in the file the message starts at record 4, and its bytes
  // at 3 times the record size.
  const int k = file.Count() + 1;

  // The whole message in one write, before anything links to it.
  MessageRecord common;
  common.prev_link = tail;
  common.next_link = 0;
  common.year = game.header.year;
  common.line_count = static_cast<uint8_t>(lines.size());
  common.sender = static_cast<uint8_t>(game.playerEmpire);
  std::vector<uint8_t> bytes;
  bytes.reserve(lines.size() * MessageRecord::kSize);
  for (const std::string& line : lines) {
    MessageRecord r = common;
    r.text = StoredLine(line);
    const auto encoded = r.Encode();
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  if (!door.dir.WriteAt(kMessageFile, static_cast<int64_t>(k - 1) * MessageRecord::kSize, bytes)) {
    WriteFailed(door, "Unable to write to message base \"Message.Dat\"");
    return SendOutcome::kWriteFailed;
  }

  if (tail != 0) {
    // Changes a copy, since tail_record is still needed as it was if the player file cannot be
    // written.
    MessageRecord linked = tail_record;
    linked.next_link = k;
    if (!file.Write(tail, linked)) {
      WriteFailed(door, "Unable to write to message base \"Message.Dat\"");
      return SendOutcome::kWriteFailed;
    }
  } else {
    // The chain was empty, so the new message is its first as well as its last.
    stored.first_message = k;
  }
  stored.last_message = k;
  if (!empires.Write(addressee, stored)) {
    // The old last message must not lead to a message the chain ends do not know.
    if (tail != 0) file.Write(tail, tail_record);
    WriteFailed(door, "Unable to write the player's file \"player.dat\"");
    return SendOutcome::kWriteFailed;
  }
  // The loaded game changes only after both files are written, so a failure leaves it as it was.
  game.empire(addressee).first_message = stored.first_message;
  game.empire(addressee).last_message = stored.last_message;
  player_token.Release();
  if (record) *record = k;
  return SendOutcome::kSent;
}

void SendMessage(DoorSession& s) {
  PendingMessage& m = s.commands.message;
  if (m.lineCount() == 0 || !s.game.ValidEmpire(m.addressee)) {
    SendLine(s);
    SendLine(s, "There is no message in memory.");
    return;
  }
  SendLine(s);
  // No is the default, so a bare return sends nothing.
  if (!AskYesNo(s, "Transmit message to " + s.game.empire(m.addressee).empire_name + "?", kDefaultNo)) return;
  // The pending message is not cleared here, so it stays in memory whether or not it was sent.
  if (TransmitMessage(s, s.game, m.addressee, m.lines) == SendOutcome::kSent) {
    SendLine(s);
    SendLine(s, "Transmission sent.");
  }
}

}  // namespace va

// The caller's two mailboxes: the reports maintenance files in results.dat
// and the messages other players send through messages.dat. Items are shown
// one at a time and may be deleted after reading; deleting unlinks the item
// on disk at once (its records stay until packing).
//
// A deletion works from the disk, not from what this call read earlier:
// under the file's token and Player.Tok it re-reads the empire record, walks
// the chain from it to find the item and its neighbours (another node may
// have appended a message, so the item read as last may no longer be), and
// rewrites only the neighbours' links and, when an end moved, the empire's
// two chain fields.
#pragma once

#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

enum class MailboxKind { kReports, kMessages };

void ReadReports(DoorSession& session, LoadedGame& game);
void ReadMessages(DoorSession& session, LoadedGame& game);
// The General Command Center's R: both mailboxes, with the chain ends first
// brought up to date from the disk (messages arrive during a call).
void ReviewMailboxes(DoorSession& session, LoadedGame& game);

// One item as read under its token.
struct MailItem {
  int record = 0;
  int prev = 0;
  int next = 0;
  int year = 0;
  int sender = 0;  // messages only
  std::vector<std::string> lines;
};

enum class ReadItemResult { kRead, kNoToken, kMissingFile, kUnreadable, kPastEnd };
ReadItemResult ReadMailItem(DoorContext& door, MailboxKind kind, int record, MailItem& item);

// Unlinks the caller's item at `record`. On success `next` is the item that
// now follows where it stood (0 = none) and the in-memory chain ends match
// the disk. False when the item is no longer in the chain, a token could not
// be had, or a file failed (shown and logged).
bool DeleteMailItem(DoorContext& door, LoadedGame& game, MailboxKind kind, int record, int& next);

// Copies the caller's message and report chain ends from player.dat.
bool RefreshMailboxLinks(DoorContext& door, LoadedGame& game);

}  // namespace va

// Sending the pending message: its records are appended to messages.dat
// first, and only once every one of them is on disk is the message linked
// into the addressee's chain (the old last message's next link, then the
// addressee's chain ends, read again from player.dat under Player.Tok). A
// write that fails undoes the link it made, so no chain ever points at a
// message that is not all there, and the caller hears that it was not sent.
#pragma once

#include <string>
#include <vector>

#include "door/door_session.h"

namespace va {

enum class SendOutcome {
  kSent,
  kNoToken,          // Messages.Tok or Player.Tok could not be had
  kNoMessageBase,    // messages.dat missing or not openable (shown and logged)
  kPlayerFileFailed, // player.dat could not be read (the door closes)
  kWriteFailed,      // a write failed; nothing is linked
};

// The menu's S: the confirmation, then the transmission.
void SendMessage(DoorSession& s);

// Appends `lines` as one message from the caller to `addressee` and links it.
// On success the in-memory chain ends of the addressee follow the disk.
// Every failure is shown to the caller and logged here.
SendOutcome TransmitMessage(DoorContext& door, LoadedGame& game, int addressee,
                            const std::vector<std::string>& lines, int* record = nullptr);

// The text as stored: escape sequences, control characters and DEL removed,
// at most 72 characters kept.
std::string StoredLine(std::string_view text);

}  // namespace va

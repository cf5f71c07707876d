// The empire ownership editor: F3, and the reservation step of a new game,
// which runs it on the new game's records without saving.
#pragma once

#include <string>
#include <vector>

#include "gamedb/empire_record.h"
#include "platform/game_dir.h"
#include "util/sysop_utility.h"

namespace va {

enum class OwnershipMode { kChange, kReserve };

// The explanation, then the pick list of empires and the changes made to
// them, all on `empires`. False when the sysop left at the explanation.
bool EditOwnership(BoxScreen& box, std::vector<EmpireRecord>& empires, OwnershipMode mode);

// One line of the list: number, name in quotes, owner.
std::string OwnershipLine(int k, const EmpireRecord& empire);

// Whether ownership, log-on name or empire name differ.
bool OwnershipDiffers(const EmpireRecord& a, const EmpireRecord& b);

// Writes the changes from `before` to `after` into player.dat: every changed
// empire's record is read again and only those three fields are replaced,
// so what a door or maintenance wrote meanwhile stays. Nothing is written
// when a log-on name would then be held by two empires. False with `error`.
bool SaveOwnershipChanges(GameDir& dir, const std::vector<EmpireRecord>& before,
                          const std::vector<EmpireRecord>& after, std::string& error);

// F3: the editor on player.dat as it is now, and the question to save.
void ChangeEmpireOwnership(SysopUtility& u);

}  // namespace va

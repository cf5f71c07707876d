/*
 * Rebuilds the report and message bases from the items that player-controlled empires can still
 * reach, falling back to the backup file, or to an empty base, when the source cannot be used.
 * PrepareTextBase reads a whole source file into memory and lets PackTextBase copy the reachable
 * records into a new buffer with renumbered links; the outcome travels in a TextBasePlan.
 * AddTextBaseBackup then moves the bytes as read into the backup set, and ApplyTextBase writes the
 * packed bytes before it gives the empires their new links. The links in game.empires are the
 * shared state: they say where chains start, and recovery may change them before anything is
 * written.
 */
#include "maint/text_bases.h"

#include "gamedb/chains.h"
#include "gamedb/file_names.h"

namespace va {
namespace {

// The file names and messages that differ between the two bases, so that one set of functions
// serves both. The tables below are filled by position and all fields have the same type: two
// strings in the wrong order would still compile and print the wrong message.
struct TextBaseTexts {
  const char* dat;
  const char* sav;
  const char* unable_to_open;
  const char* restoring_from_file;
  const char* no_backup_player;
  const char* bad_backup_player;
  const char* unable_to_open_backup;
  const char* seek_error;
  const char* read_error;
  const char* restoring_base;
  const char* error_reading_player_backup;
  const char* backing_up;
  const char* backup_error;
  const char* packing;
  const char* critical;
  const char* reinitialising;
};

const TextBaseTexts kReportTexts = {
    kReportFile,
    "Results.Sav",
    "Unable to find and/or open results database \"Results.Dat\"",
    "Attempting to restore from backup file \"Results.Sav\"",
    "Unable to restore results database - no backup player file",
    "Error in backup player file - unable to recover results database",
    "Unable to open results database backup file \"Results.Sav\"",
    "Seek error in results database",
    "Error reading results database",
    "Attempting to restore results database from backup...",
    "Error reading player backup file - unable to resore results database",
    "Backing up results database...",
    "Error in creating backup - unable to backup results database",
    "Packing results...",
    "Critical error in packing results database - re-initializing",
    "Re-initializing results database",
};

const TextBaseTexts kMessageTexts = {
    kMessageFile,
    "Messages.Sav",
    "Unable to find and/or open message base \"Messages.Dat\"",
    "Attempting to restore from backup file \"Messages.Sav\"",
    "Unable to restore message base - no backup player file",
    "Error in backup player file - unable to recover message base",
    "Unable to open message base backup file \"Messages.Sav\"",
    "Seek error in message base",
    "Error reading message base",
    "Attempting to restore message base from backup...",
    "Error reading player backup file - unable to resore message base",
    "Backing up message base...",
    "Error in creating backup - unable to backup message base",
    "Packing messages...",
    "Critical error in packing message base - re-initializing",
    "Re-initializing message base",
};

const TextBaseTexts& TextsOf(TextBase base) { return base == TextBase::kReports ? kReportTexts : kMessageTexts; }

// Returns a reference, so the same call reads a link and assigns it. That is why the functions
// below take the game as non-const even where they only look.
int32_t& FirstLink(EmpireRecord& e, TextBase base) {
  return base == TextBase::kReports ? e.first_report : e.first_message;
}
int32_t& LastLink(EmpireRecord& e, TextBase base) {
  return base == TextBase::kReports ? e.last_report : e.last_message;
}

// Looks at empires of any ownership, while packing keeps only the items of player-controlled ones.
// A missing base therefore goes to recovery even if just a rogue empire has a link into it.
bool AnyChain(GameState& game, TextBase base) {
  for (EmpireRecord& e : game.empires)
    if (FirstLink(e, base) != 0) return true;
  return false;
}

void ClearLinks(GameState& game, TextBase base) {
  for (EmpireRecord& e : game.empires) FirstLink(e, base) = LastLink(e, base) = 0;
}

// The two failures are kept apart because they are reported with different texts; both lead to
// re-initialisation.
enum class PlayerBackup { kOk, kMissing, kUnreadable };

// Gives every empire in memory the base's links as Player.Sav holds them,
// so that they match the base's backup.
PlayerBackup CopyLinksFromPlayerBackup(const GameDir& dir, GameState& game, TextBase base) {
  if (!dir.Exists("Player.Sav")) return PlayerBackup::kMissing;
  std::vector<uint8_t> bytes;
  // At least one whole record per empire in memory is needed; the division ignores a partial
  // record at the end, and extra records do no harm. The test comes before the first assignment,
  // so a failure leaves the links in memory unchanged.
  if (!dir.ReadAll("Player.Sav", bytes) || bytes.size() / EmpireRecord::kSize < game.empires.size())
    return PlayerBackup::kUnreadable;
  for (size_t i = 0; i < game.empires.size(); ++i) {
    EmpireRecord saved = EmpireRecord::Decode(Bytes(bytes.data() + i * EmpireRecord::kSize, EmpireRecord::kSize));
    // Only the two links of this base are taken from the saved record. Ownership, the other base's
    // links and the remaining fields keep their values in memory.
    FirstLink(game.empires[i], base) = FirstLink(saved, base);
    LastLink(game.empires[i], base) = LastLink(saved, base);
  }
  return PlayerBackup::kOk;
}

// A walk along a chain needs only each record's line count and next link:
// they are read in place from the base's bytes, so that packing holds the
// file once and the packed copy, and decodes no text.
template <class Chain>
struct LinkChain {
  struct Record {
    uint8_t line_count = 0;
    int32_t next_link = 0;
  };
  static int32_t First(const EmpireRecord& e) { return Chain::First(e); }
};

// Presents raw bytes as numbered records for WalkTextChain. It holds a reference and no copy, so
// the byte vector must outlive the store. A partial record at the end is not counted.
template <class Chain>
class LinkStore {
 public:
  using Full = typename Chain::Record;
  explicit LinkStore(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int Count() const { return static_cast<int>(bytes_.size() / Full::kSize); }
  bool Read(int k, typename LinkChain<Chain>::Record& out) const {
    // Records are numbered from 1, with 0 meaning no link, so record k starts at byte (k - 1) *
    // kSize. A link outside 1 to Count() fails here before any byte is touched.
    if (k < 1 || k > Count()) return false;
    Bytes b(bytes_.data() + static_cast<size_t>(k - 1) * Full::kSize, Full::kSize);
    out.line_count = GetU8(b, Full::kLinesAt);
    out.next_link = GetI32(b, Full::kNextAt);
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

// Copies the chains empire by empire, with an item's lines side by side and its chain's items one
// after another. For a first empire with items of 3 and 2 lines, the items land at records 1 and
// 4: the first three records get previous 0 and next 4, the other two get previous 1 and next 0,
// and the empire's links become 1 and 4. After a failure packed and links may be half filled.
template <class Chain>
bool PackChains(const TextBaseTexts& texts, const std::vector<uint8_t>& source,
                const std::vector<EmpireRecord>& empires, std::vector<uint8_t>& packed,
                std::vector<std::pair<int32_t, int32_t>>& links, std::string& error) {
  using Record = typename Chain::Record;
  LinkStore<Chain> store(source);

  // Starts afresh, because a second attempt from the backup passes the same buffers that a failed
  // first one has partly filled.
  packed.clear();
  int32_t written = 0;  // records in `packed`
  links.assign(empires.size(), {0, 0});
  for (size_t e = 0; e < empires.size(); ++e) {
    // Only player-controlled empires keep their items; the others keep no
    // links into the packed base.
    if (empires[e].ownership != kPlayer || Chain::First(empires[e]) == 0) continue;
    TextWalk walk = WalkTextChain<LinkChain<Chain>>(store, empires[e]);
    if (!walk.ok()) {
      error = walk.status == ChainStatus::kReadError ? texts.read_error : texts.seek_error;
      return false;
    }
    // Reserved at the first item, so a base without items takes no memory. The source's size is
    // normally enough, since packing leaves records out; the spare room is given back at the end.
    if (packed.empty()) packed.reserve(source.size());
    int32_t previous = 0;
    for (size_t i = 0; i < walk.items.size(); ++i) {
      const TextItem& item = walk.items[i];
      // A line count of 0 is taken as 1, so that the item's own record is still copied.
      int lines = item.line_count < 1 ? 1 : item.line_count;
      // The item's last record is item.record + lines - 1. An item of 5 lines at record 1 in a
      // file of 2 records would end at 5, and the copy below would read past the source.
      if (item.record + lines - 1 > store.Count()) {
        error = texts.read_error;
        return false;
      }
      int32_t position = written + 1;
      // The records are copied as they are, with only their links changed.
      const uint8_t* from = source.data() + static_cast<size_t>(item.record - 1) * Record::kSize;
      // Read from the source, because the copy's links are overwritten below. Unless this is the
      // chain's end, the next item follows directly, at position + lines.
      bool last = GetI32(Bytes(from, Record::kSize), Record::kNextAt) == 0;
      // An offset and not a pointer, because the insert may move the buffer.
      size_t at = packed.size();
      packed.insert(packed.end(), from, from + static_cast<size_t>(lines) * Record::kSize);
      for (int k = 0; k < lines; ++k) {
        MutableBytes r(packed.data() + at + static_cast<size_t>(k) * Record::kSize, Record::kSize);
        PutI32(r, Record::kPrevAt, previous);
        PutI32(r, Record::kNextAt, last ? 0 : position + lines);
        ++written;
      }
      if (i == 0) links[e].first = position;
      // Overwritten for each item, so it ends as the first record of the chain's last item.
      links[e].second = position;
      previous = position;
    }
  }
  packed.shrink_to_fit();
  return true;
}

}  // namespace

// The base is known at run time but the record layout is a template argument; the choice between
// them is made here.
bool PackTextBase(TextBase base, const std::vector<uint8_t>& source, const std::vector<EmpireRecord>& empires,
                  std::vector<uint8_t>& packed, std::vector<std::pair<int32_t, int32_t>>& links, std::string& error) {
  if (base == TextBase::kReports)
    return PackChains<ReportChain>(kReportTexts, source, empires, packed, links, error);
  return PackChains<MessageChain>(kMessageTexts, source, empires, packed, links, error);
}

TextBasePlan PrepareTextBase(MaintContext& ctx, MaintOutput& out, GameState& game, TextBase base, bool restored,
                             bool backups_on) {
  const TextBaseTexts& texts = TextsOf(base);
  TextBasePlan plan;
  plan.base = base;
  // Taken before recovery can replace or clear the links, because ApplyTextBase later needs to
  // know whether there was something to lose.
  plan.had_chain = AnyChain(game, base);
  bool from_backup = restored;
  // Gives up on both sources. The links are cleared in memory so that none points into the emptied
  // base, a half-filled packed buffer is dropped, and no backup is queued, which would otherwise
  // replace the old one with nothing.
  auto reinitialise = [&]() {
    out.ShowAndLog(texts.reinitialising);
    ClearLinks(game, base);
    plan.reinitialise = true;
    plan.packed.clear();
    plan.links.assign(game.empires.size(), {0, 0});
    plan.back_up = false;
    return plan;
  };
  // The backup of the base becomes the source, with the links Player.Sav
  // holds for it; false when those links cannot be had.
  auto switch_to_backup = [&](const char* unreadable_text) {
    // From here on the source is the .Sav file. The links must change with it, since they are
    // record numbers and those of the live game fit only the live base.
    from_backup = true;
    PlayerBackup pb = CopyLinksFromPlayerBackup(ctx.dir, game, base);
    if (pb == PlayerBackup::kMissing) out.ShowAndLog(texts.no_backup_player);
    if (pb == PlayerBackup::kUnreadable) out.ShowAndLog(unreadable_text);
    return pb == PlayerBackup::kOk;
  };
  // Each pass either ends or switches from the base to its backup, so two do.
  for (int pass = 0; pass < 2; ++pass) {
    const char* source = from_backup ? texts.sav : texts.dat;
    std::vector<uint8_t> bytes;
    if (!ctx.dir.Exists(source) || !ctx.dir.ReadAll(source, bytes)) {
      if (!AnyChain(game, base)) {
        // Nothing to lose: the base is (re)created empty.
        plan.links.assign(game.empires.size(), {0, 0});
        plan.back_up = !from_backup && backups_on;
        return plan;
      }
      if (from_backup) {
        out.ShowAndLog(texts.unable_to_open_backup);
        return reinitialise();
      }
      out.ShowAndLog(texts.unable_to_open);
      out.ShowAndLog(texts.restoring_from_file);
      if (!switch_to_backup(texts.bad_backup_player)) return reinitialise();
      continue;
    }
    std::string error;
    if (PackTextBase(base, bytes, game.empires, plan.packed, plan.links, error)) {
      // Bytes that came from the backup file are not queued to be written over it again.
      plan.back_up = !from_backup && backups_on;
      plan.original = std::move(bytes);
      return plan;
    }
    out.ShowAndLog(error);
    // The backup was the last source, so a broken chain in it ends the recovery.
    if (from_backup) return reinitialise();
    out.ShowAndLog(texts.restoring_base);
    if (!switch_to_backup(texts.error_reading_player_backup)) return reinitialise();
  }
  return reinitialise();
}

// Call it once for a plan: the bytes are moved out but back_up stays set, so a second call would
// queue an empty copy.
void AddTextBaseBackup(TextBasePlan& plan, std::vector<BackupCopy>& copies) {
  if (!plan.back_up) return;
  const TextBaseTexts& texts = TextsOf(plan.base);
  copies.push_back({texts.sav, texts.backing_up, texts.backup_error, std::move(plan.original)});
  plan.original = {};
}

// Returns whether the players must get the re-initialisation notice. The file is replaced before
// the links change, because the new record numbers are right only for the packed file.
bool ApplyTextBase(MaintContext& ctx, MaintOutput& out, GameState& game, const TextBasePlan& plan) {
  const TextBaseTexts& texts = TextsOf(plan.base);
  if (!plan.reinitialise) out.Show(texts.packing);
  if (!ctx.dir.ReplaceAll(texts.dat, plan.packed)) {
    // The old file stays as it was; with no links into it every chain is valid.
    if (!plan.reinitialise) out.ShowAndLog(texts.critical);
    ClearLinks(game, plan.base);
    if (plan.reinitialise) return true;
    // After a failed write of a packed base, only messages that had a chain call for the notice.
    return plan.base == TextBase::kMessages && plan.had_chain;
  }
  ctx.FileChanged();
  for (size_t e = 0; e < game.empires.size() && e < plan.links.size(); ++e) {
    FirstLink(game.empires[e], plan.base) = plan.links[e].first;
    LastLink(game.empires[e], plan.base) = plan.links[e].second;
  }
  if (!plan.reinitialise) return false;
  // A re-initialised report base is announced whether or not it had items, a message base only if
  // some empire had a chain.
  return plan.base == TextBase::kReports || plan.had_chain;
}

// The two notices differ in wording and even in spacing after the dash, so each is written out in
// full.
std::string ReinitialisationNotice(TextBase base) {
  if (base == TextBase::kReports)
    return std::string("To all players  -  File corruption has forced an automatic re-initialization of the ") +
           "reports data base. All previous reports were lost.";
  return std::string("To all players  -   File corruption has forced an automatic re-initialization of the "
                     "message base. ") +
         "All previous messages were lost.";
}

}  // namespace va

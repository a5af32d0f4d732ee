#pragma once
// Claims that pay into the player record and mark themselves claimed in the key-value store (a daily
// reward, a kill goal, a mission). The record and the store are two files, written one after the
// other: a process killed between the two writes would pay the claim twice (the record saved, the
// mark lost) or not at all (the mark kept, the record lost). So a claim goes in three steps:
//   1. Begin: the claim's marks and a note of the payment (its gold, the record's gold before it and
//      its items) reach the store in one flush;
//   2. the payment goes into the live record, which is saved;
//   3. End: the note is struck.
// A note still there when the record is loaded means the process died after step 1. The loaded
// record's gold tells whether step 2 reached the file: while it still holds the gold from before the
// payment, the payment is made again (its items too; granting an item twice changes nothing), then
// the note is struck. A claim is thus paid exactly once, whatever moment the process dies at.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlayerDataSerializeable;
class PlayerDataController;
namespace engine {
class KeyValueStore;
}  // namespace engine

/// One record item a claim grants: unlocked, and made the selected one of its list when `select`.
struct ClaimItem {
  enum class List : char { Gun = 'G', Top = 'T', Bottom = 'B', Hat = 'H' };
  List list = List::Gun;
  int32_t id = 0;
  bool select = false;

  bool operator==(const ClaimItem&) const = default;
};

/// What a claim pays.
struct ClaimPayment {
  int32_t gold = 0;
  std::vector<ClaimItem> items;
};

class ClaimLedger {
 public:
  /// Store keys of the note.
  static constexpr const char* kNoteGold = "ClaimNoteGold";    ///< gold of the payment
  static constexpr const char* kNoteBase = "ClaimNoteBase";    ///< the record's gold before it
  static constexpr const char* kNoteItems = "ClaimNoteItems";  ///< its items as text ("T2s;G3")

  /// Writes the store entries that mark a claim (the caller's flags).
  using Marks = std::function<void(engine::KeyValueStore&)>;

  /// The three steps in one: pays `payment` into the holder's record with the claim's `marks`.
  static void Pay(PlayerDataController& holder, const ClaimPayment& payment, const Marks& marks);

  /// Step 1: the marks and the note, flushed together.
  static void Begin(const PlayerDataSerializeable& record, const ClaimPayment& payment, const Marks& marks);
  /// Step 2 without the save: the gold and items go into `record`.
  static void Apply(PlayerDataSerializeable& record, const ClaimPayment& payment);
  /// Step 3: strikes the note and flushes.
  static void End();

  /// Finishes a claim a killed process left half done (see above); called once the record is loaded.
  /// Saves the record when it paid anything. Nothing happens without a note.
  static void Recover(PlayerDataController& holder);

  /// The items as the note writes them, and read back (unknown parts are skipped).
  static std::string ItemsText(const std::vector<ClaimItem>& items);
  static std::vector<ClaimItem> ParseItems(const std::string& text);
};

/*
 * Turns a payment into store entries, applies it to the record and, after a load, decides from the
 * recorded gold whether to apply it again. Pay runs the steps in order; Begin has to come before
 * Apply because it notes the gold the record holds at that moment. Recover rebuilds the payment
 * from the note with ParseItems, the inverse of ItemsText, and shares Apply and End with Pay.
 */
#include "core/ClaimLedger.h"

#include <charconv>

#include "core/PlayerDataController.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

// Gives the address of the optional itself, so the caller must still test that the list is
// present; nullptr covers a value outside the enum.
std::optional<std::vector<PlayerItemData>>* ListOf(PlayerDataSerializeable& record, ClaimItem::List list) {
  switch (list) {
    case ClaimItem::List::Gun: return &record.gunsList;
    case ClaimItem::List::Top: return &record.characterTopList;
    case ClaimItem::List::Bottom: return &record.characterBottomList;
    case ClaimItem::List::Hat: return &record.characterHatList;
  }
  return nullptr;
}

// The top's selection is kept in `selectedSkin` and the bottom's in `selectedArrow`.
int32_t* SelectionOf(PlayerDataSerializeable& record, ClaimItem::List list) {
  switch (list) {
    case ClaimItem::List::Gun: return &record.CurrentSelectedPrimaryGun;
    case ClaimItem::List::Top: return &record.selectedSkin;
    case ClaimItem::List::Bottom: return &record.selectedArrow;
    case ClaimItem::List::Hat: return &record.SelectedHat;
  }
  return nullptr;
}

}  // namespace

// The enum's values are the letters written here, so changing one changes the stored format and
// must be matched in ParseItems.
std::string ClaimLedger::ItemsText(const std::vector<ClaimItem>& items) {
  std::string text;
  for (const ClaimItem& item : items) {
    if (!text.empty()) text += ';';
    text += static_cast<char>(item.list);
    text += std::to_string(item.id);
    if (item.select) text += 's';
  }
  return text;
}

std::vector<ClaimItem> ClaimLedger::ParseItems(const std::string& text) {
  std::vector<ClaimItem> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view part(text.data() + start, end - start);
    // Moves on before any `continue` below, so a skipped part cannot stall the loop.
    start = end + 1;
    if (part.size() < 2) continue;
    ClaimItem item;
    switch (part[0]) {
      case 'G': item.list = ClaimItem::List::Gun; break;
      case 'T': item.list = ClaimItem::List::Top; break;
      case 'B': item.list = ClaimItem::List::Bottom; break;
      case 'H': item.list = ClaimItem::List::Hat; break;
      default: continue;
    }
    std::string_view digits = part.substr(1);
    if (!digits.empty() && digits.back() == 's') {
      item.select = true;
      digits.remove_suffix(1);
    }
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), item.id);
    // What is left must be a whole number: "T2x" stops at the x and is dropped, and so are "Ts",
    // negative ids and ids that overflow.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || item.id < 0) continue;
    items.push_back(item);
  }
  return items;
}

void ClaimLedger::Begin(const PlayerDataSerializeable& record, const ClaimPayment& payment, const Marks& marks) {
  engine::KeyValueStore& store = Store();
  if (marks) marks(store);
  store.SetInt(kNoteGold, payment.gold);
  store.SetInt(kNoteBase, record.PlayerGold);
  store.SetString(kNoteItems, ItemsText(payment.items));
  if (auto result = store.Save(); !result) {
    engine::Log::Error("ClaimLedger: the claim's marks could not be written (", result.message, ")");
  }
}

void ClaimLedger::Apply(PlayerDataSerializeable& record, const ClaimPayment& payment) {
  record.PlayerGold += payment.gold;
  for (const ClaimItem& item : payment.items) {
    auto* list = ListOf(record, item.list);
    const auto id = static_cast<size_t>(item.id);
    // An id of 3 needs at least four entries. A missing list or an id out of range is logged and
    // skipped, while the gold and the other items still go through.
    if (!list || !*list || item.id < 0 || id >= (*list)->size()) {
      engine::Log::Error("ClaimLedger: the record has no item ", item.id, " in list '", static_cast<char>(item.list),
                         "' to grant");
      continue;
    }
    (**list)[id].isLocked = false;
    if (item.select) *SelectionOf(record, item.list) = item.id;
  }
}

void ClaimLedger::End() {
  engine::KeyValueStore& store = Store();
  store.DeleteKey(kNoteGold);
  store.DeleteKey(kNoteBase);
  store.DeleteKey(kNoteItems);
  store.Save();
}

void ClaimLedger::Pay(PlayerDataController& holder, const ClaimPayment& payment, const Marks& marks) {
  Begin(holder.playerData, payment, marks);
  Apply(holder.playerData, payment);
  holder.Save();
  End();
}

void ClaimLedger::Recover(PlayerDataController& holder) {
  engine::KeyValueStore& store = Store();
  // The gold key alone stands for the whole note, so it has to be written even for a payment of 0
  // gold.
  if (!store.HasKey(kNoteGold)) return;
  ClaimPayment payment;
  payment.gold = store.GetInt(kNoteGold);
  payment.items = ParseItems(store.GetString(kNoteItems));
  const int32_t base = store.GetInt(kNoteBase);
  PlayerDataSerializeable& record = holder.playerData;
  // For a note of 50 gold on a base of 200, a record still at 200 missed the save and is paid up
  // to 250, while one at 250 only has its note struck. With 0 gold the balance tells nothing, so
  // the items are granted again.
  if (payment.gold != 0 && record.PlayerGold != base) {
    engine::Log::Info("ClaimLedger: the last claim reached the record before the game stopped");
  } else {
    engine::Log::Warning("ClaimLedger: the game stopped inside a claim; paying its ", payment.gold, " gold now");
    Apply(record, payment);
    holder.Save();
  }
  End();
}

#pragma once
// The armory's tabs, each bound to one item list and one selection field of the player record, and the
// steps every menu that chooses or buys an item shares, so the selection field and the items' selected
// flags never disagree.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/PlayerItemData.h"

struct PlayerDataSerializeable;

enum class ARMORY_TABS : int32_t { WEAPON = 0, CHARACTER = 1, BOTTOM = 2, HAT = 3 };
inline constexpr int kArmoryTabCount = 4;

/// "WEAPON", "CHARACTER", "BOTTOM", "HAT"; empty for a value outside the enumeration.
constexpr std::string_view ArmoryTabName(ARMORY_TABS tab) {
  switch (tab) {
    case ARMORY_TABS::WEAPON: return "WEAPON";
    case ARMORY_TABS::CHARACTER: return "CHARACTER";
    case ARMORY_TABS::BOTTOM: return "BOTTOM";
    case ARMORY_TABS::HAT: return "HAT";
  }
  return {};
}

/// The record's list of `tab` (guns, tops, bottoms, hats); nullptr while the record has none.
std::vector<PlayerItemData>* ArmoryItems(PlayerDataSerializeable& record, ARMORY_TABS tab);
/// The record's selection field of `tab`: `CurrentSelectedPrimaryGun`, `selectedSkin`, `selectedArrow`
/// or `SelectedHat`.
int32_t& ArmorySelection(PlayerDataSerializeable& record, ARMORY_TABS tab);
/// Item `index` of the record's list of `tab`, or nullptr when the list has no such item.
PlayerItemData* ArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index);

/// Makes item `index` the chosen one of `tab`: the selection field names it and it is the only item
/// flagged selected. False (nothing changed) when the list has no such item.
bool ChooseArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index);
/// Flags the item the selection field names as the one selected (a field written without the flags,
/// by a grant or a gun swap, is what counts). An index the list does not hold leaves the flags alone.
void MatchArmoryFlags(PlayerDataSerializeable& record, ARMORY_TABS tab);

/// What became of a purchase with gold.
enum class ArmoryPurchase { Bought, Owned, ShortOfGold, NoSuchItem };
/// Buys item `index` of `tab` with gold: the price leaves the record's gold (a price equal to the gold
/// buys) and the item is unlocked. An item already owned is never paid for again. Nothing is saved.
ArmoryPurchase BuyArmoryItem(PlayerDataSerializeable& record, ARMORY_TABS tab, int32_t index);

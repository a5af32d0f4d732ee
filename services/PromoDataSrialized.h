#pragma once
// The promo record: which promoted games the player has clicked. Written whole to the promo file in
// the MS-NRBF format, laid out like the save file: the root class `PromoDataSrialized` with its one
// member `PromoListList`, a generic list of `PromoDataSerializeableScript` entries with `Id`,
// `gameLink` and `isPromoClicked` in this order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/NrbfGraph.h"
#include "core/Result.h"

struct PromoDataSerializeableScript {
  int32_t Id = 0;            ///< 1-based; the picture of the entry is index Id - 1
  std::string gameLink;      ///< the link opened on a click
  bool isPromoClicked = false;

  bool operator==(const PromoDataSerializeableScript&) const = default;
};

struct PromoDataSrialized {
  std::optional<std::vector<PromoDataSerializeableScript>> PromoListList;

  bool operator==(const PromoDataSrialized&) const = default;

  static constexpr std::string_view kLibraryName = "Ombrelux, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kClassName = "PromoDataSrialized";
  static constexpr std::string_view kEntryClassName = "PromoDataSerializeableScript";

  NrbfGraph ToNrbf() const;
  /// Fails when the root is another class or a member is missing or of another type.
  static Result<PromoDataSrialized> FromNrbf(const NrbfGraph& graph);
  std::vector<uint8_t> Serialize() const;
  /// Any damage gives an error text.
  static Result<PromoDataSrialized> Deserialize(std::span<const uint8_t> bytes);
};

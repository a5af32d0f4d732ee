#pragma once
// The promo record's defaults: editor data on the promo holder's defaults object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

struct PromoDataScript {
  int32_t Id = 0;
  std::string gameLink;
  bool isPromoClicked = false;
};

class PromoData : public engine::Component {
  ENGINE_COMPONENT(PromoData)
 public:
  std::vector<PromoDataScript> PromoListList;
};

/*
 * Stores the bridge as a component reference and casts it back.
 */
#include "services/AdAttribution.h"

AdAttribution* AdAttribution::Current() { return dynamic_cast<AdAttribution*>(bridge_.Get()); }

void AdAttribution::Register(engine::Component* bridge) { bridge_ = bridge; }

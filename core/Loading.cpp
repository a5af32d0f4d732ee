#include "core/Loading.h"

#include "engine/Clock.h"
#include "engine/ui/Image.h"

void Loading::OnEnable() {
  // Each showing fills the bar from empty; a bar left full from the last showing would say the
  // next load is already done.
  Percentage = 0;
  StartPercentage = true;
  if (engine::Image* bar = loadingSlider.Get()) bar->SetFillAmount(0);
}

void Loading::OnFrame() {
  if (StartPercentage && Percentage < 1) Percentage += loadingSpeed * engine::Time::deltaTime();
  if (Percentage >= 1) {
    Percentage = 1;
    StartPercentage = false;
  }
  if (engine::Image* bar = loadingSlider.Get()) bar->SetFillAmount(Percentage);
}

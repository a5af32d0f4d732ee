/*
 * Works out the time left from the game clock, so OnReset must run first: until then timeLeft is 0
 * and the first frame hides the object.
 */
#include "levels/ZRCountDownImage.h"

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"

void ZRCountDownImage::OnReset() {
  timeLeft = totalTime;
  if (engine::Image* image = timerImage.Get()) image->SetFillAmount(1);
  resetTime = engine::Time::time();
}

void ZRCountDownImage::OnFrame() {
  if (timeLeft > 0) {
    // With 10 seconds in total and 3.2 gone, 6.8 remain: the fill is 0.68 and the label reads 7.
    timeLeft = totalTime - (engine::Time::time() - resetTime);
    if (engine::Image* image = timerImage.Get()) image->SetFillAmount(totalTime > 0 ? timeLeft / totalTime : 0);
    // The frame that reaches zero still shows its own rounded value; "0s" follows a frame later.
    if (engine::Label* text = timerText.Get()) text->text = engine::ToText(static_cast<int>(engine::Mathf::Ceil(timeLeft)));
    return;
  }
  if (engine::Image* image = timerImage.Get()) image->SetFillAmount(0);
  if (engine::Label* text = timerText.Get()) text->text = "0s";
  node().SetActive(false);
}

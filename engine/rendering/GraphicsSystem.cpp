/*
 * Keeps the lists of cameras and particle systems and does their work at the end of a frame.
 * AfterLateFrame steps the particle systems first, then runs the image effects of each camera in
 * depth order, then counts the frame. The facades at the end read and change the same system. A
 * blit moves no pixels here: it is noted by names, size and pass.
 */
#include "engine/rendering/GraphicsSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ParticleSystem.h"

namespace engine {

namespace {
GraphicsSystem& Gfx() { return Engine::Current().System<GraphicsSystem>(); }

}  // namespace

void GraphicsSystem::Add(Camera& camera) { cameras_.Add(camera); }
void GraphicsSystem::Remove(Camera& camera) { cameras_.Remove(camera); }
void GraphicsSystem::Add(ParticleSystem& system) {
  // Registered first, because Wake ignores a system that is not in particles_.
  particles_.Add(system);
  Wake(system);
}
void GraphicsSystem::Remove(ParticleSystem& system) {
  particles_.Remove(system);
  stepped_.Remove(system);
}
void GraphicsSystem::Wake(ParticleSystem& system) {
  if (system.needsSteps() && particles_.Contains(system)) stepped_.Add(system);
}
std::vector<Camera*> GraphicsSystem::Cameras() const { return cameras_.Live(); }

void GraphicsSystem::AfterLateFrame() {
  const Clock& clock = host_.clock();
  // Each system steps on its own, so the ones with nothing to do can be left out.
  idle_.clear();
  stepped_.ForEach([&](ParticleSystem& p) {
    p.Simulate(p.useUnscaledTime ? clock.unscaledDeltaTime : clock.frameDeltaTime);
    // Collected here and removed after the loop, so stepped_ is not changed while it is walked.
    // Wake brings a system back once it needs steps again.
    if (!p.needsSteps()) idle_.push_back(&p);
  });
  for (ParticleSystem* p : idle_) stepped_.Remove(*p);

  cameraOrder_.clear();
  cameras_.ForEach([&](Camera& c) { cameraOrder_.push_back(&c); });
  // Stable, so cameras of equal depth keep their list order: depths 1, 0, 1 run as second, first,
  // third.
  std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Held through handles, because an image effect may destroy or disable a camera whose turn is
  // still to come.
  drawing_.assign(cameraOrder_.begin(), cameraOrder_.end());
  for (auto& r : drawing_) {
    if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) RunImageEffects(*c);
  }
  ++renderedFrames;
}

void GraphicsSystem::RunImageEffects(Camera& camera) {
  int w = camera.pixelWidth(), h = camera.pixelHeight();
  if (!frameA_) {
    frameA_ = std::make_shared<RenderTexture>(w, h, 24, "CameraFrame");
    frameB_ = std::make_shared<RenderTexture>(w, h, 24, "CameraTarget");
  }
  // One pair of buffers serves all cameras, so both take the current camera's size before its
  // effects run.
  frameA_->SetSize(w, h);
  frameB_->SetSize(w, h);
  // Each effect reads what the one before it wrote.
  effects_.clear();
  // The effects are listed before the first one runs, since a hook may change the node's
  // components during the walk.
  Node& node = camera.node();
  for (size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.component(i);
    if (c && c != &camera && c->isActiveAndEnabled()) effects_.emplace_back(c);
  }
  RenderTexture* source = frameA_.get();
  RenderTexture* destination = frameB_.get();
  for (auto& r : effects_) {
    Component* c = r.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const std::string_view type = c->TypeName();  // the hook may destroy the component
    try {
      c->OnImageEffect(*source, *destination);
    } catch (...) {
      host_.ReportException(std::current_exception(), Concat(type, ".OnImageEffect"));
    }
    // Three effects go A to B, B to A, A to B. The swap also follows a hook that threw, but a
    // skipped effect makes none, so the next one still reads the last destination.
    std::swap(source, destination);
  }
}

void GraphicsSystem::RecordBlit(BlitRecord record) {
  // The count goes on rising after old records are dropped, so it can exceed the number kept.
  ++blitCount_;
  blits_.push_back(std::move(record));
  if (blits_.size() > kKeptBlits) blits_.pop_front();
}

// ---- facades ----

void Graphics::Blit(const Texture& source, const Texture& destination, const Material* material, int pass) {
  BlitRecord r;
  r.frame = Engine::Current().clock().frameCount;
  r.source = source.name;
  r.destination = destination.name;
  r.width = destination.width();
  r.height = destination.height();
  r.pass = pass;
  if (material) {
    r.material = material->name;
    r.shader = material->shader ? material->shader->name : std::string();
    // This only warns; the blit is still recorded with the pass as given.
    if (pass >= material->passCount() && material->shader) {
      Log::Warning("Blit: material ", material->name, " has no pass ", pass);
    }
  }
  Gfx().RecordBlit(std::move(r));
}

int64_t Graphics::BlitCount() { return Gfx().blitCount(); }

BlitRecord Graphics::LastBlit() {
  const auto& blits = Gfx().recentBlits();
  return blits.empty() ? BlitRecord{} : blits.back();
}

int Screen::width() { return Gfx().screenWidth; }
int Screen::height() { return Gfx().screenHeight; }
bool Screen::fullScreen() { return Gfx().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  GraphicsSystem& g = Gfx();
  // A size of 0 or less becomes 1. Cameras without a target texture read the new size at their
  // next pixelWidth() or pixelHeight() call.
  g.screenWidth = std::max(1, width);
  g.screenHeight = std::max(1, height);
  g.fullScreen = fullScreen;
}

RenderSettingsData& RenderSettings::Current() { return Gfx().renderSettings; }

}  // namespace engine

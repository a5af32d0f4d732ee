/*
 * Models playback as arithmetic on a clock, without touching samples. A source stores a head
 * position and the sound time it was taken at, and its current position is derived from them when
 * asked. Sound time stops while the system is paused, which freezes every source at once. Each
 * start also goes through Start, which logs it with the AudioSystem.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {
AudioSystem& Sound() { return Engine::Current().System<AudioSystem>(); }
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, lengthSeconds);
  return clip;
}

// ---- AudioSystem ----

double AudioSystem::Now() const {
  // Pause at 10 and resume at 14: the result holds at 10 meanwhile, and at clock 15 it is 15 - 4 =
  // 11, so time never jumps.
  double t = paused ? pausedAt_ : host_.clock().unscaledTime;
  return t - pausedTotal_;
}

void AudioSystem::SetPaused(bool value) {
  // Without this, a second pause would move `pausedAt_` forward and sound time with it.
  if (value == paused) return;
  if (value) {
    pausedAt_ = host_.clock().unscaledTime;
  } else {
    pausedTotal_ += host_.clock().unscaledTime - pausedAt_;
  }
  paused = value;
}

void AudioSystem::RemoveWhenDone(AudioSource& source) { temporary_.emplace_back(&source); }

void AudioSystem::PreFrame() {
  std::erase_if(temporary_, [this](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.Get();
    if (!source) return true;
    // A source that is disabled or paused by itself counts as done too; a system pause doesn't end
    // one, as its time stands still.
    if (source->isPlaying()) return false;
    host_.Destroy(&source->node());
    return true;
  });
}

void AudioSystem::Record(AudioPlay play) {
  ++playCount_;
  recent_.push_back(std::move(play));
  if (recent_.size() > kKeptPlays) recent_.pop_front();
}

// Looks only at the newest kKeptPlays entries, since Record drops older ones.
int AudioSystem::CountPlays(const std::string& clipName) const {
  return static_cast<int>(std::count_if(recent_.begin(), recent_.end(),
                                        [&](const AudioPlay& p) { return p.clip == clipName; }));
}

// ---- AudioSource ----

void AudioSource::RegisterMethods(MethodTable& m) {
  m.Add("Play", &AudioSource::Play);
  m.Add("Stop", &AudioSource::Stop);
  m.Add("Pause", &AudioSource::Pause);
  m.Add("UnPause", &AudioSource::UnPause);
}

// From head 1 at pitch -2, 1.5 seconds later gives 1 + 1.5 * 2 = 4: a negative pitch still moves
// forward.
double AudioSource::Elapsed() const {
  if (pausedSelf_) return anchorHead_;
  double since = std::max(0.0, Sound().Now() - anchorTime_);  // before a delayed start: still at 0
  return anchorHead_ + since * std::fabs(pitch_);
}

void AudioSource::Rebase() {
  if (!playing_ || pausedSelf_) return;
  double now = Sound().Now();
  if (now < anchorTime_) return;  // a delayed start keeps its start time
  anchorHead_ = Elapsed();
  anchorTime_ = now;
}

void AudioSource::SetPitch(float value) {
  // Banks the time played at the old pitch first. After 2 seconds at pitch 1, switching to 2 gives
  // 4 a second later; without this it would give 6.
  Rebase();
  pitch_ = value;
}

// Only counts and logs the play; callers set the timing themselves and must pass a non-null clip.
void AudioSource::Start(const AudioClipRef& what, float volumeScale, bool oneShot) {
  ++playCount_;
  lastClip_ = what;
  AudioSystem& sound = Sound();
  AudioPlay play;
  play.clip = what->name;
  play.volume = volume * volumeScale;
  play.pitch = pitch_;
  play.spatialBlend = spatialBlend;
  play.position = transform().position();
  play.oneShot = oneShot;
  play.muted = mute || sound.masterVolume <= 0 || play.volume <= 0;
  sound.Record(std::move(play));
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  playing_ = true;
  pausedSelf_ = false;
  anchorHead_ = 0;
  // A delay puts the anchor in the future, and Elapsed stays at 0 until then.
  anchorTime_ = Sound().Now() + std::max(0.0f, seconds);
  Start(clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    Log::Warning("PlayOneShot was called with a null audio clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  double speed = std::fabs(pitch_);
  double now = Sound().Now();
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
  // The end is fixed at the current pitch: 3 seconds at pitch 1.5 end 2 seconds from now, and
  // later pitch changes don't move it. At pitch 0 it lasts until Stop.
  oneShotEnds_.push_back(speed > 0 ? now + oneShotClip->length / speed : kNever);
  Start(oneShotClip, volumeScale, true);
}

void AudioSource::Stop() {
  playing_ = false;
  pausedSelf_ = false;
  anchorHead_ = 0;
  oneShotEnds_.clear();
}

void AudioSource::Pause() {
  if (!playing_ || pausedSelf_) return;
  // Must precede setting the flag, after which Elapsed just returns `anchorHead_`. One-shots keep
  // running.
  anchorHead_ = Elapsed();
  pausedSelf_ = true;
}

void AudioSource::UnPause() {
  if (!pausedSelf_) return;
  pausedSelf_ = false;
  // Restarts from the stored head, so the paused span isn't counted.
  anchorTime_ = Sound().Now();
}

bool AudioSource::isPlaying() const {
  if (!isActiveAndEnabled()) return false;
  if (playing_ && !pausedSelf_ && clip) {
    // `playing_` stays set when a clip runs out; the end is noticed only by this comparison.
    if (loop || Elapsed() < clip->length) return true;
  }
  double now = Sound().Now();
  return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return end > now; });
}

float AudioSource::time() const {
  if (!playing_ || !clip) return 0;
  double head = Elapsed();
  double length = clip->length;
  if (length <= 0) return 0;
  if (loop) return static_cast<float>(std::fmod(head, length));
  return static_cast<float>(std::min(head, length));
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->length : 0;
  // Without a clip the range is empty and the head goes to 0.
  anchorHead_ = std::clamp(seconds, 0.0f, length);
  if (!pausedSelf_) anchorTime_ = Sound().Now();
}

void AudioSource::OnEnable() {
  if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume) {
  if (!clip) {
    Log::Warning("PlayClipAtPoint was called with a null audio clip");
    return nullptr;
  }
  Engine& host = Engine::Current();
  Node* node = host.CreateNode("One shot audio");
  node->transform.SetPosition(position);
  auto* source = node->AddComponent<AudioSource>();
  source->playOnEnable = false;
  source->clip = clip;
  source->volume = volume;
  source->spatialBlend = 1;
  // Set directly instead of through Play, so the log gets a single entry, marked as a one-shot.
  source->playing_ = true;
  AudioSystem& sound = host.System<AudioSystem>();
  source->anchorTime_ = sound.Now();
  source->Start(clip, 1, true);
  // From here PreFrame owns the cleanup and destroys the node when the clip ends, so callers
  // shouldn't keep the returned pointer beyond that.
  sound.RemoveWhenDone(*source);
  return source;
}

// ---- AudioListener ----

void AudioListener::SetVolume(float volume) { Sound().masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float AudioListener::Volume() { return Sound().masterVolume; }
void AudioListener::SetPaused(bool paused) { Sound().SetPaused(paused); }
bool AudioListener::Paused() { return Sound().paused; }

}  // namespace engine

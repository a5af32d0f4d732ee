#pragma once
// Audio without output: clips know their length, sources know what they play and for how long, and the
// host keeps a record of every play so tests and logs can see what would have been heard.
//
// A source's play head runs in real (unscaled) time at |pitch| clip seconds per second, so a clip ends
// whatever the time scale is, as sound does on a device; a clip that does not loop stops being
// "playing" once its end is reached. The listener's pause freezes every play head. The time scale does
// not change a pitch: a component that wants its sound to follow slow motion sets the pitch itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

/// A sound asset: its name and length. Shared and immutable.
struct AudioClip {
  std::string name;
  float length = 0;  ///< seconds at pitch 1

  /// A new shared clip.
  static std::shared_ptr<const AudioClip> Make(std::string name, float lengthSeconds);
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// One recorded start of a sound.
struct AudioPlay {
  std::string clip;          ///< clip name
  float volume = 1;          ///< the source's volume times the one-shot scale (before the master volume)
  float pitch = 1;           ///< pitch at the start
  float spatialBlend = 0;    ///< 0 = 2D, 1 = fully 3D
  Vec3 position;             ///< where the sound started (world metres)
  bool oneShot = false;      ///< started with PlayOneShot or PlayClipAtPoint
  bool muted = false;        ///< the source was muted, or the master volume was 0
};

class AudioSource;

/// Host service behind the listener: master volume, pause, the record of plays, and the temporary
/// nodes of sounds played at a point.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& host) : host_(host) {}

  float masterVolume = 1;  ///< 0..1
  bool paused = false;

  /// Seconds of audio time: real time that does not run while the listener is paused.
  double Now() const;
  void SetPaused(bool value);
  void Record(AudioPlay play);
  /// Destroys the source's node once it has stopped playing.
  void RemoveWhenDone(AudioSource& source);
  /// Removes the nodes of sounds that have ended.
  void PreFrame() override;

  /// Every play since the host started.
  int64_t playCount() const { return playCount_; }
  /// The most recent plays, oldest first (at most `kKeptPlays`).
  const std::deque<AudioPlay>& recentPlays() const { return recent_; }
  /// Number of recorded plays of one clip name (among the recent ones).
  int CountPlays(const std::string& clipName) const;
  static constexpr size_t kKeptPlays = 512;

 private:
  Engine& host_;
  double pausedAt_ = 0;
  double pausedTotal_ = 0;
  int64_t playCount_ = 0;
  std::deque<AudioPlay> recent_;
  std::vector<Ref<AudioSource>> temporary_;
};

/// Plays clips on a node. Nothing is heard; the source's state and play record are what count.
class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  AudioClipRef clip;          ///< the clip Play() starts
  float volume = 1;           ///< 0..1
  bool loop = false;
  float spatialBlend = 0;     ///< 0 = 2D, 1 = fully 3D
  float panStereo = 0;        ///< -1 left .. 1 right
  bool mute = false;
  bool playOnEnable = true;   ///< starts the clip each time the source becomes enabled
  bool bypassEffects = false;
  bool velocityUpdateAuto = true;  ///< Doppler velocity computed automatically (no effect without output)
  float minDistance = 1;      ///< metres
  float maxDistance = 500;    ///< metres

  float pitch() const { return pitch_; }
  /// Changes the speed of the play head from now on (negative plays backwards: same duration).
  void SetPitch(float value);

  /// Starts `clip` from the beginning (replacing what the main voice played).
  void Play();
  /// Starts `clip` after `seconds` of audio time (real time, held by the listener's pause).
  void PlayDelayed(float seconds);
  /// Plays `oneShotClip` once on top of whatever plays; `volumeScale` multiplies the volume.
  void PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1);
  /// Stops the main voice and every one-shot.
  void Stop();
  /// Holds the main voice where it is; UnPause or Play resumes it.
  void Pause();
  void UnPause();
  /// True while the main voice or a one-shot still has clip left to play.
  bool isPlaying() const;
  /// Position of the main voice in the clip, seconds (wraps for a looping clip).
  float time() const;
  /// Moves the main voice's play head (seconds, clamped into the clip).
  void SetTime(float seconds);

  /// Times Play/PlayOneShot started a sound on this source.
  int playCount() const { return playCount_; }
  /// The clip of the most recent start (main voice or one-shot).
  const AudioClipRef& lastClip() const { return lastClip_; }

  /// Plays `clip` once at a world position from a temporary node ("One shot audio") that is removed
  /// once the sound has ended.
  static AudioSource* PlayClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

  static void RegisterMethods(MethodTable& m);

 private:
  void Start(const AudioClipRef& what, float volumeScale, bool oneShot);
  double Elapsed() const;  // clip seconds since the main voice's anchor
  void Rebase();

  float pitch_ = 1;
  bool playing_ = false;     // main voice started and not stopped
  bool pausedSelf_ = false;
  double anchorTime_ = 0;    // audio time at which the play head was at anchorHead_
  double anchorHead_ = 0;    // clip seconds
  std::vector<double> oneShotEnds_;  // audio times at which running one-shots end
  int playCount_ = 0;
  AudioClipRef lastClip_;
};

/// The ears of the scene: the master volume and the global pause.
class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
 public:
  /// Sets the master volume (0..1) of the current host.
  static void SetVolume(float volume);
  static float Volume();
  /// Pauses or resumes every source.
  static void SetPaused(bool paused);
  static bool Paused();
};

}  // namespace engine

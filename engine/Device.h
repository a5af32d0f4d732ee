#pragma once
// The device the game runs on: a profile (memory, operating system, battery, network, app version)
// read from a settings file or set by tests, the operating system's low-memory warning, the host's
// memory use, the target frame rate, and the outward actions (open a URL, share a text, quit).
// Outward actions are recorded and logged only; nothing is ever handed to a shell or browser.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

struct DeviceProfile {
  int systemMemoryMB = 6144;                  ///< total memory, MB
  int graphicsMemoryMB = 2048;                ///< graphics memory, MB
  std::string operatingSystem = "Android OS 13 / API-33";  ///< operating-system text
  std::string deviceModel;                    ///< model text
  float batteryLevel = 0.8f;                  ///< 0 .. 1
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalArea;  ///< network state
  std::string appVersion = "1.0";             ///< application version text
  /// Every key of the settings file as written, for kits that read their own keys ("ads.fill", ...).
  std::map<std::string, std::string> values;

  /// The file's value for `key`, or `fallback` when the key is absent.
  std::string Value(std::string_view key, std::string_view fallback = {}) const;
};

/// One share intent the game sent.
struct SharedText {
  std::string subject;  ///< subject line
  std::string text;     ///< body text
};

class Device {
 public:
  /// The current profile (process-wide).
  static const DeviceProfile& Profile();
  static void SetProfile(DeviceProfile profile);
  /// Back to the built-in defaults.
  static void ResetProfile();
  /// Reads a profile file (`key = value` lines, `#` comments) and makes it current. Returns an error
  /// text "FILE:LINE: reason" for a bad file, leaving the current profile as it was.
  static std::optional<std::string> LoadProfile(const std::string& path);

  /// Adds a handler of the operating system's low-memory warning; returns its id.
  static int AddLowMemoryListener(std::function<void()> listener);
  static void RemoveLowMemoryListener(int id);
  /// Sends the low-memory warning to every handler (the platform stand-in and tests).
  static void RaiseLowMemory();

  /// Bytes the host has reserved from the system (measured unless set).
  static int64_t ReservedMemoryBytes();
  /// Bytes the host has handed out (measured unless set).
  static int64_t AllocatedMemoryBytes();
  /// Fixes both figures (tests); a negative value goes back to measuring that figure.
  static void SetMemoryUse(int64_t reservedBytes, int64_t allocatedBytes);

  /// Frames per second the game asks for; -1 is the platform default.
  static void SetTargetFrameRate(int framesPerSecond);
  static int targetFrameRate();

  /// Opens a URL: recorded and logged, never run.
  static void OpenUrl(const std::string& url);
  /// Sends a share intent: recorded and logged.
  static void ShareText(const std::string& subject, const std::string& text);
  /// URLs opened so far, oldest first.
  static const std::vector<std::string>& OpenedUrls();
  /// Share intents sent so far, oldest first.
  static const std::vector<SharedText>& SharedTexts();
  /// Asks the current host to stop after this frame.
  static void Quit();

  /// Profile, listeners, memory figures, frame rate and records back to their start values (tests).
  static void Reset();
};

}  // namespace engine

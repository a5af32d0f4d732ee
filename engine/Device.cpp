/*
 * Holds the device's profile, low-memory handlers, memory figures, frame rate and outward actions
 * in one process-wide state that every Device function reaches through State(). A settings file is
 * parsed line by line into a fresh profile, which replaces the current one only after the last
 * line has passed. Low-memory warnings run over a snapshot of the handlers, checked against the
 * live list before each call. Memory use comes from the allocator's own counters unless a fixed
 * figure has been set.
 */
#include "engine/Device.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/MemoryWarnings.h"

namespace engine {
namespace {

// A negative byte figure means "measure it", so 0 is a figure that can be fixed. Listener ids
// start at 1, so 0 is never handed out.
struct DeviceState {
  DeviceProfile profile;
  std::vector<std::pair<int, std::function<void()>>> lowMemoryListeners;
  int nextListenerId = 1;
  int64_t reservedBytes = -1;
  int64_t allocatedBytes = -1;
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;
  std::vector<SharedText> sharedTexts;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// The result is a view into the same characters, valid only as long as they are. Dropping '\r'
// lets files with CRLF line ends read like any other.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Succeeds only if the number uses up the whole text: "512MB" stops at 'M' and fails. `out` may
// already hold 512 by then, so callers parse into a local first.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Applies one `key = value` pair to the profile; returns the reason when the value is not usable.
std::optional<std::string> Apply(DeviceProfile& p, std::string_view key, std::string_view value) {
  // Writes the field only after both checks pass. With a minimum of 1, "0" is refused for
  // memory_mb, while graphics_memory_mb takes it.
  auto memory = [&](int& field, int min) -> std::optional<std::string> {
    int v = 0;
    if (!ParseWhole(value, v) || v < min) {
      return std::string(key) + " needs a whole number of MB of at least " + std::to_string(min) + ", got '" +
             std::string(value) + "'";
    }
    field = v;
    return std::nullopt;
  };
  if (key == "memory_mb") return memory(p.systemMemoryMB, 1);
  if (key == "graphics_memory_mb") return memory(p.graphicsMemoryMB, 0);
  if (key == "os") {
    p.operatingSystem = std::string(value);
  } else if (key == "model") {
    p.deviceModel = std::string(value);
  } else if (key == "app_version") {
    p.appVersion = std::string(value);
  } else if (key == "battery") {
    float v = 0;
    // The range test is negated as a whole so that "nan", which from_chars accepts, fails too:
    // each comparison with it is false.
    if (!ParseWhole(value, v) || !(v >= 0.0f && v <= 1.0f)) {
      return "battery needs a number from 0 to 1, got '" + std::string(value) + "'";
    }
    p.batteryLevel = v;
  } else if (key == "reachability") {
    if (value == "none") {
      p.reachability = NetworkReachability::NotReachable;
    } else if (value == "carrier") {
      p.reachability = NetworkReachability::ReachableViaCarrier;
    } else if (value == "lan") {
      p.reachability = NetworkReachability::ReachableViaLocalArea;
    } else {
      return "reachability is none, carrier or lan, got '" + std::string(value) + "'";
    }
  } else if (key.find('.') == std::string_view::npos) {
    // Kits use dotted keys of their own; an undotted key we do not know is most likely a typo.
    return "unknown key '" + std::string(key) + "'";
  }
  // Dotted keys also end here, with no typed field changed; LoadProfile keeps their text in
  // `values`.
  return std::nullopt;
}

// What the allocator holds from the system and what it has handed out.
struct mallinfo2 Measure() { return ::mallinfo2(); }

}  // namespace

// A key present with an empty value gives the empty text, not the fallback.
std::string DeviceProfile::Value(std::string_view key, std::string_view fallback) const {
  auto it = values.find(std::string(key));
  return it == values.end() ? std::string(fallback) : it->second;
}

const DeviceProfile& Device::Profile() { return State().profile; }
// Replaces the profile whole, `values` included; typed fields and `values` are not brought into
// line with each other.
void Device::SetProfile(DeviceProfile profile) { State().profile = std::move(profile); }
void Device::ResetProfile() { State().profile = DeviceProfile{}; }

// Parsing starts from the defaults, so a key the file leaves out gets its default, not the
// previous profile's value.
std::optional<std::string> Device::LoadProfile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return path + ":0: cannot read the device file";
  DeviceProfile p;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = line;
    // The cut comes before the split at '=', so a value cannot contain '#': "model = A#1" gives
    // "A".
    if (const auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = Trim(text);
    if (text.empty()) continue;
    const auto where = path + ":" + std::to_string(number) + ": ";
    // Only the first '=' splits the line, so "kit.arg = x=y" keeps "x=y" as its value.
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return where + "expected 'key = value', got '" + std::string(text) + "'";
    const std::string_view key = Trim(text.substr(0, eq));
    const std::string_view value = Trim(text.substr(eq + 1));
    if (key.empty()) return where + "missing key before '='";
    if (auto reason = Apply(p, key, value)) return where + *reason;
    // Reached only once Apply has accepted the pair; a repeated key overwrites the earlier one
    // here and in its typed field.
    p.values[std::string(key)] = std::string(value);
  }
  // getline stops the loop at the end of the file and on a failed read alike; bad() tells the two
  // apart.
  if (in.bad()) return path + ":" + std::to_string(number) + ": read error";
  State().profile = std::move(p);
  return std::nullopt;
}

int Device::AddLowMemoryListener(std::function<void()> listener) {
  // The warnings that device settings ask for start with the first handler.
  if (Engine* host = Engine::TryCurrent()) host->System<MemoryWarnings>();
  DeviceState& s = State();
  const int id = s.nextListenerId++;
  s.lowMemoryListeners.emplace_back(id, std::move(listener));
  return id;
}

// An id that is not in the list changes nothing.
void Device::RemoveLowMemoryListener(int id) {
  auto& list = State().lowMemoryListeners;
  std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

// Handlers run in the order they were added. With handlers 1, 2 and 3, if 1 removes 2 and adds 4,
// this warning reaches 1 and 3; handler 4 waits for the next one.
void Device::RaiseLowMemory() {
  Log::Info("Device: low-memory warning");
  // A copy: a handler may add or remove handlers (or leave the scene that owns them).
  const auto snapshot = State().lowMemoryListeners;
  for (const auto& [id, listener] : snapshot) {
    const auto& live = State().lowMemoryListeners;
    const bool stillThere = std::any_of(live.begin(), live.end(), [&](const auto& e) { return e.first == id; });
    // Calling an empty std::function would throw, so an empty handler is passed over.
    if (stillThere && listener) listener();
  }
}

int64_t Device::ReservedMemoryBytes() {
  const DeviceState& s = State();
  if (s.reservedBytes >= 0) return s.reservedBytes;
  const auto m = Measure();
  // `arena` counts heap space and `hblkhd` the blocks mapped separately, which `arena` leaves out.
  return static_cast<int64_t>(m.arena + m.hblkhd);
}

int64_t Device::AllocatedMemoryBytes() {
  const DeviceState& s = State();
  if (s.allocatedBytes >= 0) return s.allocatedBytes;
  const auto m = Measure();
  // Mapped blocks count in full as handed out, so they are added here just as in the reserved
  // figure; only the heap part differs.
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// The figures are independent: (1000, -1) fixes the reserved bytes at 1000 and leaves the
// allocated bytes measured.
void Device::SetMemoryUse(int64_t reservedBytes, int64_t allocatedBytes) {
  State().reservedBytes = reservedBytes;
  State().allocatedBytes = allocatedBytes;
}

void Device::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
int Device::targetFrameRate() { return State().targetFrameRate; }

void Device::OpenUrl(const std::string& url) {
  Log::Info("Device: open URL ", url);
  State().openedUrls.push_back(url);
}

void Device::ShareText(const std::string& subject, const std::string& text) {
  Log::Info("Device: share \"", subject, "\": ", text);
  State().sharedTexts.push_back({subject, text});
}

// The reference is to the live list: later calls to OpenUrl extend it and Reset empties it, so
// copy it to keep a record.
const std::vector<std::string>& Device::OpenedUrls() { return State().openedUrls; }
const std::vector<SharedText>& Device::SharedTexts() { return State().sharedTexts; }

// The host only sets a flag, which its run loops check between frames, so the current frame still
// finishes.
void Device::Quit() {
  if (Engine* host = Engine::TryCurrent()) {
    host->Quit();
  } else {
    Log::Warning("Device: quit asked with no running host");
  }
}

// Assigns over the state in place, so references from Profile() or OpenedUrls() stay valid and
// show the start values.
void Device::Reset() {
  DeviceState& s = State();
  const int nextId = s.nextListenerId;  // ids stay unique, so a stale id never removes a new handler
  s = DeviceState{};
  s.nextListenerId = nextId;
}

}  // namespace engine

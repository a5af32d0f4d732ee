// The ombrelux command: runs the game headless on the host's simulated clock.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "app/PlayMode.h"
#include "app/PlaySession.h"
#include "content/Content.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AdsKit.h"

#ifndef OMBRELUX_VERSION
// A build that defines this macro itself keeps its own value; the fallback only gives `--version`
// something to print.
#define OMBRELUX_VERSION "dev"
#endif

namespace {

// Goes to stdout with exit code 0 when asked for, and to stderr with code 2 when the command is
// missing. The defaults and mode names are written out by hand here, so a change in PlayOptions or
// in the ranges of ParsePlay has to be repeated in this text.
constexpr const char* kUsage =
    "usage: ombrelux play [options]\n"
    "       ombrelux --help | --version\n"
    "\n"
    "Plays the campaign (or the mode of --mode) headless from the saved record (or a fresh one): the\n"
    "start-up, the current level, its end, the menu and into the next level, then prints a summary. The\n"
    "built-in autoplayer plays unless an input script is given.\n"
    "\n"
    "options:\n"
    "  --mode M           campaign, savanna, desert, flying, underwater, expert, dino or survival (default\n"
    "                     campaign): the mode whose levels are played, entered as the menus do\n"
    "  --levels N         levels to play (default 1)\n"
    "  --data-dir DIR     folder for the save file and preferences (default $XDG_DATA_HOME/ombrelux)\n"
    "  --device FILE      device profile: 'key = value' lines (memory_mb, graphics_memory_mb, os, model,\n"
    "                     battery, reachability none|carrier|lan, app_version, dotted kit keys)\n"
    "  --seconds N        cap on simulated seconds (default and 0: none; a level not left within\n"
    "                     900 s stops the run)\n"
    "  --seed N           seed of the random generator (default 0)\n"
    "  --frame-step S     seconds per frame of the simulated clock (default 0.0166667)\n"
    "  --date D           the calendar date at the start, ISO form 2026-12-27T09:30:00 (or 2026-12-27);\n"
    "                     it advances with the simulated real time, so runs replay exactly (default:\n"
    "                     the wall clock)\n"
    "  --realtime         pace frames to the wall clock\n"
    "  --autoplay         let the built-in autoplayer play (the default; with --input, both play)\n"
    "  --input FILE       feed touch input from an input script instead of the autoplayer\n";

// What ParsePlay hands to Play. An empty `dataDir` leaves the storage folder as it is, `seconds` 0
// means no cap, and an empty `date` leaves the start date to the engine.
struct PlayOptions {
  MConstants::GAME_MODES mode = MConstants::GAME_MODES::MODE1;
  std::string dataDir;
  int levels = 1;
  double seconds = 0;
  uint64_t seed = 0;
  double frameStep = 1.0 / 60.0;
  std::optional<engine::DateTime> date;
  bool realtime = false;
  bool autoplay = false;  ///< the autoplayer plays alongside an input script
  std::string inputFile;
  std::optional<engine::InputScript> input;  ///< checked whole before the run starts
};

// The handler does no more than set this flag, since little else is allowed inside a signal
// handler. The run polls it through the callback given to PlaySession::Run, so Ctrl-C still leads
// to a printed summary.
volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

// Ends the process with code 2, which keeps usage errors and exceptions apart from the 1 of a
// stuck run. `std::exit` does not unwind the stack, so destructors of the callers' locals do not
// run. Callers rely on it not returning: ParseDate reads its optional right after the check.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "ombrelux: %s\n", message.c_str());
  std::exit(2);
}

// The whole text must be a number: for "0.5s" `end` stops at the 's' and the value is refused. The
// range test is written as a negated "inside" because comparisons with NaN are false, so "nan",
// which strtod accepts, fails too.
double ParseNumber(std::string_view flag, const char* text, double min, double max) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
  // earlier call would refuse a good number.
  errno = 0;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno == ERANGE || !(v >= min && v <= max)) {
    Fail(std::string(flag) + " needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
         ", got '" + text + "'");
  }
  return v;
}

// Base 10 is fixed, so "010" is 10, while "0x10" stops at the 'x' and "2.5" at the '.', and both
// are refused. Values outside the range end the program instead of being clamped.
long ParseWhole(std::string_view flag, const char* text, long min, long max) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < min || v > max) {
    Fail(std::string(flag) + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
         ", got '" + text + "'");
  }
  return v;
}

// Separate from ParseWhole because a seed may use the full unsigned 64 bits. The leading '-' is
// refused by hand, as strtoull would accept "-1" and wrap it to 18446744073709551615. Empty text
// needs its own test too, since `*end` would be '\0' there.
uint64_t ParseSeed(const char* text) {
  if (*text == '\0' || *text == '-') Fail(std::string("--seed needs a whole number, got '") + text + "'");
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (*end != '\0' || errno == ERANGE) Fail(std::string("--seed needs a whole number, got '") + text + "'");
  return v;
}

// An ISO date "yyyy-MM-dd" with an optional time "THH:mm[:ss]" (a space works in place of the 'T').
engine::DateTime ParseDate(const char* text) {
  const std::string_view t = text;
  // The length is tested first, so the indexing and `begin() + 4` stay inside the text. This only
  // settles the year-first layout, turning away "12/27/2026"; whether month, day and time make
  // sense is left to TryParse.
  const bool iso = t.size() >= 10 && t[4] == '-' && t[7] == '-' &&
                   std::all_of(t.begin(), t.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
  const std::optional<engine::DateTime> date = iso ? engine::DateTime::TryParse(t) : std::nullopt;
  if (!date) Fail(std::string("--date needs a date like 2026-12-27T09:30:00, got '") + text + "'");
  return *date;
}

// Starts at 2, after the program name and the command. Options take effect in the order given and
// a repeated one replaces the earlier value. Some act at once: `--data-dir` creates the folder and
// `--device` loads its profile while parsing, so both have happened even if a later option fails.
PlayOptions ParsePlay(int argc, char** argv) {
  PlayOptions o;
  for (int i = 2; i < argc; ++i) {
    std::string_view a = argv[i];
    // Moves the loop's own `i` onto the value, so the next round starts after it: in `--levels 3
    // --realtime` it returns "3" and the loop goes on at `--realtime`. Call it once per option.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Fail(std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir.empty()) Fail("--data-dir needs a folder");
      if (auto error = engine::Storage::CreateFolders(o.dataDir)) {
        Fail("cannot use data folder '" + o.dataDir + "': " + error->message);
      }
      // With an error code the check does not throw; a path that cannot be examined counts as no
      // folder and gets the same message.
      std::error_code ignored;
      if (!std::filesystem::is_directory(o.dataDir, ignored)) Fail("--data-dir '" + o.dataDir + "' is not a folder");
    } else if (a == "--device") {
      if (auto error = engine::Device::LoadProfile(value())) Fail(*error);
    } else if (a == "--seconds") {
      o.seconds = ParseNumber(a, value(), 0, 1e7);
    } else if (a == "--mode") {
      const char* name = value();
      const std::optional<MConstants::GAME_MODES> mode = ParsePlayMode(name);
      if (!mode) Fail("--mode is one of " + PlayModeNames() + ", got '" + name + "'");
      o.mode = *mode;
    } else if (a == "--levels") {
      // The upper limit of 1000 keeps the cast from long to int lossless.
      o.levels = static_cast<int>(ParseWhole(a, value(), 1, 1000));
    } else if (a == "--seed") {
      o.seed = ParseSeed(value());
    } else if (a == "--frame-step") {
      // The lower limit is above zero because a zero step would never move the simulated clock, on
      // which the time caps depend.
      o.frameStep = ParseNumber(a, value(), 1e-4, 1.0);
    } else if (a == "--date") {
      o.date = ParseDate(value());
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--input") {
      o.inputFile = value();
      engine::InputScriptResult script = engine::InputScript::Load(o.inputFile);
      if (!script) Fail(script.error);
      o.input = std::move(script.script);
    } else {
      Fail("unknown option '" + std::string(a) + "' (see ombrelux --help)");
    }
  }
  return o;
}

// Peak resident memory of the process so far, megabytes.
double PeakMegabytes() {
  // The zeroed struct makes a failed call report 0. A `ru_maxrss` of 204800 gives 200.0.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Builds the host, registers the content, loads scene 0, attaches the input sources and lets a
// PlaySession step it all. The data folder is set before the engine is constructed, so storage is
// already pointed there during start-up. Returns the process's exit code.
int Play(const PlayOptions& o) {
  const auto wallStart = std::chrono::steady_clock::now();
  if (!o.dataDir.empty()) engine::Storage::SetDataFolder(o.dataDir);
  engine::EngineSettings settings;
  settings.frameStep = o.frameStep;
  settings.realtime = o.realtime;
  settings.seed = o.seed;
  settings.startDate = o.date;
  engine::Engine host(settings);
  content::RegisterContent();
  host.LoadScene(0);
  // Script lines like "6 ad earned" decide the next rewarded video's outcome.
  engine::InputScriptPlayer::SetAdOutcomeHandler(
      [](const std::string& outcome) { engine::AdsKit::Current().SetNextRewardedOutcome(outcome); });
  if (o.input) host.System<engine::InputScriptPlayer>().Play(*o.input);
  std::shared_ptr<Autoplayer> autoplayer;
  // Without a script the autoplayer plays; with one it joins only on `--autoplay`. Otherwise the
  // pointer stays null, which the later uses test for. It gets the run's seed, so its choices
  // follow `--seed` as well.
  if (!o.input || o.autoplay) {
    autoplayer = std::make_shared<Autoplayer>(o.seed);
    host.System<engine::InputSystem>().AddDriver(autoplayer);
  }

  PlaySession::Options options;
  options.levels = o.levels;
  options.maxSeconds = o.seconds;
  options.mode = o.mode;
  PlaySession session(host, options);
  if (o.mode != MConstants::GAME_MODES::MODE1) {
    // The run enters the mode from the start-up; back in the menu the autoplayer takes the mode and level
    // screens (the run's own way in only while those are locked to it), an input script the run's way.
    if (autoplayer) autoplayer->SetMode(o.mode, [mode = o.mode] { EnterMode(mode); });
    // `started` lives in the stored callback and survives between calls, hence `mutable`. The
    // first call enters the mode in either case; later ones do so only when no autoplayer is there
    // to work the menus.
    session.enterMode = [mode = o.mode, menus = autoplayer != nullptr, started = false]() mutable {
      if (!started || !menus) EnterMode(mode);
      started = true;
    };
  }
  session.onLevel = [](const PlayedLevel& level) {
    // The flush below shows each level's line as it is left, even when stdout is a pipe and would
    // be buffered until the end.
    std::printf("[play] %s\n", PlaySession::Describe(level).c_str());
    std::fflush(stdout);
  };
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // The reference points into `session`, so it must not outlive it.
  const PlaySummary& summary = session.Run([] { return interrupted != 0; });
  std::printf("%s", PlaySession::Describe(summary).c_str());
  if (autoplayer) std::printf("%s\n", autoplayer->DescribePurchases().c_str());
  // What the run cost this machine (not part of the game's results, so not in the summary's text).
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("wall time: %.2f s, peak memory: %.1f MB\n", wall, PeakMegabytes());
  std::fflush(stdout);
  // A run the safety cap had to stop did not do what was asked: say so in the exit code too.
  return summary.stop == PlayStop::Stuck ? 1 : 0;
}

}  // namespace

// Exit codes: 0 for help, version and runs that ended normally, by time cap or by interrupt; 1 for
// a stuck run; 2 for bad arguments and exceptions. Help is recognised only as the first argument,
// so `play --help` is an unknown option.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("ombrelux %s\n", OMBRELUX_VERSION);
    return 0;
  }
  if (command != "play") Fail("unknown command '" + std::string(command) + "' (see ombrelux --help)");
  // By the time the handler calls Fail the stack has unwound, so Play's engine and session are
  // already destroyed when the process exits.
  try {
    return Play(ParsePlay(argc, argv));
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

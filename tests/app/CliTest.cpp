/*
 * Runs the built command as a child process and checks what a user at a shell would see: its exit
 * code, its printed text and the files it leaves behind. Each test passes an argument string to
 * one helper, which returns the exit code together with the combined output. Tests that let a run
 * write data give it a temporary folder, so runs share state only where a test reuses a folder on
 * purpose. Saved files are then read back in the test's own process through the engine's storage
 * classes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "core/PlayerDataSerializeable.h"
#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "support/TempFolder.h"

namespace {

struct RunResult {
  // Stays -1 when the command could not be started or did not exit by itself, for instance when a
  // signal ended it, so a crash matches neither 0 nor 2.
  int exitCode;
  std::string output;
};

// Runs the built command with arguments (fixed strings from the test table, never outside input).
RunResult Ombrelux(const std::string& args) {
  // The string goes through a shell, which splits it at spaces, so a path containing a space would
  // arrive as several arguments. Error output is merged into standard output because popen
  // captures only the latter.
  std::string cmd = std::string(OMBRELUX_BINARY) + " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  // Reads to the end before closing: a child with much to print would otherwise block on a full
  // pipe or lose its output.
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  // pclose returns a wait status, not the exit code itself; exit code 2 has to be unpacked from it
  // before it can be compared.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(Command, BadFlagsGetOneLineAndExitCodeTwo) {
  struct Case {
    const char* args;
    const char* mentions;
  } cases[] = {
      {"play --seconds", "--seconds needs a value"},
      {"play --seconds abc", "--seconds"},
      {"play --seconds -1", "--seconds"},
      {"play --frame-step 0", "--frame-step"},
      {"play --seed -3", "--seed"},
      {"play --levels 0", "--levels needs a whole number from 1"},
      {"play --levels two", "--levels"},
      {"play --bogus", "unknown option"},
      {"play --mode", "--mode needs a value"},
      {"play --mode endless", "--mode is one of campaign, savanna, desert, flying, underwater, expert, dino, survival, got 'endless'"},
      {"fly", "unknown command"},
      {"play --input /nonexistent/script.txt", "cannot read input script"},
      {"play --date", "--date needs a value"},
      {"play --date 12/27/2026", "--date needs a date like 2026-12-27T09:30:00, got '12/27/2026'"},
      {"play --date 2026-02-30", "--date"},
      {"play --date 2026-12-27T24:00:00", "--date"},
      {"play --date 2026-12-27T09:30:00x", "--date"},
  };
  for (const auto& c : cases) {
    RunResult r = Ombrelux(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << " -> " << r.output;
    // Exactly one newline means the message stands alone, with no usage text or start-up log
    // around it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << " -> " << r.output;
  }
}

TEST(Command, HelpVersionAndAShortRun) {
  EXPECT_EQ(Ombrelux("--help").exitCode, 0);
  RunResult v = Ombrelux("--version");
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_NE(v.output.find("ombrelux"), std::string::npos);
  testing_support::TempFolder folder;
  EXPECT_EQ(Ombrelux("play --seconds 2 --seed 7 --data-dir " + folder.Path()).exitCode, 0);
}

TEST(Command, AModeIsEnteredAsTheMenusEnterItAndItsLevelIsPlayed) {
  struct Case {
    const char* mode;
    const char* scene;
  } cases[] = {
      {"savanna", "Island"},      {"desert", "DeadLand"},          {"flying", "HuntingEnv_Green"},
      {"underwater", "UnderWater"}, {"expert", "HuntingEnv_Green"}, {"dino", "Desert01"},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    // Four simulated seconds are enough to load the level but not to finish it, hence the "not
    // finished" summary expected below.
    RunResult r = Ombrelux(std::string("play --mode ") + c.mode + " --seconds 4 --data-dir " + folder.Path());
    EXPECT_EQ(r.exitCode, 0) << c.mode << " -> " << r.output;
    EXPECT_NE(r.output.find(std::string("Loading ") + c.scene + " for " + c.mode + " level 1"), std::string::npos)
        << c.mode << " -> " << r.output;
    EXPECT_NE(r.output.find(std::string("level 1 (") + c.scene + "): not finished"), std::string::npos)
        << c.mode << " -> " << r.output;
    EXPECT_NE(r.output.find("armory: visited 0 times, bought nothing"), std::string::npos) << c.mode << " -> " << r.output;
  }
}

TEST(Command, BadDeviceFilesAndDataFoldersGetOneLineAndExitCodeTwo) {
  testing_support::TempFolder folder;
  const std::string device = folder.File("phone.cfg");
  std::ofstream(device) << "memory_mb = 2048\nreachability = wifi\n";
  const std::string notAFolder = folder.File("plain-file");
  std::ofstream(notAFolder) << "x";
  struct Case {
    std::string args;
    std::string mentions;
  } cases[] = {
      {"play --device " + device, device + ":2: reachability is none, carrier or lan"},
      {"play --device " + folder.File("absent.cfg"), folder.File("absent.cfg") + ":0:"},
      {"play --device", "--device needs a value"},
      {"play --data-dir " + notAFolder, "is not a folder"},
  };
  for (const auto& c : cases) {
    RunResult r = Ombrelux(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << " -> " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << " -> " << r.output;
  }
}

TEST(Command, AFreshDataFolderGetsTheDefaultRecordAndTheNextRunLoadsIt) {
  testing_support::TempFolder folder;
  const std::string save = folder.File("GameStatebunker.Gd");
  const std::string device = folder.File("small.cfg");
  // With this memory size the run is expected to log the low-end device line checked below.
  std::ofstream(device) << "# a small phone\nmemory_mb = 3000\n";

  RunResult first = Ombrelux("play --seconds 8 --data-dir " + folder.Path() + " --device " + device);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // Reaching the time cap ends the run normally, with its summary.
  EXPECT_NE(first.output.find("stopped: simulated time reached 8.0 s"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("gold: 100 -> 100"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("save file: " + save), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("level 1 (Desert01): not finished"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("Path "), std::string::npos) << "nothing to load on a fresh folder";
  EXPECT_NE(first.output.find("---------its a Low End Device---------"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("Loading Desert01 for campaign level 1"), std::string::npos) << first.output;
  std::vector<uint8_t> bytes;
  // ReadAll returns an optional error, so nullopt means success; ReplaceAtomically below is
  // checked the same way.
  ASSERT_EQ(engine::Storage::ReadAll(save, bytes), std::nullopt);
  auto record = PlayerDataSerializeable::Deserialize(bytes);
  ASSERT_TRUE(record.Ok()) << record.Error();
  EXPECT_EQ(record->currentSelectLevel, 1);
  ASSERT_TRUE(record->gunsList.has_value());
  EXPECT_EQ(record->gunsList->size(), 7u);
  EXPECT_EQ(record->StarsList->size(), 20u);
  EXPECT_FALSE(record->isDeviceChecked) << "the device class waits for the next save";

  // The player has reached level 25 (chapter 3, the city) since.
  record->currentSelectLevel = 25;
  // Gold differs from the 100 of a fresh record, so finding 4242 after the second run shows that
  // the record was loaded and not replaced by defaults.
  record->PlayerGold = 4242;
  ASSERT_EQ(engine::Storage::ReplaceAtomically(save, record->Serialize()), std::nullopt);
  RunResult second = Ombrelux("play --seconds 8 --data-dir " + folder.Path());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("Path " + save), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("Loading City for campaign level 25"), std::string::npos) << second.output;
  ASSERT_EQ(engine::Storage::ReadAll(save, bytes), std::nullopt);
  EXPECT_EQ(PlayerDataSerializeable::Deserialize(bytes)->PlayerGold, 4242) << "the saved record was kept";
}

TEST(Command, APinnedDateReachesTheGameAndReplaysExactly) {
  std::string missionTimes[2];
  // Each pass gets a fresh folder, so the second run cannot simply find the time stored by the
  // first.
  for (std::string& missionTime : missionTimes) {
    testing_support::TempFolder folder;
    RunResult run = Ombrelux("play --levels 1 --date 2026-12-27T09:30:00 --data-dir " + folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The menu between the levels stored the time of its first missions check.
    engine::Storage::SetDataFolder(folder.Path());
    // The store is a single instance in this process: the folder is set before it is opened, and
    // it is closed before the folder is reset, so the next pass reads its own file.
    missionTime = engine::KeyValueStore::Instance().GetString("Mission_time");
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
  }
  // rfind with position 0 tests for a prefix. Ending at "09:3" accepts 09:30 to 09:39, which
  // leaves room for the time played before the menu opens.
  EXPECT_EQ(missionTimes[0].rfind("2026-12-27 09:3", 0), 0u) << missionTimes[0];
  EXPECT_EQ(missionTimes[0], missionTimes[1]);
}

TEST(Command, AnInputScriptIsCheckedWholeBeforeTheRunAndThenPlayed) {
  testing_support::TempFolder folder;
  const std::string bad = folder.File("bad-input.txt");
  std::ofstream(bad) << "# aim, then a typo\n0.5 press Zoom\n1 hlod Zoom 2\n";
  RunResult rejected = Ombrelux("play --seconds 2 --data-dir " + folder.Path() + " --input " + bad);
  EXPECT_EQ(rejected.exitCode, 2);
  EXPECT_EQ(rejected.output, "ombrelux: " + bad +
                                 ":3: unknown command 'hlod' (press, release, hold, tap, axis, click, touch, lift, key or ad)\n");

  const std::string good = folder.File("input.txt");
  // The last entry, at 1.8 s, falls just before the 2 s cap. Its click finds no node, which is
  // logged and leaves the exit code at 0, so that log line proves the script was played to its
  // end.
  std::ofstream(good) << "0.5 hold Zoom 1\n1 axis \"Mouse X\" 0.5 for 0.5\n1.5 key Escape\n"
                          "1.8 click Canvas/NoSuchButton\n";
  RunResult played = Ombrelux("play --seconds 2 --data-dir " + folder.Path() + " --input " + good);
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("Click on Canvas/NoSuchButton ignored: no such node"), std::string::npos)
      << "the script reached its last line: " << played.output;
}

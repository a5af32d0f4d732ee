// The game's start with its reachability probe: with no address it answers "no connection" at once;
// with a loopback address whose server never answers the level still opens on time and the run
// ends without waiting for the answer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace {

std::string RunOmbrelux(const std::string& args, int& exitCode) {
  const std::string cmd = std::string(OMBRELUX_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ProbeRun, TheLevelOpensOnTimeWithNoProbeAddressAndWithAServerThatNeverAnswers) {
  testing_support::LoopbackHttpServer silent(testing_support::LoopbackHttpServer::Mode::Silent);
  ASSERT_TRUE(silent.ok());
  struct Case {
    const char* what;
    std::string device;
    bool answered;
  };
  for (const Case& c : {Case{"no address", "", true},
                        Case{"silent server", "internet_check.url = " + silent.Url("/probe") + "\n", false}}) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    const std::string device = folder.File("phone.cfg");
    std::ofstream(device) << c.device;
    int code = -1;
    const std::string out = RunOmbrelux("play --seconds 8 --data-dir " + folder.Path() + " --device " + device, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("Loading Desert01 for campaign level 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("------No Internet------") != std::string::npos, c.answered) << out;
  }
  EXPECT_EQ(silent.requests(), 1) << "the probe asked the loopback server, and only it";
}

}  // namespace

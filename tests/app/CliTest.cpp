#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
  int exitCode;
  std::string output;
};

// Runs the built command with arguments (fixed strings from the test table, never outside input).
RunResult Ombrelux(const std::string& args) {
  std::string cmd = std::string(OMBRELUX_BINARY) + " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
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
      {"play --bogus", "unknown option"},
      {"fly", "unknown command"},
      {"play --input /nonexistent/script.txt", "cannot read input script"},
  };
  for (const auto& c : cases) {
    RunResult r = Ombrelux(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << " -> " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << " -> " << r.output;
  }
}

TEST(Command, HelpVersionAndAShortRun) {
  EXPECT_EQ(Ombrelux("--help").exitCode, 0);
  RunResult v = Ombrelux("--version");
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_NE(v.output.find("ombrelux"), std::string::npos);
  std::string dir = ::testing::TempDir() + "ombrelux-cli";
  EXPECT_EQ(Ombrelux("play --seconds 2 --seed 7 --data-dir " + dir).exitCode, 0);
}

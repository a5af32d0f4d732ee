#pragma once
// Reads the analytics record ("analytics.jsonl" in the data folder) for tests: one string per line,
// with the leading {"time":…, member cut off so that lines compare without the clock.
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace testing_support {

inline std::vector<std::string> AnalyticsLines() {
  std::vector<std::string> out;
  std::ifstream in(engine::AnalyticsFile::Path());
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "{\"time\":";
    if (line.rfind(prefix, 0) == 0) {
      const auto comma = line.find(',');
      if (comma != std::string::npos) line = "{" + line.substr(comma + 1);
    }
    out.push_back(line);
  }
  return out;
}

/// The lines of one kind only ("event", "custom", "attribution", "fatal").
inline std::vector<std::string> AnalyticsLines(const std::string& kind) {
  std::vector<std::string> out;
  const std::string member = "{\"kind\":\"" + kind + "\"";
  for (std::string& line : AnalyticsLines()) {
    if (line.rfind(member, 0) == 0) out.push_back(std::move(line));
  }
  return out;
}

/// The line the service writes for an event with no parameter, without its time.
inline std::string EventLine(const std::string& name) { return "{\"kind\":\"event\",\"name\":\"" + name + "\"}"; }

/// The line for an event with one text parameter, without its time.
inline std::string EventLine(const std::string& name, const std::string& key, const std::string& value) {
  return "{\"kind\":\"event\",\"name\":\"" + name + "\",\"params\":{\"" + key + "\":\"" + value + "\"}}";
}

}  // namespace testing_support

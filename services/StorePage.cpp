/*
 * Builds store page links and recognises them by the same prefix. The host is worked out at each
 * call as the part of RATE_US before the details path, or the default host when that path is
 * absent.
 */
#include "services/StorePage.h"

#include <cctype>

#include "core/MConstants.h"

namespace store_page {
namespace {
constexpr std::string_view kPath = "/store/apps/details?id=";
}

std::string Host() {
  const std::string& own = MConstants::RATE_US;
  const auto at = own.find(kPath);
  return at == std::string::npos ? std::string(MConstants::kDefaultStoreHost) : own.substr(0, at);
}

std::string For(std::string_view applicationId) { return Host() + std::string(kPath) + std::string(applicationId); }

bool IsApplicationId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  // True while the next character must open a part: "com.a_1" passes, but "com..a", "com.1a" and
  // "com." fail.
  bool partStart = true;
  for (char c : id) {
    // The cctype functions are undefined for negative values, which a plain char can hold.
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      if (partStart) return false;  // empty part
      partStart = true;
      continue;
    }
    if (partStart && !std::isalpha(u)) return false;
    if (!std::isalnum(u) && c != '_') return false;
    partStart = false;
  }
  return !partStart;
}

bool IsStorePage(std::string_view link) {
  const std::string prefix = Host() + std::string(kPath);
  if (link.size() <= prefix.size() || link.substr(0, prefix.size()) != prefix) return false;
  return IsApplicationId(link.substr(prefix.size()));
}

}  // namespace store_page

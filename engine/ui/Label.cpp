/*
 * Strips rich-text tags in one left-to-right pass: at each '<' a helper measures the tag, and the
 * pass either skips that length or copies the character. Tags are not paired, so an unclosed or
 * stray closing tag is removed too.
 */
#include "engine/ui/Label.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<std::string_view, 24> kTags = {
    "b", "i", "u", "s", "color", "size", "material", "quad", "sprite", "sub", "sup", "mark", "alpha",
    "font", "align", "voffset", "cspace", "indent", "line-height", "lowercase", "uppercase", "smallcaps",
    "nobr", "link"};

// Only the given name is lowered before comparing, so the entries of kTags must stay lowercase.
bool KnownTag(std::string_view name) {
  for (auto t : kTags) {
    if (t.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < t.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(name[i])) == t[i];
    }
    if (same) return true;
  }
  return false;
}

// Length of a known tag starting at text[0] == '<', or 0 when it is not one.
size_t TagLength(std::string_view text) {
  size_t close = text.find('>');
  if (close == std::string_view::npos) return 0;
  std::string_view inner = text.substr(1, close - 1);
  if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
  size_t end = 0;
  while (end < inner.size() && (std::isalpha(static_cast<unsigned char>(inner[end])) || inner[end] == '-')) ++end;
  // "</color>" loses its slash first, and "<color=#ff0000>" stops at '=', so both give the name
  // "color".
  std::string_view name = inner.substr(0, end);
  if (name.empty() || !KnownTag(name)) return 0;
  // After the name only a value, attributes or a self-closing slash may follow.
  if (end < inner.size() && inner[end] != '=' && inner[end] != ' ' && inner[end] != '/') return 0;
  return close + 1;
}

}  // namespace

std::string Label::StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (size_t n = TagLength(text.substr(i))) {
        i += n;
        continue;
      }
    }
    // A '<' that opens no known tag is copied alone and the scan resumes right after it, so "a <
    // <b>x" still loses its real tag and gives "a < x".
    out += text[i++];
  }
  return out;
}

std::string Label::plainText() const { return supportRichText ? StripRichText(text) : text; }

}  // namespace engine

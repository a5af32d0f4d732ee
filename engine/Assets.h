#pragma once
// Templates by key: content registers a builder per key; the first request builds the template as an
// inactive-by-scene node tree in the host's asset scene, and later requests return the same node, so
// game code may change a template before copying it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class Assets {
 public:
  using Builder = std::function<void(Node& root)>;

  /// Registers (or replaces) the builder of a template key. Process-wide.
  static void RegisterTemplate(const std::string& key, Builder builder);
  static bool HasTemplate(std::string_view key);
  /// The template's root node in the current host, built on first request; nullptr (logged) when unknown.
  static Node* Template(std::string_view key);
  /// Every registered key.
  static std::vector<std::string> Keys();
  static void ClearTemplates();
};

}  // namespace engine

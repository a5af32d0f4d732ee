#include "engine/Assets.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::map<std::string, Assets::Builder, std::less<>>& Builders() {
  static std::map<std::string, Assets::Builder, std::less<>> builders;
  return builders;
}

// Built templates of one host: dropped when that host goes away (their nodes die with its asset scene).
struct BuiltTemplates : EngineSystem {
  explicit BuiltTemplates(Engine&) {}
  std::map<std::string, Ref<Node>, std::less<>> nodes;
};

}  // namespace

void Assets::RegisterTemplate(const std::string& key, Builder builder) { Builders()[key] = std::move(builder); }

bool Assets::HasTemplate(std::string_view key) { return Builders().find(key) != Builders().end(); }

Node* Assets::Template(std::string_view key) {
  Engine& host = Engine::Current();
  auto& built = host.System<BuiltTemplates>().nodes;
  if (auto it = built.find(key); it != built.end()) {
    if (Node* n = it->second.Get()) return n;
  }
  auto b = Builders().find(key);
  if (b == Builders().end()) {
    Log::Error("No template is registered under the key ", key);
    return nullptr;
  }
  Node* root = host.AssetScene().CreateNode(std::string(key));
  try {
    b->second(*root);
  } catch (...) {
    host.ReportException(std::current_exception(), Concat("building template ", key));
  }
  built[std::string(key)] = Ref<Node>(root);
  return root;
}

std::vector<std::string> Assets::Keys() {
  std::vector<std::string> keys;
  for (const auto& [k, _] : Builders()) keys.push_back(k);
  return keys;
}

void Assets::ClearTemplates() { Builders().clear(); }

}  // namespace engine

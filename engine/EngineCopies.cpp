#include "engine/Engine.h"

#include <exception>
#include <vector>

#include "engine/EngineInternal.h"
#include "engine/Log.h"

namespace engine {

// Nodes and copies.
Node* Engine::CreateNode(std::string name, Node* parent) {
  Scene& scene = parent ? *parent->scene_ : *active_;
  return scene.CreateNode(std::move(name), parent);
}

Node* Engine::Instantiate(const Node& original, Node* parent) {
  Scene& scene = parent ? *parent->scene_ : *active_;
  Node* copy = nullptr;
  std::exception_ptr failure;
  ++deferWake_;
  {
    // Handles are remapped while the tree is copied and no longer: the copy wakes after this block,
    // so a handle its OnCreate or OnEnable makes to the template (or anything else) stays as made.
    CloneContext ctx;
    // Reserve the copies' ids first, so every handle inside the tree can be remapped while copying.
    std::vector<const Node*> stack{&original};
    std::vector<ObjectId> reserved;
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      ObjectId id = ObjectTable::Reserve();
      ctx.Map(n->id(), id);
      reserved.push_back(id);
      for (const auto& c : n->components_) {
        ObjectId cid = ObjectTable::Reserve();
        ctx.Map(c->id(), cid);
        reserved.push_back(cid);
      }
      for (const auto& ch : n->children_) stack.push_back(ch.get());
    }

    struct Copier {
      CloneContext& ctx;
      Scene& scene;
      Node* made = nullptr;  // the copy's root, which may sit inside the tree being copied
      Node* Copy(const Node& from, Node* into) {
        auto owned = std::unique_ptr<Node>(new Node(from.name, ctx.Remap(from.id())));
        Node* n = owned.get();
        n->tag = from.tag;
        n->layer = from.layer;
        n->activeSelf_ = from.activeSelf_;
        n->transform.SetLocalPosition(from.transform.localPosition());
        n->transform.SetLocalRotation(from.transform.localRotation());
        n->transform.SetLocalScale(from.transform.localScale());
        n->scene_ = &scene;
        n->parent_ = into;
        (into ? into->children_ : scene.roots_).push_back(std::move(owned));
        if (!made) made = n;
        for (const auto& c : from.components_) {
          if (c->destroying_) continue;
          n->Attach(c->Clone());
        }
        // A tree copied under one of its own nodes is copied as it was: not the copy growing inside it.
        for (const auto& ch : from.children_) {
          if (ch.get() != made) Copy(*ch, n);
        }
        return n;
      }
    } copier{ctx, scene};
    try {
      copy = copier.Copy(original, parent);
      copy->name = original.name + " (copy)";
    } catch (...) {
      failure = std::current_exception();
    }
    // Ids reserved for parts that were skipped are given back.
    for (ObjectId id : reserved) {
      if (!ObjectTable::Resolve(id)) ObjectTable::Release(id);
    }
  }
  --deferWake_;
  if (failure) ReportException(failure, Concat("copying ", original.name));
  if (deferWake_ == 0) WakeDeferred(deferred_);
  return copy;
}

Node* Engine::Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  // Place the copy before it wakes, so OnCreate sees its final pose.
  ++deferWake_;
  Node* copy = Instantiate(original, parent);
  if (copy) copy->transform.SetPositionAndRotation(position, rotation);
  --deferWake_;
  if (deferWake_ == 0) WakeDeferred(deferred_);
  return copy;
}

Node* CreateNode(std::string name, Node* parent) { return Engine::Current().CreateNode(std::move(name), parent); }
Node* Instantiate(const Node& original, Node* parent) { return Engine::Current().Instantiate(original, parent); }
Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}

}  // namespace engine

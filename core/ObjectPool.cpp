/*
 * Lends out and takes back node copies through two parallel lists: slot i of `pooledObjects` holds
 * the free copies of template i, and node names tie a copy to its template. The first frame fills
 * the lists by sending new copies through PoolObject, the same way a returned copy comes back. The
 * three getters differ in the mode they pass to Take, which removes from the front while
 * PoolObject appends at the back, so copies rotate.
 */
#include "core/ObjectPool.h"

#include <algorithm>

#include "engine/Engine.h"

using engine::Node;

void ObjectPool::OnCreate() { instance = this; }

void ObjectPool::OnFirstFrame() {
  containerObject = engine::CreateNode("ObjectPool");
  pooledObjects.assign(objectTemplates.size(), {});
  for (size_t i = 0; i < objectTemplates.size(); ++i) {
    Node* tmpl = objectTemplates[i].Get();
    if (!tmpl) continue;
    // With two amounts set, templates 0 and 1 use them and template 2 gets `defaultBufferAmount`;
    // an amount of 0 prepares no copies.
    int count = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
    for (int k = 0; k < count; ++k) {
      Node* copy = engine::Instantiate(*tmpl);
      if (!copy) continue;
      // PoolObject finds the list by name, so the copy needs its template's name before it goes
      // in.
      copy->name = tmpl->name;
      PoolObject(copy);
    }
  }
}

Node* ObjectPool::Take(std::string_view objectType, bool onlyPooled, TakeOut how, Node* place) {
  for (size_t i = 0; i < objectTemplates.size(); ++i) {
    Node* tmpl = objectTemplates[i].Get();
    if (!tmpl || tmpl->name != objectType) continue;
    if (i < pooledObjects.size()) {
      auto& list = pooledObjects[i];
      // Skip copies that their users destroyed instead of giving them back.
      while (!list.empty() && !list.front()) list.erase(list.begin());
      if (!list.empty()) {
        Node* obj = list.front().Get();
        list.erase(list.begin());
        obj->SetParent(nullptr);
        if (how == TakeOut::AtPlace && place) {
          obj->transform.SetPositionAndRotation(place->transform.position(), place->transform.rotation());
        }
        if (how != TakeOut::Inactive) obj->SetActive(true);
        return obj;
      }
    }
    // The first template with the requested name settles the call; a later one of the same name is
    // not tried.
    if (onlyPooled) return nullptr;
    return engine::Instantiate(*tmpl);
  }
  return nullptr;
}

Node* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled) {
  return Take(objectType, onlyPooled, TakeOut::Activate, nullptr);
}

Node* ObjectPool::GetObjectForTypeAt(std::string_view objectType, bool onlyPooled, Node* place) {
  return Take(objectType, onlyPooled, TakeOut::AtPlace, place);
}

Node* ObjectPool::GetObjectForType2(std::string_view objectType, bool onlyPooled) {
  return Take(objectType, onlyPooled, TakeOut::Inactive, nullptr);
}

bool ObjectPool::IsPooled(const Node* obj) const {
  for (const auto& list : pooledObjects) {
    if (std::any_of(list.begin(), list.end(), [obj](const auto& free) { return free.Get() == obj; })) return true;
  }
  return false;
}

void ObjectPool::PoolObject(Node* obj) {
  if (!obj) return;
  for (size_t i = 0; i < objectTemplates.size(); ++i) {
    Node* tmpl = objectTemplates[i].Get();
    // Comes before the name test, so an object that matches no template is switched off too,
    // though not listed.
    obj->SetActive(false);
    if (!tmpl || tmpl->name != obj->name) continue;
    // A copy given back twice (its own timer after its user already returned it) is listed once, or
    // two users would later be handed the same object.
    if (IsPooled(obj)) return;
    if (Node* container = containerObject.Get()) obj->SetParent(container);
    // A copy may come back before the first frame has sized the outer list; growing it here makes
    // index i valid.
    if (pooledObjects.size() < objectTemplates.size()) pooledObjects.resize(objectTemplates.size());
    pooledObjects[i].emplace_back(obj);
    return;
  }
}

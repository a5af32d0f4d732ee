#pragma once
// The scene's pool of prepared copies of effect and projectile templates, keyed by template name:
// copies are made once on the pool's first frame and handed out and taken back instead of being
// created and destroyed during play.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

class ObjectPool : public engine::Component {
  ENGINE_COMPONENT(ObjectPool)
 public:
  /// The pool of the current scene (the last one created); absent once its scene is gone.
  static inline engine::Ref<ObjectPool> instance;

  std::vector<engine::Ref<engine::Node>> objectTemplates;  ///< the pooled kinds; key = template name
  std::vector<int> amountToBuffer;                         ///< copies made at start, by template index
  int defaultBufferAmount = 3;                             ///< copies for an index past amountToBuffer
  std::vector<std::vector<engine::Ref<engine::Node>>> pooledObjects;  ///< free copies, oldest first
  engine::Ref<engine::Node> containerObject;                          ///< parent of the free copies

  void OnCreate() override;
  void OnFirstFrame() override;

  /// The oldest free copy of the named template, switched on and at the scene root; with an empty list
  /// a fresh copy (default copy name, unplaced), or nothing when `onlyPooled`. Nothing for an unknown name.
  engine::Node* GetObjectForType(std::string_view objectType, bool onlyPooled);
  /// As GetObjectForType, and a pooled copy is moved to `place`'s position and rotation before it is
  /// switched on (a fresh copy is not placed).
  engine::Node* GetObjectForTypeAt(std::string_view objectType, bool onlyPooled, engine::Node* place);
  /// As GetObjectForType, but a pooled copy is left switched off.
  engine::Node* GetObjectForType2(std::string_view objectType, bool onlyPooled);
  /// Takes a copy back: switched off, and kept (once, however often it is given back) when its name
  /// is a template's name.
  void PoolObject(engine::Node* obj);
  /// True while `obj` is one of the free copies.
  bool IsPooled(const engine::Node* obj) const;

 private:
  enum class TakeOut { Activate, AtPlace, Inactive };
  engine::Node* Take(std::string_view objectType, bool onlyPooled, TakeOut how, engine::Node* place);
};

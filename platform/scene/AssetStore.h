/*
 * Keeps one shared object per pair of type and name, so two types can use the same name. Get makes
 * a missing asset, Find only looks, and Put replaces what is there. Holders of a replaced asset
 * keep the old object.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/System.h"
#include "platform/scene/DataAsset.h"

namespace engine {

// Data assets by type and name, shared by every scene of a World.
class AssetStore : public System {
 public:
  using System::System;

  template <class T>
  std::shared_ptr<T> Get(const std::string& name) {
    // A new key gets an empty slot here, filled below through the reference.
    auto& slot = assets_[{std::type_index(typeid(T)), name}];
    if (!slot) {
      auto made = std::make_shared<T>();
      made->name = name;
      slot = made;
    }
    return std::static_pointer_cast<T>(slot);
  }
  template <class T>
  std::shared_ptr<T> Find(const std::string& name) const {
    auto it = assets_.find({std::type_index(typeid(T)), name});
    // The unchecked cast holds because T is part of the key.
    return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  void Put(const std::string& name, std::shared_ptr<T> asset) {
    assets_[{std::type_index(typeid(T)), name}] = std::move(asset);
  }

 private:
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<DataAsset>> assets_;
};

}  // namespace engine

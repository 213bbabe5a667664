#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace engine {

class DataFolder;
class FileSystem;
class PreferenceStore;

struct WorldSettings {
  std::filesystem::path dataPath;     // empty: Application::DefaultDataPath()
  std::filesystem::path contentPath;  // empty: Application::DefaultContentPath()
  std::uint32_t seed = 1;
  FileSystem* files = nullptr;        // saved data's system calls; null: the machine's own
};

// Owns every scene object, the engine's services and the hook lists the
// frame loop walks. One main thread; nothing here locks.
class World {
 public:
  explicit World(WorldSettings settings = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // Scene objects. A parent makes the new object its child (local placement zero).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; weak references read empty from then on.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  Object* Lookup(ObjectId id) const { return registry_.Lookup(id); }
  std::size_t objectCount() const { return objects_.size(); }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (object->destroying() || (!includeInactive && !object->activeInHierarchy())) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    return found;
  }
  // Into a list the caller keeps, so a look every frame reuses its storage.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (const auto& object : objects_) {
      if (object->destroying() || (!includeInactive && !object->activeInHierarchy())) continue;
      object->AppendComponents(out);
    }
  }
  // The first object so named, in creation order, that is active and not being destroyed.
  GameObject* Find(std::string_view name) const;

  // Objects and components made inside a construction scope (a template's
  // recipe, a scene recipe) get their creation hooks when the outermost scope
  // ends, so a component's Awake sees its whole tree.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world) : world_(world) { ++world_.constructionDepth_; }
    ~ConstructionScope() { world_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& world_;
  };
  bool constructing() const { return constructionDepth_ > 0; }

  // Services: one per type, made on first use with a World& argument.
  template <class T>
  T& service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& made = *owned;
    AddService(typeid(T), std::move(owned));
    return made;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Application& app() { return app_; }
  Random& random() { return random_; }
  PreferenceStore& prefs();
  // The saved-data folder: its lock, its writer, the player's notices about saving.
  DataFolder& dataFolder();
  // Hands changed preferences to the writer and waits until everything is
  // on disk: at exit, at a scene change, when the app is paused or hidden.
  void FlushSavedData();

  // Scene membership for objects created from now on (the scene manager sets it).
  int activeScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  // Destroys at once every root of the scene that does not survive scene loads.
  void UnloadSceneObjects(int scene);

  // The frame's steps, in the order platform/loop/Loop runs them.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunSystems(void (System::*phase)());
  void FlushDestroyed();
  // Hands changed preferences to the writer, without waiting for the disk.
  void SavePreferencesIfChanged();
  // Tears every object down (disable and destroy hooks) and saves preferences.
  void Shutdown();

 private:
  friend class GameObject;
  friend class Component;
  friend ObjectRegistry& RegistryOf(const World& world);

  void EndConstruction();
  void Register(Component& component, unsigned hooks);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void CallHook(Component& component, const char* hook, void (Component::*fn)());
  void MarkDestroying(GameObject& object);
  void TearDown(GameObject& object);
  void AddService(std::type_index type, std::unique_ptr<System> service);
  // Keeps the objects of each name listed, so that a lookup by name reads
  // that name's objects rather than the whole scene.
  void Name(GameObject& object);
  void Unname(GameObject& object);

  ObjectRegistry registry_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  struct Named {
    GameObject* first = nullptr;
    GameObject* last = nullptr;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Named, NameHash, std::equal_to<>> names_;
  std::uint64_t created_ = 0;
  std::vector<Component*> updateList_, fixedList_, lateList_;
  std::vector<Component*> startPending_;
  std::vector<Component*> startRunning_;
  std::vector<Component*> awakePending_;
  std::vector<Object*> destroyQueue_;
  bool anyDestroyed_ = false;
  int constructionDepth_ = 0;
  int activeScene_ = 0;
  bool shutDown_ = false;

  std::unordered_map<std::type_index, System*> services_;
  std::vector<std::unique_ptr<System>> serviceOrder_;

  // Snapshots for GameObject::RefreshActiveInHierarchy, used as stacks so that
  // switching objects on and off (a pool's spawn and despawn) allocates nothing once warm.
  std::vector<Component*> activationScratch_;
  std::vector<Transform*> childScratch_;
  std::vector<System*> systemScratch_;  // RunSystems' snapshots, the same way

  Time time_;
  Input input_;
  Screen screen_;
  Application app_;
  Random random_;
  FileSystem* files_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<PreferenceStore> prefs_;
};

}  // namespace engine

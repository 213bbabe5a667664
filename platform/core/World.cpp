#include "platform/core/World.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
#include "platform/file/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {

ObjectRegistry& RegistryOf(const World& world) { return const_cast<World&>(world).registry_; }

World::World(WorldSettings settings)
    : random_(settings.seed), files_(settings.files ? settings.files : &FileSystem::Real()) {
  app_.SetPersistentDataPath(settings.dataPath.empty() ? Application::DefaultDataPath() : settings.dataPath);
  app_.SetContentPath(settings.contentPath.empty() ? Application::DefaultContentPath() : settings.contentPath);
}

World::~World() {
  Shutdown();
  // Services go in reverse order of creation: later ones may use earlier ones.
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  // Whatever the services handed over on their way out is written before the writer goes.
  prefs_.reset();
  dataFolder_.reset();
}

DataFolder& World::dataFolder() {
  if (!dataFolder_) dataFolder_ = std::make_unique<DataFolder>(app_.persistentDataPath(), *files_);
  return *dataFolder_;
}

PreferenceStore& World::prefs() {
  if (!prefs_) prefs_ = std::make_unique<PreferenceStore>(app_.persistentDataPath() / "prefs.json", dataFolder());
  return *prefs_;
}

void World::FlushSavedData() {
  if (prefs_) prefs_->SaveLater();
  if (dataFolder_) dataFolder_->Flush();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* object = owned.get();
  registry_.Add(*object);
  object->world_ = this;
  object->scene_ = activeScene_;
  object->serial_ = ++created_;
  Name(*object);
  objects_.push_back(std::move(owned));
  if (parent) {
    object->transform().SetParent(parent, false);
  }
  return object;
}

GameObject* World::Find(std::string_view name) const {
  const auto named = names_.find(name);
  if (named == names_.end()) return nullptr;
  for (GameObject* object = named->second.first; object; object = object->nameNext_)
    if (!object->destroying() && object->activeInHierarchy()) return object;
  return nullptr;
}

void World::Name(GameObject& object) {
  auto named = names_.find(std::string_view(object.name_));
  if (named == names_.end()) named = names_.emplace(object.name_, Named{}).first;
  Named& list = named->second;
  // After the last one made before it: a new object goes last, a renamed one takes its place by age.
  GameObject* before = list.last;
  while (before && before->serial_ > object.serial_) before = before->namePrev_;
  GameObject* after = before ? before->nameNext_ : list.first;
  object.namePrev_ = before;
  object.nameNext_ = after;
  (before ? before->nameNext_ : list.first) = &object;
  (after ? after->namePrev_ : list.last) = &object;
}

void World::Unname(GameObject& object) {
  const auto named = names_.find(std::string_view(object.name_));
  if (named == names_.end()) return;
  Named& list = named->second;
  (object.namePrev_ ? object.namePrev_->nameNext_ : list.first) = object.nameNext_;
  (object.nameNext_ ? object.nameNext_->namePrev_ : list.last) = object.namePrev_;
  object.namePrev_ = object.nameNext_ = nullptr;
  if (!list.first) names_.erase(named);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root().gameObject().survivesSceneLoads_ = true;
}

void World::Register(Component& component, unsigned hooks) {
  registry_.Add(component);
  component.hooks_ = hooks;
  if (hooks & kHookUpdate) updateList_.push_back(&component);
  if (hooks & kHookFixedUpdate) fixedList_.push_back(&component);
  if (hooks & kHookLateUpdate) lateList_.push_back(&component);
  if (constructing()) {
    awakePending_.push_back(&component);
  } else if (component.gameObject().activeInHierarchy()) {
    Activate(component);
  }
}

namespace {

// A throwing hook is logged with its object and component; the frame goes on.
void LogHookFailure(const Component& component, const char* hook) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error(component.name() + " (" + DemangledTypeName(typeid(component)) + ")." + hook + " threw: " + what);
}

}  // namespace

void World::CallHook(Component& component, const char* hook, void (Component::*fn)()) {
  try {
    (component.*fn)();
  } catch (...) {
    LogHookFailure(component, hook);
  }
}

void World::Activate(Component& component) {
  if (constructing()) {
    awakePending_.push_back(&component);
    return;
  }
  if (!component.awoken_) {
    component.awoken_ = true;
    CallHook(component, "Awake", &Component::Awake);
    // Awake may have switched the object off or destroyed it.
    if (component.destroying() || !component.gameObject().activeInHierarchy()) return;
  }
  if (component.enabled_ && !component.enableHookRan_) {
    component.enableHookRan_ = true;
    CallHook(component, "OnEnable", &Component::OnEnable);
    if (!component.started_) startPending_.push_back(&component);
  }
}

void World::Deactivate(Component& component) {
  if (!component.enableHookRan_) return;
  component.enableHookRan_ = false;
  for (const auto& service : serviceOrder_) service->BehaviourStopped(component);
  CallHook(component, "OnDisable", &Component::OnDisable);
}

void World::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  // Hooks may build more objects; those queue behind and run in this loop.
  for (std::size_t i = 0; i < awakePending_.size(); ++i) {
    Component* c = awakePending_[i];
    if (c->destroying() || !c->gameObject().activeInHierarchy()) continue;
    if (c->awoken_ && (c->enableHookRan_ || !c->enabled_)) continue;
    Activate(*c);
  }
  awakePending_.clear();
}

void World::RunStarts() {
  if (startPending_.empty()) return;
  // Two lists traded back and forth keep their storage: a Start may queue more.
  startRunning_.swap(startPending_);
  for (Component* c : startRunning_) {
    if (c->destroying() || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // re-queued by its next OnEnable
    c->started_ = true;
    CallHook(*c, "Start", &Component::Start);
  }
  startRunning_.clear();
}

namespace {

// Components added by a hook join next frame: they have not started yet.
// A template, not a member pointer, so each hook is one plain virtual call.
template <class Call>
void RunHooks(std::vector<Component*>& list, const char* hook, Call call) {
  // A crowd's components and places lie all over the heap: each is asked for
  // a few entries ahead, a component before the place it points to.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    if (i + 2 * kAhead < n) PrefetchLines(list[i + 2 * kAhead], 64);  // its flags, and a type's first fields
    if (i + kAhead < n) {
      const Component& ahead = *list[i + kAhead];
      if (ahead.hooks() & kHookReadsPlace) PrefetchLines(&ahead.gameObject().transform(), 128);  // its placements and kept pose
    }
    Component* c = list[i];
    if (!c->runnable()) continue;
    try {
      call(*c);
    } catch (...) {
      LogHookFailure(*c, hook);
    }
  }
}

}  // namespace

void World::RunFixedUpdates() { RunHooks(fixedList_, "FixedUpdate", [](Component& c) { c.FixedUpdate(); }); }
void World::RunUpdates() { RunHooks(updateList_, "Update", [](Component& c) { c.Update(); }); }
void World::RunLateUpdates() { RunHooks(lateList_, "LateUpdate", [](Component& c) { c.LateUpdate(); }); }

void World::RunSystems(void (System::*phase)()) {
  // A phase may create a service; walk a snapshot, kept on a scratch stack
  // (a phase may run another) so that a warm frame allocates nothing.
  const std::size_t base = systemScratch_.size();
  for (const auto& s : serviceOrder_) systemScratch_.push_back(s.get());
  for (std::size_t i = base, end = systemScratch_.size(); i < end; ++i) {
    System* s = systemScratch_[i];
    try {
      (s->*phase)();
    } catch (const std::exception& e) {
      Log::Error(DemangledTypeName(typeid(*s)) + " threw: " + e.what());
    }
  }
  systemScratch_.resize(base);
}

void World::AddService(std::type_index type, std::unique_ptr<System> service) {
  System* raw = service.get();
  services_[type] = raw;
  auto at = std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), raw->order(),
                             [](int order, const std::unique_ptr<System>& s) { return order < s->order(); });
  serviceOrder_.insert(at, std::move(service));
}

void World::MarkDestroying(GameObject& object) {
  if (!object.destroying_) object.transform().SubtreeLost();
  object.destroying_ = true;
  for (const auto& c : object.components_) c->destroying_ = true;
  for (Transform* child : object.transform().children()) MarkDestroying(child->gameObject());
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroying()) return;
  MarkDestroying(*object);
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroying()) return;
  component->destroying_ = true;
  destroyQueue_.push_back(component);
}

void World::TearDown(GameObject& object) {
  MarkDestroying(object);  // children parented since Destroy() go too
  for (const auto& c : object.components_) {
    if (c->enableHookRan_) {
      c->enableHookRan_ = false;
      for (const auto& service : serviceOrder_) service->BehaviourStopped(*c);
      CallHook(*c, "OnDisable", &Component::OnDisable);
    }
    if (c->awoken_) CallHook(*c, "OnDestroy", &Component::OnDestroy);
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children())) TearDown(child->gameObject());
}

void World::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  std::vector<Component*> deadComponents;
  // Destroy hooks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    for (Object* o : queue) {
      if (auto* object = dynamic_cast<GameObject*>(o)) {
        TearDown(*object);
      } else if (auto* component = static_cast<Component*>(o)) {
        if (component->gameObject().destroying()) continue;  // goes with its object
        if (component->enableHookRan_) {
          component->enableHookRan_ = false;
          for (const auto& service : serviceOrder_) service->BehaviourStopped(*component);
          CallHook(*component, "OnDisable", &Component::OnDisable);
        }
        if (component->awoken_) CallHook(*component, "OnDestroy", &Component::OnDestroy);
        deadComponents.push_back(component);
      }
    }
  }
  auto dead = [](const Component* c) { return c->destroying(); };
  std::erase_if(updateList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(startPending_, dead);
  std::erase_if(awakePending_, dead);

  for (Component* c : deadComponents) {
    registry_.Remove(*c);
    auto& list = c->gameObject().components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
  }
  for (const auto& object : objects_) {
    Transform* parent = object->transform().parent();
    if (object->destroying() && parent && !parent->gameObject().destroying()) object->transform().DetachFromParent();
  }
  for (const auto& object : objects_) {
    if (!object->destroying()) continue;
    Unname(*object);
    registry_.Remove(*object);
    for (const auto& c : object->components_) registry_.Remove(*c);
  }
  // Children went with their roots above; their Transforms point only inside the dead set.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying(); });
}

void World::UnloadSceneObjects(int scene) {
  for (const auto& object : objects_) {
    if (object->transform().parent() || object->survivesSceneLoads_ || object->scene_ != scene) continue;
    Destroy(object.get());
  }
  FlushDestroyed();
}

void World::SavePreferencesIfChanged() {
  if (prefs_) prefs_->SaveLater();
  if (dataFolder_) dataFolder_->ReportWriterNews();
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  RunSystems(&System::Shutdown);
  for (const auto& object : objects_)
    if (!object->transform().parent()) Destroy(object.get());
  FlushDestroyed();
  FlushSavedData();
}

}  // namespace engine

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/settings/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Color.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// Dresses the game as a live stream: a like counter with a heart, hearts and
/// laughter bursts, and a column of viewer comments. Neutral chatter comes in
/// while a kit game runs, and a won game may bring a burst of good comments
/// with a like rush. Shown only when the game settings ask for it.
class TikTokUIGestion : public engine::Behaviour {
 public:
  enum class CommentType { Bad = 0, Neutral = 1, Good = 2 };

  static inline TikTokUIGestion* Instance = nullptr;  ///< null once that overlay is destroyed

  std::shared_ptr<const GameSettings> gameSettings;
  bool playCommentAndLikeOnVictory = false;
  engine::Ref<engine::Image> heart;
  engine::Ref<engine::ParticleSystem> heartStream;
  engine::Color setHeartColor{1, 0, 0, 1};
  engine::Ref<engine::ParticleSystem> bigHeart;  ///< optional
  engine::Ref<engine::ParticleSystem> laughParticles;
  engine::Ref<engine::Text> likeText;
  int nbLikes = 30;
  int addLike = 10000;  ///< likes a second during a like effect
  float timeToAddLike = 1;
  engine::WeakTransform spawnPlace;  ///< parent of every comment
  engine::PrefabRef prefabComment;   ///< carries a Comment
  std::vector<std::string> profilNames;
  std::vector<std::string> profilPics;  ///< sprite names; entry i belongs to name i
  std::vector<std::string> messageContentTalk;
  std::vector<std::string> messageContentPerfect;
  std::vector<std::string> messageContentBad;
  int timesPerfectComment = 6;
  int timesBadComment = 3;
  float minTimeBetweenComment = 0.5f;
  float maxTimeBetweenComment = 1.5f;
  float spaceBetweenComment = -140;

 private:
  std::vector<engine::WeakTransform> comments;  ///< oldest first
  int indexTalk = 0;
  int indexPerfect = 0;
  int indexBad = 0;
  bool perfectDone = false;
  std::optional<engine::RoutineHandle> infiniteTalk;

 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SpawnComments(CommentType type);
  /// Plays the heart stream and one like effect at the overlay's own rate and
  /// length; the two arguments do not shape it yet.
  void AddLikes(int number, float duration);
  void SpawnAComment(CommentType type);

  const std::vector<engine::WeakTransform>& spawnedComments() const { return comments; }
  bool talking() const;

 private:
  void OnGameStart();
  void OnGameEnd(bool victory);
  engine::Routine ISpawnComments(CommentType type);
  engine::Routine ITalk();
  engine::Routine IAddLikeEffect();
  bool shown() const { return gameSettings && gameSettings->showTikTokUI; }
  bool chatter() const { return gameSettings && gameSettings->neutralCommentInContinue; }
  void WriteLikes();

  engine::ScopedSubscription onGameStart_;
  engine::ScopedSubscription onGameEnd_;
};

}  // namespace ZIDIV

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
  /// The mood of a comment and of the list its message comes from.
  enum class CommentType { Bad = 0, Neutral = 1, Good = 2 };

  static inline TikTokUIGestion* Instance = nullptr;  ///< null once that overlay is destroyed

  std::shared_ptr<const GameSettings> gameSettings;  ///<  shows the overlay (showTikTokUI) and lets viewers chat during play (neutralCommentInContinue)
  bool playCommentAndLikeOnVictory = false;  ///<  a won game brings a burst of good comments
  engine::Ref<engine::Image> heart;  ///<  the heart beside the like counter
  engine::Ref<engine::ParticleSystem> heartStream;  ///<  hearts, played with each like effect
  engine::Color setHeartColor{1, 0, 0, 1};  ///<  given to the heart by the first good burst
  engine::Ref<engine::ParticleSystem> bigHeart;  ///< optional
  engine::Ref<engine::ParticleSystem> laughParticles;  ///<  played with each bad burst
  engine::Ref<engine::Text> likeText;  ///<  the like counter
  int nbLikes = 30;  ///<  the like count, shown from the start
  int addLike = 10000;  ///< likes a second during a like effect
  float timeToAddLike = 1;  ///<  seconds of one like effect
  engine::WeakTransform spawnPlace;  ///< parent of every comment
  engine::PrefabRef prefabComment;   ///< carries a Comment
  std::vector<std::string> profilNames;  ///<  names drawn for each comment
  std::vector<std::string> profilPics;  ///< sprite names; entry i belongs to name i
  std::vector<std::string> messageContentTalk;  ///<  neutral messages, used in order and again
  std::vector<std::string> messageContentPerfect;  ///<  good messages, used in order and again
  std::vector<std::string> messageContentBad;  ///<  bad messages, used in order and again
  int timesPerfectComment = 6;  ///<  comments in a good burst
  int timesBadComment = 3;  ///<  comments in a bad or neutral burst
  float minTimeBetweenComment = 0.5f;  ///<  a burst waits between 2 x this and maxTimeBetweenComment seconds between comments
  float maxTimeBetweenComment = 1.5f;  ///<  upper end of a burst's pause, seconds
  float spaceBetweenComment = -140;  ///<  moved onto every shown comment when a new one comes, UI units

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

  /// Starts a burst of comments of this mood (timesPerfectComment good ones, else timesBadComment); the first
  /// good burst also colours the heart, plays the big heart and a like effect; a bad one plays the laughter.
  /// The comments come over the following seconds, on the overlay's routines.
  void SpawnComments(CommentType type);
  /// Plays the heart stream and one like effect at the overlay's own rate and
  /// length; the two arguments do not shape it yet.
  void AddLikes(int number, float duration);
  /// One comment at once: the next message of the mood's list under a random viewer's name and picture,
  /// placed at spawnPlace while the earlier ones move by spaceBetweenComment.
  void SpawnAComment(CommentType type);

  /// Every comment spawned so far, oldest first; destroyed ones read empty.
  const std::vector<engine::WeakTransform>& spawnedComments() const { return comments; }
  /// Whether the neutral chatter of a running game is on.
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

/*
 * Runs a mock live-stream overlay driven by two game events. A game start launches an endless
 * chatter routine. A won game may launch a burst of comments and a like effect, and the end of a
 * game stops the chatter. Bursts and chatter both end in SpawnAComment, which moves the older
 * comments along and adds a new one. Routines are started only while the overlay is active, since
 * the events still reach a hidden one.
 */
#include "kit/presentation/TikTokUIGestion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kit/game/GameManager.h"
#include "kit/presentation/Comment.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/RectTransform.h"

namespace ZIDIV {

void TikTokUIGestion::Awake() { Instance = this; }

void TikTokUIGestion::OnDestroy() {
  // Another overlay may have taken Instance in its own Awake, so it is cleared only while it still
  // points here.
  if (Instance == this) Instance = nullptr;
  onGameStart_.Reset();
  onGameEnd_.Reset();
}

void TikTokUIGestion::Start() {
  // Visibility is decided once, here. Both subscriptions follow even when the overlay is hidden,
  // so the handlers check again before they start a routine.
  gameObject().SetActive(shown());
  onGameStart_ = GameManager::OnGameStart.SubscribeScoped([this] { OnGameStart(); }, this);
  onGameEnd_ = GameManager::OnGameEnd.SubscribeScoped([this](bool victory) { OnGameEnd(victory); }, this);
  if (engine::Text* text = likeText.get()) text->SetText(std::to_string(nbLikes));
}

bool TikTokUIGestion::talking() const {
  // Stopping the chatter leaves its handle in infiniteTalk, so a set handle alone does not mean it
  // runs; the scheduler has to be asked.
  return infiniteTalk && world().service<engine::RoutineScheduler>().IsRunning(*infiniteTalk);
}

void TikTokUIGestion::OnGameStart() {
  // A hidden overlay has no routines to run.
  if (!chatter() || !isActiveAndEnabled()) return;
  // A start without an end in between would leave the older chatter running unstoppably.
  if (infiniteTalk) StopRoutine(*infiniteTalk);
  infiniteTalk = StartRoutine(ITalk());
}

void TikTokUIGestion::OnGameEnd(bool victory) {
  // The burst is a routine of its own, so stopping the chatter on the next line does not cut it
  // short.
  if (victory && playCommentAndLikeOnVictory) SpawnComments(CommentType::Good);
  if (chatter() && infiniteTalk) StopRoutine(*infiniteTalk);
}

void TikTokUIGestion::SpawnComments(CommentType type) {
  if (!shown() || !isActiveAndEnabled()) return;
  switch (type) {
    case CommentType::Bad:
      if (engine::ParticleSystem* laugh = laughParticles.get()) laugh->Play();
      break;
    case CommentType::Good:
      if (engine::ParticleSystem* stream = heartStream.get()) stream->Play();
      // perfectDone is never set back, so the heart is recoloured and the big heart played only
      // once in the overlay's life. The stream and the like effect repeat with each good burst.
      if (!perfectDone) {
        if (engine::Image* image = heart.get()) image->SetColor(setHeartColor);
        if (engine::ParticleSystem* big = bigHeart.get()) big->Play();
      }
      perfectDone = true;
      StartRoutine(IAddLikeEffect());
      break;
    // Neutral has no particles, but it still gets a burst below, with timesBadComment as its
    // length.
    case CommentType::Neutral: break;
  }
  StartRoutine(ISpawnComments(type));
}

void TikTokUIGestion::AddLikes(int, float) {
  if (!isActiveAndEnabled()) return;
  if (engine::ParticleSystem* stream = heartStream.get()) stream->Play();
  StartRoutine(IAddLikeEffect());
}

engine::Routine TikTokUIGestion::ISpawnComments(CommentType type) {
  // A negative count would never reach zero: it spawns nothing, as 0 does.
  int count = type == CommentType::Good ? timesPerfectComment : timesBadComment;
  while (count > 0) {
    SpawnAComment(type);
    // With the default values this waits between 1 and 1.5 seconds. The lower end is twice
    // minTimeBetweenComment, so raising that field moves it two for one.
    co_await engine::WaitForSeconds{world().random().Range(2 * minTimeBetweenComment, maxTimeBetweenComment)};
    --count;
  }
}

engine::Routine TikTokUIGestion::ITalk() {
  for (;;) {
    // The wait comes before the comment, so a new game starts quiet. The default values give
    // pauses between 1 and 6 seconds.
    co_await engine::WaitForSeconds{world().random().Range(2 * minTimeBetweenComment, 4 * maxTimeBetweenComment)};
    SpawnAComment(CommentType::Neutral);
  }
}

void TikTokUIGestion::SpawnAComment(CommentType type) {
  // Picks the mood's list together with its own cursor, so each mood carries on where its last
  // comment left off, across bursts and games. Neutral is the starting choice.
  std::vector<std::string>* messages = &messageContentTalk;
  int* index = &indexTalk;
  const char* listName = "messageContentTalk";
  if (type == CommentType::Bad) {
    messages = &messageContentBad;
    index = &indexBad;
    listName = "messageContentBad";
  } else if (type == CommentType::Good) {
    messages = &messageContentPerfect;
    index = &indexPerfect;
    listName = "messageContentPerfect";
  }
  // The designer's lists must fit what is drawn from them; a comment that
  // cannot be filled is not shown.
  engine::Transform* place = spawnPlace.get();
  // One index i is used for both names and pictures below, so there must be at least as many
  // pictures as names. Extra pictures are never drawn.
  if (!place || !prefabComment || profilNames.empty() || profilPics.size() < profilNames.size() ||
      messages->empty()) {
    engine::Log::Error("TikTokUIGestion on '" + name() + "': cannot show a comment: needs spawnPlace, prefabComment, " +
                       "profile names with a picture each and at least one message in " + listName);
    return;
  }

  // The older comments move before the new one is made, so the new one stays at spawnPlace. At the
  // default of -140, the first of three comments ends at -280 from where it began. Destroyed
  // comments stay in the list and are skipped.
  for (const engine::WeakTransform& shownComment : comments) {
    engine::Transform* t = shownComment.get();
    if (!t) continue;
    engine::RectTransform& rect = engine::RectTransform::Of(t->gameObject());
    rect.SetAnchoredPosition(rect.anchoredPosition() + engine::Vector2{0, spaceBetweenComment});
  }
  engine::GameObject* made =
      engine::Instantiate(world(), *prefabComment, place->position(), engine::Quaternion::identity(), place);
  comments.emplace_back(made->transform());

  const auto i = static_cast<std::size_t>(world().random().Range(0, static_cast<int>(profilNames.size())));
  // The cursor wraps before it is used: with three messages, 3 becomes 0. This also covers a list
  // that was shortened since the last comment.
  if (*index >= static_cast<int>(messages->size())) *index = 0;
  if (Comment* comment = made->GetComponent<Comment>()) {
    comment->SetComment(profilNames[i], profilPics[i], (*messages)[static_cast<std::size_t>(*index)]);
  } else {
    engine::Log::Error("TikTokUIGestion on '" + name() + "': prefabComment carries no Comment");
  }
  *index += 1;
}

engine::Routine TikTokUIGestion::IAddLikeEffect() {
  float counter = 0;
  // Adds likes in proportion to frame time: a frame of 0.016 s at addLike 10000 adds 160, and
  // fractions are dropped. Effects that overlap each add their own share to nbLikes.
  while (counter < timeToAddLike) {
    const float dt = world().time().deltaTime();
    // Held at the largest count rather than wrapping round to negative likes.
    const std::int64_t sum = std::int64_t{nbLikes} + static_cast<std::int64_t>(dt * static_cast<float>(addLike));
    nbLikes = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
    WriteLikes();
    counter += dt;
    // Without this wait the whole effect would run within one frame, adding the same deltaTime
    // again and again.
    co_await engine::NextFrame{};
  }
}

void TikTokUIGestion::WriteLikes() {
  engine::Text* text = likeText.get();
  if (!text) return;
  // The short form starts above 10000 and cuts rather than rounds: 10000 stays "10000", 10001
  // reads "10K" and 12999 reads "12K".
  text->SetText(nbLikes > 10000 ? std::to_string(nbLikes / 1000) + "K" : std::to_string(nbLikes));
}

}  // namespace ZIDIV

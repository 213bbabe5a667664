/*
 * Checks an overlay that imitates a live stream: comments that pile up, a like counter and heart
 * and laugh particles. Build creates an overlay with known names, pictures and messages, lets a
 * test adjust it, and steps one frame. Tests then either call the spawning and like methods
 * directly or invoke the static GameManager events, and read the outcome from the spawned
 * comments, the counter text and the particle systems. Time matters throughout, since bursts,
 * chatter and like effects go on over later frames.
 */
#include "kit/presentation/TikTokUIGestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/game/GameManager.h"
#include "kit/presentation/Comment.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using Type = TikTokUIGestion::CommentType;

// Each comment made from this prefab carries its own text, name and picture children. The tests
// read those three fields back, so they have to be assigned here.
engine::PrefabRef CommentPrefab() {
  return engine::MakePrefab("Comment", [](engine::GameObject& root) {
    engine::RectTransform::Of(root);
    auto* comment = root.AddComponent<Comment>();
    engine::World& world = root.world();
    comment->contentText = world.CreateGameObject("Content", &root.transform())->AddComponent<engine::Text>();
    comment->nameText = world.CreateGameObject("Name", &root.transform())->AddComponent<engine::Text>();
    comment->profilPic = world.CreateGameObject("Picture", &root.transform())->AddComponent<engine::Image>();
  });
}

// An overlay shown with chatter on, three names with their pictures and
// three messages of each kind.
class TikTokUIGestionTest : public testing_support::SceneFixture {
 protected:
  TikTokUIGestionTest() : settings_(std::make_shared<GameSettings>()) {
    settings_->showTikTokUI = true;
    settings_->neutralCommentInContinue = true;
  }

  // The designer callback runs after the defaults, so it can override them, and before the scope
  // closes, so its values are there when the first frame runs. The inner block exists to end the
  // scope before Step. A second call makes another overlay and points overlay_ at that one.
  void Build(std::function<void(TikTokUIGestion&)> designer = {}) {
    {
      engine::World::ConstructionScope scope(world());
      engine::GameObject* root = Make("TikTokUI");
      overlay_ = root->AddComponent<TikTokUIGestion>();
      overlay_->gameSettings = settings_;
      overlay_->heart = Make("Heart", &root->transform())->AddComponent<engine::Image>();
      overlay_->heartStream = Particles("HeartStream");
      overlay_->bigHeart = Particles("BigHeart");
      overlay_->laughParticles = Particles("Laugh");
      overlay_->likeText = Make("Likes", &root->transform())->AddComponent<engine::Text>();
      engine::GameObject* place = Make("SpawnPlace", &root->transform());
      engine::RectTransform::Of(*place);
      overlay_->spawnPlace = &place->transform();
      overlay_->prefabComment = CommentPrefab();
      overlay_->profilNames = {"ana", "bo", "cy"};
      overlay_->profilPics = {"pic-ana", "pic-bo", "pic-cy"};
      overlay_->messageContentTalk = {"t1", "t2", "t3"};
      overlay_->messageContentPerfect = {"p1", "p2", "p3"};
      overlay_->messageContentBad = {"b1", "b2", "b3"};
      if (designer) designer(*overlay_);
    }
    Step();
  }
  // Needs overlay_ to be set already, because the system becomes its child. Play on awake is off,
  // so a system found playing must have been started by the overlay.
  engine::ParticleSystem* Particles(const std::string& name) {
    auto* system = Make(name, &overlay_->transform())->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    return system;
  }

  // Texts come in the order of spawnedComments(), with the newest last.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& t : overlay_->spawnedComments()) out.push_back(t->gameObject().GetComponent<Comment>()->contentText->text());
    return out;
  }
  std::string likes() const { return overlay_->likeText->text(); }

  std::shared_ptr<GameSettings> settings_;
  TikTokUIGestion* overlay_ = nullptr;
};

TEST_F(TikTokUIGestionTest, AGoodBurstShowsSixCommentsInOrderAndWrapsRound) {
  Build();
  overlay_->SpawnComments(Type::Good);
  EXPECT_EQ(messages().size(), 1u);  // the first at once
  // The first comment is there before any frame has run, so its time is noted here and the loop
  // adds those that follow.
  std::vector<double> times{world().time().time()};
  // Six hundred frames are 10 s at 60 a second. The five further comments need at most about 7.5
  // s, which leaves time for an unwanted seventh to appear.
  for (int frame = 0; frame < 600; ++frame) {
    Step();
    if (messages().size() > times.size()) times.push_back(world().time().time());
  }
  EXPECT_EQ(messages(), (std::vector<std::string>{"p1", "p2", "p3", "p1", "p2", "p3"}));
  // A gap may exceed 1.5 s by one frame, since a comment can only appear when a frame runs; the
  // lower bound allows for rounding alone.
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 1.0 - 1e-6);
    EXPECT_LE(times[i] - times[i - 1], 1.5 + 1.0 / 60);
  }
  // Six comments went twice through the three messages, so the next single one starts at p1 again
  // and shows that bursts and single comments share one position.
  overlay_->SpawnAComment(Type::Good);
  EXPECT_EQ(messages().back(), "p1");
}

TEST_F(TikTokUIGestionTest, EachKindKeepsItsOwnPlaceInItsList) {
  Build();
  // The fourth Bad wraps round to b1, while the Neutral and the Good in between each begin at the
  // first entry of their own list.
  for (Type type : {Type::Bad, Type::Neutral, Type::Bad, Type::Good, Type::Bad, Type::Bad})
    overlay_->SpawnAComment(type);
  EXPECT_EQ(messages(), (std::vector<std::string>{"b1", "t1", "b2", "p1", "b3", "b1"}));
}

TEST_F(TikTokUIGestionTest, NewCommentsPushTheOlderOnesAndPairNamesWithPictures) {
  Build();
  for (int i = 0; i < 12; ++i) overlay_->SpawnAComment(Type::Neutral);
  const auto& comments = overlay_->spawnedComments();
  for (std::size_t i = 0; i < comments.size(); ++i) {
    const Comment& comment = *comments[i]->gameObject().GetComponent<Comment>();
    // Fixture names and pictures match by suffix, so this holds for whichever profile was picked:
    // "bo" must come with "pic-bo".
    EXPECT_EQ(comment.profilPic->sprite(), "pic-" + comment.nameText->text());
    // Counts the comments that arrived after this one. With twelve in the list the oldest has been
    // pushed 11 times and sits at -1540, while the newest is at 0.
    const float pushes = static_cast<float>(comments.size() - 1 - i);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(comments[i]->gameObject()).anchoredPosition().y, -140.f * pushes);
    EXPECT_EQ(comments[i]->parent(), overlay_->spawnPlace.get());
  }
}

TEST_F(TikTokUIGestionTest, OnlyTheFirstGoodBurstRecoloursTheHeartAndPlaysTheBigHeart) {
  // A burst of no comments leaves just the heart and particle effects to look at.
  Build([](TikTokUIGestion& o) { o.timesPerfectComment = 0; });
  overlay_->SpawnComments(Type::Good);
  EXPECT_TRUE(messages().empty());  // a count of 0 spawns nothing
  EXPECT_EQ(overlay_->heart->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(overlay_->bigHeart->isPlaying());
  EXPECT_TRUE(overlay_->heartStream->isPlaying());
  // Both systems are stopped and the heart is whitened, so anything seen after the second burst
  // comes from that burst.
  overlay_->bigHeart->Stop();
  overlay_->heartStream->Stop();
  overlay_->heart->SetColor(engine::Color::white());
  overlay_->SpawnComments(Type::Good);
  EXPECT_EQ(overlay_->heart->color(), engine::Color::white());
  EXPECT_FALSE(overlay_->bigHeart->isPlaying());
  EXPECT_TRUE(overlay_->heartStream->isPlaying());
  overlay_->SpawnComments(Type::Bad);
  EXPECT_TRUE(overlay_->laughParticles->isPlaying());
}

// Thousands are cut, not rounded: 15999 gives 15K. Exactly 10000 still shows its digits, and 10001
// is the first value to change form.
TEST_F(TikTokUIGestionTest, TheLikeCounterTurnsToThousandsOnlyAboveTenThousand) {
  const struct {
    int likes;
    const char* shown;
  } cases[] = {{10000, "10000"}, {10001, "10K"}, {15999, "15K"}, {250000, "250K"}};
  for (const auto& c : cases) {
    Build([&](TikTokUIGestion& o) {
      o.nbLikes = c.likes;
      o.addLike = 0;
    });
    EXPECT_EQ(likes(), std::to_string(c.likes));  // the first frame shows plain digits
    // Adding nothing still rewrites the text, which now takes the short form.
    overlay_->AddLikes(0, 0);
    EXPECT_EQ(likes(), c.shown);
  }
}

TEST_F(TikTokUIGestionTest, ALikeEffectAddsItsRateOverItsLength) {
  Build();
  overlay_->AddLikes(0, 0);
  // Two seconds outlast the one-second effect, so the counter has settled when it is read.
  StepSeconds(2.f);
  // 166 a frame at 60 frames a second, for one second of frames.
  const int likes = std::stoi(this->likes());
  // The bounds are 9990 / 1000 = 9 and 10156 / 1000 = 10 in whole numbers, one frame of likes
  // apart. They are in thousands because std::stoi stops at the K.
  EXPECT_GE(likes, (30 + 166 * 60) / 1000);
  EXPECT_LE(likes, (30 + 166 * 61) / 1000);
  EXPECT_EQ(this->likes().back(), 'K');
}

TEST_F(TikTokUIGestionTest, ChatterRunsFromTheGameStartToItsEnd) {
  Build();
  GameManager::OnGameStart.Invoke();
  EXPECT_TRUE(overlay_->talking());
  // Twenty seconds hold three whole pauses of 6 s or twenty of 1 s, which gives the two bounds
  // below.
  StepSeconds(20.f);
  const std::size_t chatted = messages().size();
  EXPECT_GE(chatted, 3u);   // a pause is 6 s at most
  EXPECT_LE(chatted, 20u);  // and 1 s at least
  GameManager::OnGameEnd.Invoke(false);  // a lost game spawns nothing
  EXPECT_FALSE(overlay_->talking());
  // Ten seconds are longer than the longest pause, so chatter that was still running would have
  // added a comment by now.
  StepSeconds(10.f);
  EXPECT_EQ(messages().size(), chatted);
}

TEST_F(TikTokUIGestionTest, AWinBringsTheGoodBurstOnlyWhenTheDesignerAsks) {
  Build();
  GameManager::OnGameEnd.Invoke(true);
  EXPECT_TRUE(messages().empty());
  // The flag is changed on an overlay that is already running, so it has to be read when the game
  // ends and not just at creation.
  overlay_->playCommentAndLikeOnVictory = true;
  GameManager::OnGameEnd.Invoke(true);
  // No frame runs after the event, so only the first comment of the burst is there yet.
  EXPECT_EQ(messages(), std::vector<std::string>{"p1"});
  EXPECT_TRUE(overlay_->heartStream->isPlaying());
}

TEST_F(TikTokUIGestionTest, AHiddenOverlayRunsNothingAndPassesTheGameQuietly) {
  settings_->showTikTokUI = false;
  // Opened before Build, so messages logged while the overlay is created count as well.
  engine::LogCapture log;
  Build([](TikTokUIGestion& o) { o.playCommentAndLikeOnVictory = true; });
  EXPECT_FALSE(overlay_->gameObject().activeSelf());
  GameManager::OnGameStart.Invoke();
  // Longer than the 6 s maximum pause, so chatter would have shown itself.
  StepSeconds(8.f);
  GameManager::OnGameEnd.Invoke(true);
  overlay_->SpawnComments(Type::Bad);
  EXPECT_FALSE(overlay_->talking());
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(log.text(), "");
}

TEST_F(TikTokUIGestionTest, ListsThatCannotFillACommentAreReportedNotRead) {
  // Two lists fall short: one picture for three names, and no message at all for the kind spawned
  // below. The log is searched only for the message list.
  Build([](TikTokUIGestion& o) {
    o.profilPics = {"only-one"};
    o.messageContentBad.clear();
  });
  engine::LogCapture log;
  overlay_->SpawnAComment(Type::Bad);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(log.Contains("messageContentBad")) << log.text();
}

}  // namespace
}  // namespace ZIDIV

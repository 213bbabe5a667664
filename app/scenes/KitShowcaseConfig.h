#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kit/settings/LevelType.h"
#include "kit/settings/eTutoOnScreen.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"

// The designer's values for the kit showcase, read from content/kit/showcase.json.
// Texts are keys of the localisation table, resolved to its ids here. A bad
// file throws ContentError naming the file, the place and the field.
struct KitShowcaseConfig {
  struct Sound {
    std::string name;
    float tone = 440, length = 0.1f, volume = 1;
  };
  struct Profile {
    std::string name, picture;
  };
  struct Texts {
    int tapToPlay = 0, level = 0, world = 0, won = 0, lost = 0, continueLabel = 0, retry = 0, win = 0, lose = 0, bonus = 0,
        boss = 0, tutoTapSwerve = 0, tutoTapHold = 0, tutoTapSlide = 0;
  };
  struct Colours {
    engine::Color background, ground, panel, button, winButton, loseButton, text, stepCurrent, stepComplete, finger,
        anchor;
  };

  int screenWidth = 540, screenHeight = 960;
  std::string gameName;
  ZIDIV::eTutoOnScreen tutoOnStartScreen = ZIDIV::eTutoOnScreen::None;
  bool disableTapToPlayText = false, showTikTokUI = true, neutralCommentInContinue = true;
  std::vector<std::vector<ZIDIV::LevelType>> worlds;
  float fadeSpeed = 0.2f, blinkPeriod = 1;
  float maxDistanceStartToDrag = 0;
  int bannerHeight = 0;
  int coinsPerRelease = 1, winReward = 0;
  float collectDelay = 1, coinRadius = 0.25f;
  engine::AnimationCurve coinScaleCurve;
  engine::Color coinColour;
  float resultDelay = 1;
  bool particlesOnVictory = true, particlesOnLose = false;
  // The live-stream overlay's designer values.
  bool playCommentAndLikeOnVictory = true;
  int nbLikes = 30, addLike = 10000, timesPerfectComment = 6, timesBadComment = 3;
  float timeToAddLike = 1, minTimeBetweenComment = 0.5f, maxTimeBetweenComment = 1.5f, spaceBetweenComment = -140;
  engine::Color heartColour;
  std::vector<Profile> profiles;
  std::vector<std::string> talk, perfect, bad;
  std::vector<Sound> sounds;
  Texts texts;
  Colours colours;
  std::string localizationTable;  // the table's text, for the language manager
  // Fields nobody reads, placed ("showcase.json:30:7: coins.winRewrd: unknown field, ignored").
  std::vector<std::string> warnings;

  // Reads content/kit/showcase.json and content/kit/localization.csv under `contentDir`.
  static KitShowcaseConfig Load(const std::filesystem::path& contentDir);
  // A broken table throws ContentError naming `tableName` and the line.
  static KitShowcaseConfig Parse(const std::string& json, const std::string& fileName, const std::string& table,
                                 const std::string& tableName = "localization.csv");
};

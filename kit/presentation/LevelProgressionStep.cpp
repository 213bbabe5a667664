/*
 * Switches the parts of one progression marker on and off. The state methods all go through
 * SetMarkers and the pin methods through SetPins; each of these writes both of its objects, so
 * nothing of the previous state stays visible. Parts that are not set are skipped.
 */
#include "kit/presentation/LevelProgressionStep.h"

namespace ZIDIV {
namespace {

// This deactivates the image's whole object, so its children disappear with it.
void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.get()) i->gameObject().SetActive(shown);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void LevelProgressionStep::OnEnable() {
  if (engine::Transform* container = parent.get()) container->SetLocalScale(engine::Vector3::one());
}

void LevelProgressionStep::DoShow(bool _b) { gameObject().SetActive(_b); }

// The callers pass at most one true, so the current and completed markers never show together.
void LevelProgressionStep::SetMarkers(bool current, bool complete) {
  if (engine::Image* base = levelStepImage.get()) base->SetColor(engine::Color::white());
  Show(levelStepCurrentLvlImage, current);
  Show(levelStepCompleteLvlImage, complete);
}

void LevelProgressionStep::DoEmpty() { SetMarkers(false, false); }
void LevelProgressionStep::DoCurrent() { SetMarkers(true, false); }
void LevelProgressionStep::DoFill() { SetMarkers(false, true); }
void LevelProgressionStep::DoComplete() { DoFill(); }

// Pins are left alone by SetMarkers, so a boss level keeps its pin when DoFill marks it completed.
void LevelProgressionStep::SetPins(bool boss, bool bonus) {
  Show(bossPinObject, boss);
  Show(bonusPinObject, bonus);
}

void LevelProgressionStep::SetNonePin() { SetPins(false, false); }
void LevelProgressionStep::SetBossPin() { SetPins(true, false); }
void LevelProgressionStep::SetBonusPin() { SetPins(false, true); }

}  // namespace ZIDIV

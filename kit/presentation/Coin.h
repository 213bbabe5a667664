#pragma once
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routines/Routine.h"

namespace ZIDIV {

/// A physical 3D coin: thrown with a spin, later flown to a point of the view
/// where it counts one unit onto the currency display, taps and goes.
class Coin : public engine::Behaviour {
 public:
  /// Designer values (public: a template's recipe is the editor).
  engine::Ref<engine::Rigidbody> rb;   ///< found on the object when left unset
  engine::Ref<engine::Collider> coll;  ///< likewise; kept, not otherwise used
  /// Declared for the designer; the flight moves linearly and does not read it.
  engine::AnimationCurve movementCurve;
  engine::AnimationCurve scaleCurve;  ///< size over the normalised flight time, times the start scale

  void Awake() override;

  /// A random orientation, then `force` as an impulse one unit below the
  /// centre, so the coin spins as it jumps.
  void AddForce(engine::Vector3 force);
  /// Starts the flight (LerpAndDestroy) on the coin itself.
  void LerpToAndDestroy(engine::Vector3 position, float time);

  /// The float's own text form: whole numbers below ten million as plain digits.
  static std::string FloatText(float value);

 protected:
  /// The flight: over `time` seconds of game time the coin moves straight to `position`, turns to a random
  /// rotation and scales by scaleCurve; one frame after it arrives it adds one to
  /// CoinManager::totalCoinsNumber, writes it into the currency display's counter, taps (light haptic) and
  /// destroys its object. The rigid body keeps simulating; the position written each frame wins.
  engine::Routine LerpAndDestroy(engine::Vector3 position, float time);
};

}  // namespace ZIDIV

#pragma once
#include "platform/core/Component.h"

/// A screen panel that can be opened and closed. A behaviour, so panels that
/// animate can run timed routines.
class UIBehaviour : public engine::Behaviour {
 public:
  /// Shows the panel.
  virtual void Open() = 0;
  /// Hides the panel.
  virtual void Close() = 0;

 protected:
  UIBehaviour() = default;
};

#pragma once
#include "platform/core/Component.h"

namespace ZIDIV {

/// Marks the object that holds the kit's panels; it has no behaviour of its own.
class UIManager : public engine::Component {};

}  // namespace ZIDIV

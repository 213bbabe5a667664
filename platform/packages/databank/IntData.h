#pragma once
#include "platform/packages/databank/DataValue.h"

namespace engine {

// The data bank's observable integer (a money balance, a level index).
class IntData : public DataValue<int> {
 public:
  // value := value + amount in 32-bit two's complement (no overflow trap),
  // notifying like any set.
  void Add(int amount);
};

}  // namespace engine

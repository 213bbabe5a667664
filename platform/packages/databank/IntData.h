#pragma once
#include "platform/packages/databank/DataValue.h"

namespace engine {

// The data bank's observable integer (a money balance, a level index).
class IntData : public DataValue<int> {
 public:
  // value := value + amount, stopping at the largest or smallest int
  // rather than wrapping round, notifying like any set.
  void Add(int amount);
};

}  // namespace engine

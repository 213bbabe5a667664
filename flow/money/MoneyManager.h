#pragma once
#include <memory>
#include <string>

#include "platform/events/Callback.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/packages/singleton/Singleton.h"

namespace engine {
class IntData;
}

// Owns the player's money balance: restores it on its first frame, adds,
// tests and spends, and keeps the preference store in step with it.
//
// The balance is stored whenever `moneyData` changes, whoever changed it,
// from the first frame on: a level's coin reward added straight to the data
// value is kept even if the game is quit before the next bill or purchase.
class MoneyManager : public engine::Singleton<MoneyManager> {
 public:
  static constexpr const char* kMoneyKey = "MoneyData_Value";

  int initialValue = 100;
  std::shared_ptr<engine::IntData> moneyData;
  engine::Callback<float> onMoneyAddedWithoutBonus;
  engine::Callback<float> onMoneyAdded;
  engine::Callback<float> onMoneySpent;
  bool automaticUpdate = false;  // read by nothing

  void Start() override;
  void OnDestroy() override;

  // `updateUI` is ignored. Negative values are not refused.
  void AddMoney(int value, bool isBonus, bool updateUI);
  bool HasMoney(float value) const;
  bool HasMoneyThenSpend(int value);
  // value / 100 rounded half to even, times 100: 250 gives 200, 350 gives 400.
  static float RoundToHundred(float value);
  // value / 1000 in the general float format, then "k": 1500 gives "1.5k".
  static std::string ConvertToStringK(float value);

 private:
  engine::IntData* Balance(const char* operation) const;
  void StoreBalance(int balance);

  engine::ScopedSubscription storeOnChange_;
};

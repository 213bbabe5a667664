#include "flow/money/MoneyManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "flow/money/GeneralFloatFormat.h"
#include "platform/core/Log.h"
#include "platform/math/Saturating.h"
#include "platform/packages/databank/IntData.h"
#include "platform/prefs/PreferenceStore.h"

void MoneyManager::Start() {
  engine::IntData* balance = Balance("Start");
  if (!balance) return;
  engine::PreferenceStore& prefs = world().prefs();
  if (!prefs.HasKey(kMoneyKey)) prefs.SetInt(kMoneyKey, initialValue);
  balance->SetValue(prefs.GetInt(kMoneyKey));
  // Only from here on: a change before the restore would overwrite the stored balance.
  storeOnChange_ = balance->changed.SubscribeScoped([this](const int& value) { StoreBalance(value); }, this);
}

void MoneyManager::OnDestroy() {
  storeOnChange_.Reset();
  Singleton::OnDestroy();
}

void MoneyManager::AddMoney(int value, bool isBonus, bool /*updateUI*/) {
  engine::IntData* balance = Balance("AddMoney");
  if (!balance) return;
  balance->Add(value);
  StoreBalance(balance->value());
  onMoneyAdded.Invoke(static_cast<float>(value));
  if (!isBonus) onMoneyAddedWithoutBonus.Invoke(static_cast<float>(value));
}

bool MoneyManager::HasMoney(float value) const {
  const engine::IntData* balance = Balance("HasMoney");
  return balance && static_cast<float>(balance->value()) >= value;
}

bool MoneyManager::HasMoneyThenSpend(int value) {
  engine::IntData* balance = Balance("HasMoneyThenSpend");
  if (!balance || balance->value() < value) return false;
  // A negative price cannot push the balance round past the largest int.
  balance->SetValue(engine::SaturatingSubtract(balance->value(), value));
  StoreBalance(balance->value());
  onMoneySpent.Invoke(static_cast<float>(value));
  return true;
}

float MoneyManager::RoundToHundred(float value) {
  // rint rounds half to even in the default rounding mode.
  const float hundreds = std::rint(value / 100.f);
  // Out of range (or NaN) converts to the lowest int, as the phone's FPU does.
  const bool fits = hundreds >= -2147483648.f && hundreds < 2147483648.f;
  const std::int32_t whole = fits ? static_cast<std::int32_t>(hundreds) : std::numeric_limits<std::int32_t>::min();
  return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(whole) * 100u));
}

std::string MoneyManager::ConvertToStringK(float value) { return FormatGeneralFloat(value / 1000.f) + "k"; }

engine::IntData* MoneyManager::Balance(const char* operation) const {
  if (!moneyData) engine::Log::Error(std::string("MoneyManager.") + operation + ": moneyData is not set");
  return moneyData.get();
}

void MoneyManager::StoreBalance(int balance) { world().prefs().SetInt(kMoneyKey, balance); }

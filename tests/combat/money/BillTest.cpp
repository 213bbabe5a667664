/*
 * Checks that one kill adds 50 to the balance in a single payment, timed without regard to the
 * time scale.
 */
#include "flow/money/MoneyManager.h"
#include "platform/packages/databank/IntData.h"
#include "tests/combat/ArenaFixture.h"

namespace {

using Bills = ArenaFixture;

TEST_F(Bills, FiveBillsPayFiftyOneQuarterSecondAfterTheirSecondEvenAtTimeScaleZero) {
  StepSeconds(0.1f);  // the balance is restored on the money manager's first frame
  auto* money = MoneyManager::Instance(world());
  const int before = money->moneyData->value();
  world().time().SetTimeScale(0.f);
  Kill(*zombies()[0]);
  // Payment is due at 1 + 0.25 = 1.25 s: nothing at 1.2 s, everything by 1.3 s.
  StepSeconds(1.2f);
  EXPECT_EQ(money->moneyData->value(), before);
  StepSeconds(0.1f);
  EXPECT_EQ(money->moneyData->value(), before + 50);
}

}  // namespace

/*
 * These calls start nothing and change no state; the cross-promotion call reports false.
 */
#include "kit/startup/Manager.h"

namespace ZIDIV::SDKs {

void Manager::Initialize() {}
void Manager::InitializeGameAnalytics() {}
void Manager::InitializeFacebook() {}
void Manager::InitializeTenjin() {}
bool Manager::CallCrossPromoSuccesfully() { return false; }

}  // namespace ZIDIV::SDKs

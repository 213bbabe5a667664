/*
 * Both hooks deactivate the object, so it waits in its pool switched off.
 */
#include "kit/pools/PoolObject.h"

#include "platform/core/GameObject.h"

namespace ZIDIV {

void PoolObject::Init() { gameObject().SetActive(false); }

void PoolObject::Clear() { gameObject().SetActive(false); }

}  // namespace ZIDIV

// The library's one export.
#include <new>

#include "libs/mimpact/collision_model.h"

// Allocates the model with nothrow new, so a failed allocation gives null instead of throwing
// bad_alloc.
extern "C" MIMPACT_API CollisionObject* CreateCollisionObject(bool isStatic) {
  return new (std::nothrow) mimpact::CollisionModel3DImpl(isStatic);
}

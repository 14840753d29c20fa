// Load and unload of libqvpDAL.so: the library's own start and stop work.
#include "libs/qvpdal/engine/startup.h"

namespace {

// The stop work runs when this object is destroyed. It is made at load, after InitInstance has
// built the process-wide state, and objects with static storage go in the reverse order of their
// making: so the stop work runs before any of that state is destroyed, both at process exit and
// at dlclose. (A destructor function would run after the state had gone.)
struct Library {
  Library() { qvpdal::InitInstance(); }
  ~Library() { qvpdal::ExitInstance(); }
};

__attribute__((constructor)) void QvpdalLoad() { static Library library; }

}  // namespace

// Load and unload of libqvpDAL.so: the library's own start and stop work.
#include "libs/qvpdal/engine/startup.h"

namespace {
__attribute__((constructor)) void QvpdalLoad() { qvpdal::InitInstance(); }
__attribute__((destructor)) void QvpdalUnload() { qvpdal::ExitInstance(); }
}  // namespace

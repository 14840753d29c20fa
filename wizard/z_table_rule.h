#pragma once
// Whether the machine takes the special-Z table of depth passes.

namespace wizard {

// The configuration's lda_version 102 or more (the new LDA layout that carries the table), or,
// when the configuration gives no version (0), the machine's ENABLE_SPECIAL_Z.
bool SpecialZAvailable(int configuredLdaVersion, int enableSpecialZ);
// The same for the program's configuration and machine (false without runtime data).
bool SpecialZAvailable();

}  // namespace wizard

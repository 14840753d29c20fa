#pragma once
// The utility routines every subsystem calls.
#include "core/files.h"
#include "core/plane_geometry.h"
#include "core/reals.h"
#include "core/settings.h"
#include "core/stream_cipher.h"
#include "core/string_lists.h"
#include "core/time_process.h"

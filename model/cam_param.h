#pragma once
// Piece parameters of a bar (the bar holds one table).
#include "model/params/param_compile.h"
#include "model/params/param_model.h"

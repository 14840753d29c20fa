#pragma once
// Everything libMDxfCore.so offers.
#include "dxf_io.h"
#include "mcoordinate_system.h"
#include "mentities3d_list.h"
#include "mentities_list.h"
#include "mentity.h"
#include "mpainter.h"

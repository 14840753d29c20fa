#pragma once
// The parts of the machine shown around the piece, loaded from the STEP (and, for the spindle,
// STL) files of the program's PARTS folder into the runtime data.
#include <TopoDS_Shape.hxx>

#include <string>

class CTornixRuntimeData;

// One shape per machine part; a part never loaded, or cleared, is the null shape.
struct MachinePartShapes {
  TopoDS_Shape ToolHolderShape, SpindleShape, ToolHeadShape, SpindleStructShape;
  TopoDS_Shape AxisYShape, AxisZShape, PortalShape, BaseShape;
};

// Bits of the part mask.
enum MachinePartMask : int {
  PART_TOOL_HOLDER = 0x01,
  PART_TOOL_HEAD = 0x02,
  PART_SPINDLE = 0x04,
  PART_SPINDLE_STRUCT = 0x08,
  PART_AXIS_Z = 0x10,
  PART_AXIS_Y = 0x20,
  PART_PORTAL = 0x40,
  PART_BASE = 0x80,
};

// The file of the tool holder of a machine description's IDTOOLHOLDER, relative to the program
// folder ("PARTS\HSK63.STEP" for an unknown one).
std::string ToolHolderFile(int idToolHolder);

// Loads the parts of `mask` (bits 0 to 7) into data.MachinePartShapesData, with progress.
void LoadOCCMachineComponents(CTornixRuntimeData& data, int mask);

// Makes LoadOCCMachineComponents the loader that every machine description load ends with.
void ConnectMachineComponents();

// One shape from a STEP file (all roots transferred); false when the file cannot be read.
bool ReadStepShape(const std::string& path, TopoDS_Shape& shape);
bool ReadStlShape(const std::string& path, TopoDS_Shape& shape);

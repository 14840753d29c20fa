#pragma once
// The cuts at the ends of a bar: blade cuts in the plane of an end face, complete cuts milled as
// slots, the end-cut angles handed to the cut module, and the marking of repeated blade cuts.
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <string>

struct QUtensile;
class QBar;

namespace recognition {

class RecognitionRun;

// What the end-cut builders read of the machine and program settings (a copy taken per call;
// the recognisers never write them).
struct EndCutSettings {
  int machineId = 2;
  int features = 7;
  int lunestaDx = 0;
  double minQ = -30, maxQ = 210;
  int bladeExecDirection = 1;
  uint8_t percorso = 1, sgrossMid = 1, sgrossEnd = 1;
  double approach = 10;
  static EndCutSettings FromRuntimeData();
};

// The blade of the run: the first blade tool (kind 3) of the document's tools; null when none.
const QUtensile* FirstBladeTool(const RecognitionRun& run);

// A blade cut (LAMA) in the plane of the face, or of the plane through `point` with
// `planeNormal` when both are given. 1 when it was staged or an equal one exists, else 0.
int BuildBladeCuts(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir& normal, const gp_Pnt* point,
                   const gp_Dir* planeNormal);

// A blade cut whose length and depth come from the four corners of the face (the scan
// pipeline's first try on machines with a cut module). 1 when staged or an equal one exists.
int BuildBladeCutFromFaceCorners(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir& normal);

// A complete cut milled as a slot (F03) with the end mill of SLOT_END_MILLING; 1 when the face
// qualified and the cut was built (also when the discharged cuts then took it back).
int CreateCompleteCuts(const gp_Dir& normal, RecognitionRun& run, const TopoDS_Face& face);

// Marks as duplicates the staged blade cuts that repeat an earlier one (same angles, first
// point on its plane). Returns 1.
int MarkDuplicateCuts(RecognitionRun& run);

// The end-cut angles of the cut module gathered over the end faces of one piece.
struct EndCutAngles {
  double tdx = 90, tsx = 90, bdx = 90, bsx = 90;  // AngoloTDX, AngoloTSX, AngoloBDX, AngoloBSX
  int parallelPositive = 0, parallelNotPositive = 0, obliquePositive = 0, obliqueNotPositive = 0;
  // One end face with its unit direction out of the material. `scan`: the scan pipeline's form
  // (a zero product counts as positive when `side` is -1; no move to the second plane here).
  void AddFace(const gp_Dir& d, int rotation, int machineId, bool scan = false, int side = 0);
  // The closing rules after all faces.
  void Finish(int rotation, bool scan);
};

// Whether the profile of a piece has its glass direction, which the cut-module steps need: its
// DXF carries the mark system (origin, hot and inside directions, glass span).
bool HasGlassDirection(const QBar& piece);

}  // namespace recognition

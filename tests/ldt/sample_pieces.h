#pragma once
// The sample pieces of samples/pieces, built in code on the sample profiles. Ids and GUIDs are fixed so that the writer's
// output is the same on every run; the checked-in files are that output (regenerate them with
// TORNIX_WRITE_SAMPLES=1 ldt_test).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ldt_test_support.h"

namespace ldt_test {

struct SamplePiece {
  std::string name;
  std::function<QBar*()> build;
};

inline void FixIdentities(QBar* bar) {
  int32_t id = 1000;
  uint8_t g = 1;
  for (CyberSpace* o : bar->objects) o->id = ++id;
  for (QCut* c : bar->cuts) {
    c->id = ++id;
    uint8_t bytes[16] = {g, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, g};
    ++g;
    c->guid1 = CMGuid::FromBytes(bytes);
  }
}

// Ties a machining's W and H offsets to a reference point of the profile, in place of the two
// points its constructor supplied.
inline void TieToReferencePoint(QBar* bar, QCut* c, int index) {
  for (Vector* v : {&c->offsetW, &c->offsetH}) {
    auto& objects = bar->objects;
    auto it = std::find(objects.begin(), objects.end(), v->reference);
    if (it != objects.end()) {
      delete *it;
      objects.erase(it);
    }
    v->reference = nullptr;
    v->SetReference(bar->profile->GetReferencePoint(index));
  }
  c->profilePointIndex = static_cast<uint8_t>(index);
}

inline QBar* BuildJamb() {
  QBar* bar = NewProfileBar("FRAMES", "W7058", 1850);
  bar->description = "Jamb with hinge holes";
  bar->notes = "Sample piece";
  bar->endAngle1 = bar->endAngle2 = 45;
  auto* origin = new QPoint3d(bar, 0, 10, 30);
  bar->AddObject(origin);
  bar->AddObject(new Float(bar, 12.5, 0));
  auto* guide = new QRLine(bar);
  guide->kind = 2;
  guide->name = "HINGE";
  guide->position.mode = 1;
  guide->position.start.offset = 250;
  guide->position.start.SetDirection(1, 0, 0);
  bar->AddObject(guide);
  for (int i = 0; i < 3; ++i) {
    QCut* c = AddLavCut(bar, "HOLE.LAV", 40.0 * i, 20, 90, "D8", 10);
    c->position.start.SetReference(guide);
    c->sectionRepeat.start.SetReference(origin);
    c->groupLink = 1;
    c->probeNumber = static_cast<uint16_t>(i + 1);
  }
  QCut* slot = AddLavCut(bar, "SLOT.LAV", 900, 40, 90, "D8", 15);
  slot->speedAsp = ldt::EncodeFeedMmPerMin(1200);
  slot->speedRot = 18000;
  slot->priorityLevel = 3;
  slot->machiningNote = "lock slot";
  slot->machineStopCode = 1;
  bar->customProfiles = {{"FRAMES", "W7058B"}, {"OTHER", "R60"}};
  bar->ldtValidity = 2;
  FixIdentities(bar);
  return bar;
}

inline QBar* BuildSash() {
  QBar* bar = NewProfileBar("TUBES", "RT6040", 1200);
  bar->description = "Sash rail";
  bar->endAngle3 = bar->endAngle4 = 90;
  QCut* pocket = AddLavCut(bar, "POCKET.LAV", 600, 20, 90, "D8", 6);
  pocket->sideCode = 1;
  pocket->freqRefr = -1;
  pocket->Lav.headAngle = 90;
  QCut* tap = AddLavCut(bar, "TAPPING.LAV", 100, 20, 180, "", 12);
  tap->subKind = 11;
  tap->beta = 0;
  tap->muted = 1;
  tap->twistAngle1 = 1500;
  // A drain hole placed on the tube's reference point 2 (the near edge of its span).
  QCut* drain = AddLavCut(bar, "HOLE.LAV", 300, 0, 90, "D8", 3);
  TieToReferencePoint(bar, drain, 2);
  FixIdentities(bar);
  return bar;
}

inline QBar* BuildMullion() {
  QBar* bar = NewProfileBar("ANGLES", "L5030", 2400);
  bar->description = "Mullion";
  bar->editPassword = "mull1";
  bar->symmetryMode = 1;
  auto* p = new QPoint3d(bar, 0, 25, 50);
  bar->AddObject(p);
  QRLine* line = AddSectionLine(bar, "AXIS", 0, p);
  for (int i = 0; i < 4; ++i) {
    QCut* c = AddLavCut(bar, i % 2 ? "SLOT.LAV" : "HOLE.LAV", 300.0 + 450 * i, 0, 90, "D8", 8);
    c->sectionRepeat.start.SetReference(line);
  }
  QCut* last = AddLavCut(bar, "HOLE.LAV", 50, 25, 90, "D8", 5);
  last->probeLinks[0] = 1004;  // measured by a probing of the piece list
  FixIdentities(bar);
  return bar;
}

inline std::vector<SamplePiece> SamplePieces() {
  return {{"JAMB", BuildJamb}, {"SASH", BuildSash}, {"MULLION", BuildMullion}};
}

}  // namespace ldt_test

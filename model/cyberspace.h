#pragma once
// Common base of the geometric and parametric objects a bar holds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/guid.h"

class QBar;
class QPoint3d;
class Pnt3d;
class GLDrawContext;

// Object type codes, one numbering for every model class of the program.
enum ObjectType : int {
  OT_FLOAT = 257,
  OT_QPOINT2D = 258,
  OT_QPOINT3D = 259,
  OT_VECTOR = 260,
  OT_MULTIVECTOR = 261,
  OT_QRLINEABS = 265,
  OT_QRLINE = 266,
  OT_OBJCOMP = 267,
  OT_QCUT = 268,
  OT_QDRILL = 269,
  OT_QUTENSILE = 270,
  OT_QCUTLDA = 272,
  OT_QTOKEN = 274,
  OT_QPROFILE = 276,
  OT_QPORTAUTENSILE = 278,
  OT_QBINEDTBAR = 279,
  OT_QBINLISTPIECES = 280,
  OT_QBINLISTLDT = 281,
  OT_PNT3D = 282,
  OT_QMORSA = 283,
};

// Flag word bits.
enum : uint16_t {
  CS_MARKED = 0x0001,
  MV_STEP_MIN = 0x0002,
  MV_SINGLE_AT_MID = 0x0004,
  CS_ANCHOR_MASK = 0x0038,
  PT_REL_L = 0x0008,
  PT_REL_W = 0x0010,
  PT_REL_H = 0x0020,
  VEC_UNPOSITIONED = 0x0040,
  MV_STEP_MAX = 0x0080,
};

// Serial identifier counter: every constructed object takes ++cyberSpaceCount.
extern int32_t cyberSpaceCount;

// While one lives, objects constructed on its thread take their ids from a counter of their own:
// objects a worker builds ahead and throws away leave the program's numbering as a serial run
// gives it (and never touch the counter the main thread uses).
class ScopedThreadIds {
 public:
  ScopedThreadIds();
  ~ScopedThreadIds();
  ScopedThreadIds(const ScopedThreadIds&) = delete;
  ScopedThreadIds& operator=(const ScopedThreadIds&) = delete;

 private:
  int32_t own_ = 0;
  int32_t* previous_;
};

class CyberSpace {
 public:
  explicit CyberSpace(QBar* bar);
  virtual ~CyberSpace() = default;
  CyberSpace(const CyberSpace&) = delete;
  CyberSpace& operator=(const CyberSpace&) = delete;

  // Moves the object in the section plane; 1 when done, 0 when the class cannot move.
  virtual int MoveInSection(double dz, double dy);
  // Turns (after mirroring, when asked) the object in the section plane; 1 when done.
  virtual int RotateInSection(double angleDeg, double cz, double cy, int mirror);
  // 1 for objects with absolute coordinates, 0 for those measured from a reference.
  virtual int IsAbsolute() const { return 1; }
  // The object this one is measured from, or null.
  virtual CyberSpace* GetReference() const = 0;
  virtual int GetType() const = 0;
  virtual CyberSpace* Mark();
  virtual int GetId() const { return id; }
  virtual int GetReferenceCount() const;
  virtual CyberSpace* GetReferenceAt(int index) const;
  virtual int IsMarked() const { return (flags & CS_MARKED) ? 1 : 0; }
  // Back to the empty values of the class; never touches CS_MARKED.
  virtual void Reset() = 0;
  virtual void SetBar(QBar* newBar) { bar = newBar; }
  virtual std::string GetCaption(int captionFlags) const;
  virtual int GetInfoLineCount(int infoFlags) const;
  virtual std::string GetInfoLine(int infoFlags, int index) const;
  virtual int GetInfoLineImage(int index) const;
  virtual int GetSequenceNumber() const { return 0; }
  virtual void DrawGL(GLDrawContext* context, int mode);
  virtual void DrawGLTransparent(GLDrawContext* context, int mode);
  // The absolute position as a new point, or null when the class has none.
  virtual std::unique_ptr<QPoint3d> NewQPoint3d() const;
  virtual std::unique_ptr<QPoint3d> NewReferenceQPoint3d() const;
  virtual std::unique_ptr<Pnt3d> NewPnt3d() const;
  virtual std::unique_ptr<Pnt3d> NewReferencePnt3d() const;
  virtual const char* GetClassName() const = 0;

  // The object that holds this one as a member (a Vector's MultiVector, a MultiVector's cut or
  // guide), or null for objects of the bar's lists.
  CyberSpace* Container() const { return container; }
  // The outermost container (the object itself when it is held by nobody).
  const CyberSpace* TopContainer() const;

  QBar* bar = nullptr;
  uint8_t placed = 0;
  int32_t id = 0;
  CMGuid guid1;
  CMGuid guid2;
  uint16_t flags = 0;
  CyberSpace* container = nullptr;
};

// Temporary list of objects; never owns them.
using CCyberSpaceArray = std::vector<CyberSpace*>;

// True when making `candidate` the reference of `member` would close a loop of references
// (the candidate reaches, through references, the object that holds `member`).
bool WouldCreateReferenceCycle(const CyberSpace* member, const CyberSpace* candidate);

// Guards the recursion of position computations through references: a chain deeper than any
// real piece holds is a loop that got in by another road (a stored file), and is cut there.
class ReferenceDepthGuard {
 public:
  ReferenceDepthGuard();
  ~ReferenceDepthGuard();
  bool Exceeded() const { return exceeded_; }
  static constexpr int kMaxDepth = 64;

 private:
  bool exceeded_ = false;
};

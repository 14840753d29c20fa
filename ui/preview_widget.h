#pragma once
// CPiecePreview: the OpenGL preview of a piece in the wizard pages. It draws the preview scene
// (profile body, reference lines, machinings) with fixed-function OpenGL and answers the pages'
// pick requests through the same scene.
#include <QOpenGLWidget>

#include "ui/preview_pick.h"
#include "ui/preview_scene.h"

class CCAMDoc;
class QBar;

namespace preview {

// Draws recorded batches through OpenGL with the state each was recorded with (a current
// compatibility context).
void ReplayScene(const Recorder& scene);
// Draws the named batches of a recording in the selection render mode: each run of one name
// under that name, without colours.
void ReplaySelection(const Recorder& scene);

class CPiecePreview : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit CPiecePreview(QWidget* parent = nullptr);

  // The piece shown, its start end (or all of it) seen turned by the two angles (degrees).
  void SetPiece(CCAMDoc* doc, QBar* bar, double angle1 = 20, double angle2 = 60, bool wholeBar = false);
  void SetOptions(const SceneOptions& options) {
    options_ = options;
    update();
  }
  const Projection& ViewProjection() const { return projection_; }
  // The frame a pick runs in: the document's snap mode and the view as shown.
  PreviewFrame Frame() const;
  // WM_VIEW_PICK of a page: what lies under window point (x, y).
  int Pick(std::vector<CyberSpace*>& array, const PickRequest& request, int& created) const;
  // The hit records OpenGL's own selection render mode gives for the same pick box and scene;
  // the pick above tests the recorded primitives itself, this serves to check it.
  std::vector<view3d::PickHit> SelectionBufferHits(int x, int y, int box);

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

 private:
  void Fit();
  CCAMDoc* doc_ = nullptr;
  QBar* bar_ = nullptr;
  double angle1_ = 20, angle2_ = 60;
  bool wholeBar_ = false;
  Projection projection_;
  SceneOptions options_;
};

}  // namespace preview

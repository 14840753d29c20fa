#pragma once
// The small progress window of Quorvel: a worker thread converts while the bar moves; Cancel
// stops the worker, waits for it and leaves no STEP file.
#include <QDialog>
#include <atomic>
#include <string>
#include <thread>

#include "tools/quorvel/sat_to_step.h"

class QProgressBar;
class QTimer;

namespace quorvel {

class CQuorvelDlg : public QDialog {
  Q_OBJECT
 public:
  CQuorvelDlg(std::string satPath, std::string readerName, QWidget* parent = nullptr);
  ~CQuorvelDlg() override;

  // Valid once the dialog has closed.
  const Conversion& Result() const { return result_; }
  bool Done() const { return done_.load(); }
  int Position() const;

 public slots:
  void reject() override;  // Cancel, Escape and the window's close box

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start();
  void Finished();
  void StopWorker();

  std::string satPath_, readerName_;
  QProgressBar* progress_ = nullptr;
  QTimer* animation_ = nullptr;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  Conversion result_;
};

}  // namespace quorvel

#include "tools/quorvel/quorvel_dlg.h"

#include <QDialogButtonBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kRange = 50;
constexpr int kStepMs = 10;
}  // namespace

CQuorvelDlg::CQuorvelDlg(std::string satPath, std::string readerName, QWidget* parent)
    : QDialog(parent), satPath_(std::move(satPath)), readerName_(std::move(readerName)) {
  setWindowTitle(QString::fromStdString(TitleFor(satPath_)));
  auto* layout = new QVBoxLayout(this);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, kRange);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setMinimumWidth(300);
  layout->addWidget(progress_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &CQuorvelDlg::reject);
  layout->addWidget(buttons);
  // The bar runs round while the worker converts; the timer keeps the window answering.
  animation_ = new QTimer(this);
  connect(animation_, &QTimer::timeout, this,
          [this] { progress_->setValue(progress_->value() % kRange + 1); });
}

CQuorvelDlg::~CQuorvelDlg() { StopWorker(); }

int CQuorvelDlg::Position() const { return progress_->value(); }

void CQuorvelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!worker_.joinable() && !done_) Start();
}

void CQuorvelDlg::Start() {
  animation_->start(kStepMs);
  worker_ = std::thread([this] {
    result_ = Convert(satPath_, readerName_, &stop_);  // read by the dialog only after the join
    QMetaObject::invokeMethod(this, &CQuorvelDlg::Finished, Qt::QueuedConnection);
  });
}

void CQuorvelDlg::Finished() {
  if (done_) return;  // cancelled meanwhile
  if (worker_.joinable()) worker_.join();
  done_ = true;
  animation_->stop();
  QDialog::accept();
}

void CQuorvelDlg::StopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void CQuorvelDlg::reject() {
  if (!done_) {
    // The worker polls the flag, so the wait is short. A conversion that ended just before
    // keeps its own result.
    if (!worker_.joinable()) result_.outcome = Conversion::kCancelled;
    StopWorker();
    done_ = true;
    animation_->stop();
  }
  QDialog::reject();
}

}  // namespace quorvel

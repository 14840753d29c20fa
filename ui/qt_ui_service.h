#pragma once
// The UI service of the Qt program: message boxes with the Windows answer codes, file choice,
// the progress window (with its log list and extra button), the busy cursor and value prompts.
// Installed at start-up, so every shared library of the process reaches it.
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui_service.h"

class QFileDialog;

class QWidget;

namespace ui {

class ProgressWindow;

class QtUiService : public platform::UiService {
 public:
  QtUiService();
  ~QtUiService() override;

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> ChooseFile(const platform::FileChoice& choice) override;
  void ProgressSetOptions(int flags, std::string_view extraButton) override;
  void ProgressBegin(std::string_view text, int range) override;
  bool ProgressStep(int position, std::string_view text) override;
  void ProgressEnd() override;
  bool ProgressExtraPressed() override;
  void SetBusy(bool busy) override;
  std::optional<double> AskRealValue(std::string_view prompt, std::string_view caption,
                                     double initial) override;
  std::optional<std::string> AskTextValue(std::string_view prompt, std::string_view caption,
                                          std::string_view initial) override;

  // The progress window while one is open (tests).
  ProgressWindow* Progress() const { return progress_.get(); }

 private:
  std::unique_ptr<ProgressWindow> progress_;
  int flags_ = 0;
  std::string extraButton_;
  int busy_ = 0;
};

// False on a platform that shows nothing (offscreen, minimal): no box could be answered there.
bool HasDisplay();
// The program's UI service: the Qt one on a display; without one, texts go to standard error and
// every box takes the answer that changes nothing.
std::unique_ptr<platform::UiService> MakeProgramUi();

// The window that modal boxes are owned by: the active window, else the main window.
QWidget* DialogOwner();
// 8-bit texts at the Qt edge.
QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& text);
// "Name (*.a)|*.a|All (*.*)|*.*||" as a Qt filter list "Name (*.a);;All (*.*)".
QString ToQtFilter(std::string_view filter);
// The dialog a file choice opens: for open dialogs the DXF dialog with its preview, or the
// dialog that completes a name typed without extension; else the plain file dialog.
std::unique_ptr<QFileDialog> MakeFileDialog(const platform::FileChoice& choice, const QString& initial,
                                            const QString& filter);
// A real typed by the user: the C form, a comma taken as the decimal point as the INI reader
// does; false for anything else.
bool ParseTypedReal(std::string_view text, double& value);

}  // namespace ui

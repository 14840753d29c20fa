/*
 * Turns a binary list into text lines, then paints them onto a printer or into a PDF. All lines
 * are gathered before any output is opened, so an unreadable or empty list ends as a failure
 * without a dialog or a file. Both outputs share one painting routine, and text stays Windows-1252
 * until it is drawn.
 */
#include "print/bar_list_print.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "platform/text.h"
#include "print/lists/bin_list.h"

namespace print {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(platform::Cp1252ToUtf8(s)); }

void AddLdts(std::vector<std::string>& lines, const std::vector<lists::QBinListLDT>& ldts, const char* indent) {
  for (const auto& l : ldts) {
    lines.push_back(std::string(indent) + "LDT " + l.name);
    for (const auto& v : l.variables)
      lines.push_back(std::string(indent) + "  " + v.name + " = " +
                      (v.IsText() ? v.text : lists::FormatListNumber(v.value)));
  }
}

// Draws the lines onto pages of the device; false when painting cannot start.
bool Paint(QPagedPaintDevice& device, const std::string& title, const std::vector<std::string>& lines) {
  QPainter p;
  if (!p.begin(&device)) return false;
  // A line takes one and a half font heights. With a font height of 20 and a page height of 1000,
  // the title sits at 30, the lines start at 90 and the first page holds 30 of them; later pages
  // start at 30 and hold 32.
  const int lineHeight = p.fontMetrics().height() * 3 / 2;
  const int pageHeight = device.height();
  int y = lineHeight;
  p.drawText(0, y, Text(title));
  y += 2 * lineHeight;
  for (const auto& line : lines) {
    if (y + lineHeight > pageHeight) {
      device.newPage();
      y = lineHeight;
    }
    p.drawText(0, y, Text(line));
    y += lineHeight;
  }
  return p.end();
}

}  // namespace

std::vector<std::string> BarListLines(const std::filesystem::path& list, bool barMode) {
  std::vector<std::string> lines;
  auto in = platform::BinaryReader::OpenFile(list);
  lists::DlwHeader h;
  if (!in || !lists::Read(*in, h)) return lines;
  const int count = barMode ? h.barCount : h.pieceCount;
  for (int i = 0; i < count; ++i) {
    lists::QBinEdtBar e;
    // An entry that cannot be read ends the loop; the lines gathered before it are still returned.
    if (!e.Read(barMode, *in, h.Version())) break;
    lines.push_back(e.name + "  " + e.series + " " + e.code + "  L=" + lists::FormatListNumber(e.length) +
                    "  x" + std::to_string(e.quantity));
    AddLdts(lines, e.ldts, "    ");
    // Filled only in bar mode; otherwise the LDTs belong to the entry itself.
    for (const auto& p : e.pieces) {
      lines.push_back("  " + p.name + "  L=" + lists::FormatListNumber(p.length));
      AddLdts(lines, p.ldts, "      ");
    }
  }
  return lines;
}

bool PrintBarList(void*, const std::filesystem::path& list, const std::string& title,
                  const std::filesystem::path& pdfFallback) {
  const std::vector<std::string> lines = BarListLines(list, false);
  if (lines.empty()) return false;
  // A library called from a program without Qt gets a display-less application of its own.
  std::unique_ptr<QGuiApplication> ownApp;
  if (!QCoreApplication::instance()) {
    // Static because QGuiApplication needs argc and argv to stay valid for its whole life.
    static int argc = 1;
    static char name[] = "TornixCompiler";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ownApp = std::make_unique<QGuiApplication>(argc, argv);
  }
  // QPrintDialog is a widget and needs a QApplication, so the plain QGuiApplication made above
  // leads to the PDF.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
      QGuiApplication::platformName() != "offscreen") {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return true;
    return Paint(printer, title, lines);
  }
  // Declared after ownApp, so the writer is destroyed before the application.
  QPdfWriter pdf(QString::fromStdString(pdfFallback.string()));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setTitle(Text(title));
  return Paint(pdf, title, lines);
}

}  // namespace print

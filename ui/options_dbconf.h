#pragma once
// The design-database page of the options sheet: how the program reaches the design product's
// database through the data-access library. Either the product's own installation on this PC
// (shown only), a connection set up here (an SQLite file or a PostgreSQL server, kept in a
// private QV_PRO.INI and its QvpDbConn.ini), or no connection at all.
#include <optional>
#include <string>

#include "ui/options_sheet.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

struct DesignDbConnection {
  enum Kind { Sqlite = 0, PostgreSql = 1 };
  Kind kind = Sqlite;
  std::string file;  // SQLite
  std::string host, port, database, user;  // PostgreSQL; the password comes from ~/.pgpass
  // The connection string the data-access library opens; empty when a value could change its
  // meaning (a ';', '{' or '}').
  std::string Text() const;
  // The fields of a connection string written by Text().
  static DesignDbConnection Parse(const std::string& text, Kind kind);
};

// Opens the connection once and closes it; the driver's message when it fails.
std::optional<std::string> TestDesignDbConnection(const DesignDbConnection& c);

// Binds the data-access library again after its settings changed (the program's start-up binding,
// installed by the application; without it the library is bound at the next start).
using DesignDbBinder = void (*)(CTornixRuntimeData& data);
void SetDesignDbBinder(DesignDbBinder binder);
// Closes the design database when open and lets the library go, leaving no bound entry point.
void UnbindDesignDb(CTornixRuntimeData& data);

class CQVPDBConfPage : public COptionsPage {
  Q_OBJECT
 public:
  CQVPDBConfPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  bool Validate() override;
  void Apply() override;
  // The private QV_PRO.INI a connection set up here is kept in.
  static std::string PrivateIniPath();
  // True when the design product's own installation serves this PC.
  static bool ProductInstalled();

 private:
  void ShowState();
  DesignDbConnection Typed() const;
  CTornixRuntimeData& data_;
  QRadioButton *installed_, *manual_, *sqlite_, *postgres_;
  QPushButton *setUp_, *remove_, *test_;
  QCheckBox* doNotConnect_;
  QLineEdit *file_, *host_, *port_, *database_, *user_;
  bool custom_ = false;
};

}  // namespace ui

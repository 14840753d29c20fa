-- Short bars of the design database.
CREATE TABLE BarreCorte (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Multi_Barra INTEGER,
  Lunghezza_Barra DOUBLE PRECISION
);
CREATE INDEX BarreCorte_Profilo ON BarreCorte (Serie, Codice);
-- The bar warehouse (a database of its own): storage, the list of what is available, and the
-- requests, used bars and offcuts of an optimisation.
CREATE TABLE MagazzinoBarre (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Magazzino VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  QtaUtil INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  IdMov INTEGER
);
CREATE INDEX MagazzinoBarre_Profilo ON MagazzinoBarre (Serie, Codice);
CREATE INDEX MagazzinoBarre_IdMov ON MagazzinoBarre (IdMov);
CREATE TABLE OptListaDisponibili (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdMov INTEGER,
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION
);
CREATE INDEX OptListaDisponibili_IdMov ON OptListaDisponibili (IdMov);
CREATE TABLE OptProfiliOttimizzazione (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER
);
CREATE TABLE OptProfiliUtilizzati (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER,
  IdMov INTEGER
);
CREATE INDEX OptProfiliUtilizzati_IdMov ON OptProfiliUtilizzati (IdMov);
CREATE TABLE OptProfiliSpezzoni (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER,
  IdMov INTEGER
);

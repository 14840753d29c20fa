-- PVC corrections: glazing-bead length corrections by length range, direction and treatment; the
-- welding correction; the correction step of a profile; the film-coated treatments.
CREATE TABLE PVCCorrezioniFermavetri (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  min_len DOUBLE PRECISION,
  max_len DOUBLE PRECISION,
  direction INTEGER,
  treatment INTEGER,
  correction DOUBLE PRECISION
);
CREATE TABLE PVCCorrezioneSaldatura (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Correzione DOUBLE PRECISION
);
CREATE TABLE PVCProfili (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  StepCorrezioni DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice)
);
CREATE TABLE PVCTrattamenti (
  Trattamento VARCHAR(30) NOT NULL PRIMARY KEY,
  coated INTEGER
);

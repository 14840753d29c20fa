-- Dimensions, lines and forms of use of a profile.
ALTER TABLE Profili ADD COLUMN Linea VARCHAR(50);
ALTER TABLE Profili ADD COLUMN Dimensione VARCHAR(50);
ALTER TABLE Profili ADD COLUMN Forma VARCHAR(11);
ALTER TABLE Profili ADD COLUMN Utilizzo1 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo2 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo3 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo4 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo5 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo6 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo7 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo8 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo9 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo10 INTEGER;
ALTER TABLE Profili ADD COLUMN LMIN DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN LMAX DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN HMIN DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN HMAX DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN Predefinito INTEGER;
ALTER TABLE Profili ADD COLUMN TutteDimens INTEGER;
ALTER TABLE Profili ADD COLUMN bloccaggio_vetro INTEGER;
CREATE INDEX Profili_SerieLineaDim ON Profili (Serie, Linea, Dimensione);
-- Aesthetic lines of profile codes (one may be the main one) and of blocks.
CREATE TABLE LineeEstetiche (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  LineaEstetica VARCHAR(50),
  LineaEsteticaPrincipale INTEGER
);
CREATE INDEX LineeEstetiche_Profilo ON LineeEstetiche (Serie, Codice);
CREATE TABLE LineeEsteticheBlocchi (
  Serie VARCHAR(30) NOT NULL,
  PortaFinestra INTEGER NOT NULL,
  Blocco INTEGER NOT NULL,
  LineaEstetica VARCHAR(50) NOT NULL
);
CREATE INDEX LineeEsteticheBlocchi_Serie ON LineeEsteticheBlocchi (Serie, PortaFinestra, Blocco);
-- Profile families and their series.
CREATE TABLE FamiglieProfili (
  Famiglia VARCHAR(50) NOT NULL PRIMARY KEY,
  TipoFamigliaId INTEGER
);
-- The family of a series is Serie.Famiglia (families/catalogue.*.sql).
-- Classes of use, block types and PRM types.
CREATE TABLE ClassiUsoProfili (
  ClasseUso VARCHAR(50) NOT NULL PRIMARY KEY,
  LevelId INTEGER,
  MaxOrderLevel INTEGER
);
CREATE TABLE TipiBlocco (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  TipoBlocco VARCHAR(50)
);
CREATE TABLE TipiPRM (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  TipoPRM VARCHAR(50)
);

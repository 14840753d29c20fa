-- Corrections and the node check of a series.
ALTER TABLE Serie ADD COLUMN CorrRiporto DOUBLE PRECISION;
ALTER TABLE Serie ADD COLUMN CorrSottozoccolo DOUBLE PRECISION;
-- Colour, optimisation, times and angles of a profile.
ALTER TABLE Profili ADD COLUMN EreditaColore INTEGER;
ALTER TABLE Profili ADD COLUMN CodCol VARCHAR(30);
ALTER TABLE Profili ADD COLUMN ColDes VARCHAR(100);
ALTER TABLE Profili ADD COLUMN TrattDes VARCHAR(100);
ALTER TABLE Profili ADD COLUMN scarto_testa DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_coda DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_testa_arco DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_coda_arco DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN TempoAssemblaggio DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN AngoloPrev DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN AngoloNext DOUBLE PRECISION;
CREATE TABLE ProfiliTrattati (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL,
  CodiceProfTrattato VARCHAR(30),
  PRIMARY KEY (Serie, Codice, Trattamento)
);
CREATE TABLE TrattamentiProfili (
  Trattamento VARCHAR(30) NOT NULL PRIMARY KEY,
  cr_scarto_testa DOUBLE PRECISION,
  cr_scarto_coda DOUBLE PRECISION
);
CREATE TABLE CategorieEsposizione (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Zona INTEGER NOT NULL,
  ClasseSito INTEGER NOT NULL,
  Rugosita INTEGER NOT NULL,
  Codice VARCHAR(10),
  DistMare DOUBLE PRECISION,
  AltSLM DOUBLE PRECISION
);
CREATE INDEX CategorieEsposizione_Param ON CategorieEsposizione (Zona, Rugosita, ClasseSito);
-- Bar lengths and uses of a profile.
CREATE TABLE BarreProfili (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Lung DOUBLE PRECISION,
  Descr VARCHAR(50)
);
CREATE INDEX BarreProfili_Profilo ON BarreProfili (Serie, Codice);
CREATE TABLE UtilizziProfilo (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  ProfiloId INTEGER NOT NULL,
  Utilizzo INTEGER
);
CREATE INDEX UtilizziProfilo_Profilo ON UtilizziProfilo (ProfiloId);
-- Facade types listed under a key.
CREATE TABLE TipiFacciate (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Chiave VARCHAR(50) NOT NULL,
  tipo_facciata VARCHAR(50)
);
CREATE INDEX TipiFacciate_Chiave ON TipiFacciate (Chiave);
-- Moments of inertia per code, the general row, and the deflection bands per key.
CREATE TABLE MomentiInerzia (
  Codice VARCHAR(31) NOT NULL PRIMARY KEY,
  ModElasticita DOUBLE PRECISION,
  FrecciaMaxMont DOUBLE PRECISION,
  FrecciaMaxTrvX DOUBLE PRECISION,
  FrecciaMaxTrvY DOUBLE PRECISION,
  TensNormMax DOUBLE PRECISION,
  SafetyCoeff DOUBLE PRECISION,
  AmpliCoeff DOUBLE PRECISION,
  A DOUBLE PRECISION
);
CREATE TABLE MomentiInerziaSerr (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  ModElasticita DOUBLE PRECISION,
  FrecciaMaxMont DOUBLE PRECISION,
  FrecciaMaxTrvX DOUBLE PRECISION,
  FrecciaMaxTrvY DOUBLE PRECISION,
  TensNormMax DOUBLE PRECISION,
  SafetyCoeff DOUBLE PRECISION,
  AmpliCoeff DOUBLE PRECISION,
  A DOUBLE PRECISION
);
CREATE TABLE FrecceMomInerzia (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Chiave INTEGER NOT NULL,
  MinL DOUBLE PRECISION,
  MaxL DOUBLE PRECISION,
  FValue DOUBLE PRECISION,
  Correction DOUBLE PRECISION
);
CREATE INDEX FrecceMomInerzia_Chiave ON FrecceMomInerzia (Chiave);

CREATE TABLE TermoTrasmItems (
  OwnerKey VARCHAR(255) NOT NULL,
  Label VARCHAR(63) NOT NULL,
  TrasmittanzaTermica DOUBLE PRECISION,
  AreaVetri DOUBLE PRECISION,
  AreaPannelli DOUBLE PRECISION,
  AreaProfili DOUBLE PRECISION,
  PerimetroVetri DOUBLE PRECISION,
  PerimetroPannelli DOUBLE PRECISION,
  TrasmTermicaVetriMedia DOUBLE PRECISION,
  TrasmTermicaPannelliMedia DOUBLE PRECISION,
  TrasmTermicaProfiliMedia DOUBLE PRECISION,
  PsiVetriMedia DOUBLE PRECISION,
  PsiPannelliMedia DOUBLE PRECISION,
  NumeroVetri INTEGER,
  NumeroPannelli INTEGER,
  IdMateriale INTEGER,
  Numeratore DOUBLE PRECISION,
  Denominatore DOUBLE PRECISION,
  Percentuale DOUBLE PRECISION,
  TrasmTermicaVetriCustom DOUBLE PRECISION,
  PsiVetriCustom DOUBLE PRECISION,
  TrasmTermicaOvaline DOUBLE PRECISION,
  TrasmTermicaDoghe DOUBLE PRECISION,
  TrasmTermicaCassonetto DOUBLE PRECISION,
  PsiOvaline DOUBLE PRECISION,
  PsiDoghe DOUBLE PRECISION,
  IdResistenzaTermica INTEGER,
  ResistenzaTermica DOUBLE PRECISION,
  PeriodoDiurno INTEGER,
  PeriodoNotturno INTEGER,
  FattoreSolareGVetri DOUBLE PRECISION,
  FattoreSolareGVetriTotale DOUBLE PRECISION,
  IdSchermaturaFattoreSolareG INTEGER,
  IdSchermaturaPosizione INTEGER,
  IdSchermaturaTrasparenza INTEGER,
  IdSchermaturaColore INTEGER,
  FlagSchermaturaAperta INTEGER,
  Variante VARCHAR(40),
  VarianteFacciata VARCHAR(40),
  PsiMontantiProfili DOUBLE PRECISION,
  PsiTraversiProfili DOUBLE PRECISION,
  VitiDeltaTermica DOUBLE PRECISION,
  AreaMontanti DOUBLE PRECISION,
  AreaTraversi DOUBLE PRECISION,
  PerimetroMontantiVetri DOUBLE PRECISION,
  PerimetroTraversiVetri DOUBLE PRECISION,
  PerimetroMontantiProfili DOUBLE PRECISION,
  PerimetroTraversiProfili DOUBLE PRECISION,
  TrasmTermicaMontantiMedia DOUBLE PRECISION,
  TrasmTermicaTraversiMedia DOUBLE PRECISION,
  PsiMontantiVetriMedia DOUBLE PRECISION,
  PsiTraversiVetriMedia DOUBLE PRECISION,
  TipoFacciata VARCHAR(15),
  PRIMARY KEY (OwnerKey, Label)
);
-- The sections (profile combinations) of an item; the Uf formulas and the mullions and transoms.
CREATE TABLE TermoTrasmItemSections (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  OwnerKey VARCHAR(255) NOT NULL,
  Label VARCHAR(63) NOT NULL,
  TrasmittanzaTermica DOUBLE PRECISION,
  BStandardSerie INTEGER,
  BinarioScorrevole INTEGER,
  Serie01 VARCHAR(30),
  Codice01 VARCHAR(30),
  Serie02 VARCHAR(30),
  Codice02 VARCHAR(30),
  Serie03 VARCHAR(30),
  Codice03 VARCHAR(30),
  Serie04 VARCHAR(30),
  Codice04 VARCHAR(30),
  Serie05 VARCHAR(30),
  Codice05 VARCHAR(30),
  Serie06 VARCHAR(30),
  Codice06 VARCHAR(30),
  Serie07 VARCHAR(30),
  Codice07 VARCHAR(30),
  Serie08 VARCHAR(30),
  Codice08 VARCHAR(30),
  Serie09 VARCHAR(30),
  Codice09 VARCHAR(30),
  Serie10 VARCHAR(30),
  Codice10 VARCHAR(30),
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE INDEX TermoTrasmItemSections_Item ON TermoTrasmItemSections (OwnerKey, Label);
CREATE TABLE FormuleUf (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Variante VARCHAR(40),
  Materiale VARCHAR(30),
  Serie VARCHAR(30),
  SerieAlternativa VARCHAR(30),
  TipoTelaio INTEGER,
  Profilo VARCHAR(30),
  TipoAnta INTEGER,
  NumeroAnte INTEGER,
  ConTaglioTermico INTEGER,
  Spessore VARCHAR(20),
  m_formula DOUBLE PRECISION,
  q_formula DOUBLE PRECISION
);
CREATE INDEX FormuleUf_Serie ON FormuleUf (Materiale, Serie);
CREATE TABLE TermoTrasmMontantiTraversi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Variante VARCHAR(40),
  Serie VARCHAR(30),
  Codice VARCHAR(30),
  Tipo INTEGER,
  Forma INTEGER,
  FormaMin INTEGER,
  FormaMax INTEGER,
  SpessoreMin DOUBLE PRECISION,
  SpessoreMax DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION,
  TrasmittanzaTermica DOUBLE PRECISION
);
CREATE INDEX TermoTrasmMontantiTraversi_Serie ON TermoTrasmMontantiTraversi (Serie, Codice);
-- Reference tables of the calculation: profiles, materials, shutter resistances, variants, Uw
-- limits, and the shading lists (Lista 1 colour, 2 solar factor, 3 position, 4 transparency).
CREATE TABLE TTProfili (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  LineaEstetica VARCHAR(50),
  b_taglio_termico DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice)
);
CREATE TABLE TTMateriali (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  KeyId VARCHAR(255),
  Descrizione VARCHAR(255)
);
CREATE TABLE TTMaterialiSerie (
  Serie VARCHAR(30) NOT NULL PRIMARY KEY,
  IdMateriale INTEGER
);
CREATE TABLE TTResistenzeSchermo (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  KeyId VARCHAR(255),
  Rsh DOUBLE PRECISION
);
CREATE TABLE TTVarianti (
  Variante VARCHAR(40) NOT NULL PRIMARY KEY
);
CREATE TABLE TTLimitiUw (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descrizione VARCHAR(255),
  TrasmTermica DOUBLE PRECISION,
  UgMax DOUBLE PRECISION
);
CREATE TABLE TTSchermature (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Lista INTEGER NOT NULL,
  KeyId VARCHAR(255),
  Valore INTEGER
);
CREATE INDEX TTSchermature_Lista ON TTSchermature (Lista);
CREATE TABLE TTSchermatureTauRho (
  IdColore INTEGER NOT NULL,
  IdTrasparenza INTEGER NOT NULL,
  Trasmittanza DOUBLE PRECISION,
  Riflettanza DOUBLE PRECISION,
  PRIMARY KEY (IdColore, IdTrasparenza)
);
-- Transmittance values of glass edges, panels, profile combinations (with defaults per series),
-- glasses, and of mullions and transoms over profiles and glass.
CREATE TABLE TTPsiVetri (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Chiave INTEGER,
  Descrizione VARCHAR(255),
  TrasmLineare DOUBLE PRECISION
);
CREATE TABLE TTPannelli (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL DEFAULT '',
  TrasmittanzaTermica DOUBLE PRECISION,
  TrasmittanzaLineare DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice, Trattamento)
);
CREATE TABLE TTProfiliCombinazioni (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Variante VARCHAR(40),
  Serie01 VARCHAR(30),
  Codice01 VARCHAR(30),
  Serie02 VARCHAR(30),
  Codice02 VARCHAR(30),
  Serie03 VARCHAR(30),
  Codice03 VARCHAR(30),
  Serie04 VARCHAR(30),
  Codice04 VARCHAR(30),
  Serie05 VARCHAR(30),
  Codice05 VARCHAR(30),
  Serie06 VARCHAR(30),
  Codice06 VARCHAR(30),
  Serie07 VARCHAR(30),
  Codice07 VARCHAR(30),
  Serie08 VARCHAR(30),
  Codice08 VARCHAR(30),
  Serie09 VARCHAR(30),
  Codice09 VARCHAR(30),
  Serie10 VARCHAR(30),
  Codice10 VARCHAR(30),
  Tipo INTEGER NOT NULL DEFAULT 0,
  TrasmittanzaTermica DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE INDEX TTProfiliCombinazioni_Serie ON TTProfiliCombinazioni (Serie01, Codice01);
CREATE TABLE TTProfiliDefault (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Serie VARCHAR(30) NOT NULL,
  Variante VARCHAR(40),
  TrasmittanzaTermica DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE TABLE TTVetri (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Chiave INTEGER,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL DEFAULT '',
  TrasmittanzaTermica DOUBLE PRECISION,
  TrasmittanzaLineare DOUBLE PRECISION,
  VetroIsolante INTEGER,
  Costo DOUBLE PRECISION,
  Spessore DOUBLE PRECISION,
  BassoEmissivo INTEGER NOT NULL DEFAULT 0,
  Intercalare INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TTVetri_Codice ON TTVetri (Serie, Codice, Trattamento);
CREATE TABLE TTLineariSuProfili (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  KeyId VARCHAR(255),
  Trasmlineare DOUBLE PRECISION
);
CREATE TABLE TTLineariSuVetri (
  IdMateriale INTEGER NOT NULL,
  Flag1 INTEGER NOT NULL,
  Flag2 INTEGER NOT NULL,
  SpessoreMin DOUBLE PRECISION,
  SpessoreMax DOUBLE PRECISION,
  TrasmLineare DOUBLE PRECISION
);
CREATE TABLE TTLineariVetri (
  IdMateriale INTEGER NOT NULL,
  BassoEmissivo INTEGER NOT NULL,
  Intercalare INTEGER NOT NULL,
  TrasmLineare DOUBLE PRECISION,
  PRIMARY KEY (IdMateriale, BassoEmissivo, Intercalare)
);

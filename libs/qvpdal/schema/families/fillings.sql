-- Fillings: the catalogue (glass values kept as one text of numbers separated by '|', glazing-bead
-- codes with '|' for the path separator) and the profiles a filling belongs to.
CREATE TABLE Riempimenti (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Codice VARCHAR(32) NOT NULL UNIQUE,
  Tipologia VARCHAR(50),
  Descrizione VARCHAR(255),
  IRD VARCHAR(22),
  Tolleranza DOUBLE PRECISION,
  SerieProfilo VARCHAR(31),
  SpessoreVetro DOUBLE PRECISION,
  InfoVetri VARCHAR(255),
  SpazioUtile DOUBLE PRECISION,
  SpazioUtile2 DOUBLE PRECISION,
  CodiceFermavetro VARCHAR(50),
  CodiceFermavetro2 VARCHAR(50),
  TypeFermavetri INTEGER,
  Tipo INTEGER
);
CREATE INDEX Riempimenti_Serie ON Riempimenti (SerieProfilo, Tipologia);
CREATE TABLE RiempimentiProfili (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  CodiceRiempimento VARCHAR(32) NOT NULL,
  SerieProfilo VARCHAR(31) NOT NULL
);
-- The accessories of a filling, keyed by its code, thickness, glass values and useful spaces.
CREATE TABLE RiempimentiAccessori (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  CodiceRiempimento VARCHAR(255),
  SpessoreVetro DOUBLE PRECISION NOT NULL DEFAULT 0,
  InfoVetri VARCHAR(255) NOT NULL DEFAULT '',
  SpazioUtile VARCHAR(255) NOT NULL DEFAULT '0.00',
  SpazioUtile2 VARCHAR(255) NOT NULL DEFAULT '0.00',
  Tipo INTEGER,
  Marca VARCHAR(255),
  Serie VARCHAR(255),
  Codice VARCHAR(255),
  ItemDescr VARCHAR(255),
  NumBase INTEGER,
  Opzionale INTEGER,
  DimCalc INTEGER,
  FormulaL VARCHAR(255),
  FormulaH VARCHAR(255),
  FormulaR VARCHAR(255),
  CorrMl DOUBLE PRECISION,
  CorrMqL DOUBLE PRECISION,
  CorrMqH DOUBLE PRECISION,
  AngoloDX INTEGER,
  AngoloSX INTEGER,
  EreditaColore INTEGER,
  Direzione INTEGER,
  DimRif INTEGER,
  Step DOUBLE PRECISION,
  NumMax INTEGER,
  LimInfRange DOUBLE PRECISION,
  LimSupRange DOUBLE PRECISION,
  Parametrica INTEGER,
  FormulaR2 VARCHAR(255),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  FormulaDist VARCHAR(255),
  DimRifDist INTEGER,
  Predefinito INTEGER,
  Flag_Tratt_Sup INTEGER,
  GruppoId INTEGER
);
CREATE INDEX RiempimentiAccessori_Codice ON RiempimentiAccessori (CodiceRiempimento);
-- A filling combined with two profiles: their DXF paths as stored (bars for backslashes) and keys.
CREATE TABLE RiempimentiCombinazioni (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  CodiceRiempimento VARCHAR(32) NOT NULL,
  SpessoreVetro DOUBLE PRECISION,
  InfoVetri VARCHAR(255),
  SpazioUtile VARCHAR(11),
  SpazioUtile2 VARCHAR(11),
  PercorsoProfilo1 VARCHAR(255),
  PercorsoProfilo2 VARCHAR(255),
  ProfiloId1 INTEGER,
  ProfiloId2 INTEGER,
  Tipo INTEGER
);
CREATE INDEX RiempimentiCombinazioni_Codice ON RiempimentiCombinazioni (CodiceRiempimento);

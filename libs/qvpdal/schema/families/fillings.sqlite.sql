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

-- Floor and roof kits of a series and type (Modificato 0 the plain set, 1 the changed set).
CREATE TABLE Solai (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Modificato INTEGER NOT NULL DEFAULT 0,
  Serie VARCHAR(59) NOT NULL,
  Tipo INTEGER NOT NULL,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29)
);
CREATE INDEX Solai_Serie ON Solai (Modificato, Serie, Tipo);
-- Accessory rules of floors and roofs under a key (an empty key: the common rules).
CREATE TABLE RegoleSolai (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  TipoSolaio INTEGER NOT NULL DEFAULT 0,
  Chiave VARCHAR(59) NOT NULL DEFAULT '',
  CodiceProf VARCHAR(31),
  Tipo INTEGER,
  Marca VARCHAR(30) NOT NULL DEFAULT '',
  Serie VARCHAR(30),
  Codice VARCHAR(30),
  ItemDescr VARCHAR(100),
  Categoria VARCHAR(29),
  Classe VARCHAR(31),
  UnVend INTEGER,
  NeedColor INTEGER,
  NumBase INTEGER,
  Opzionale INTEGER,
  DimCalc INTEGER,
  FormulaL VARCHAR(25),
  FormulaH VARCHAR(25),
  CorrMl DOUBLE PRECISION,
  CorrMqL DOUBLE PRECISION,
  CorrMqH DOUBLE PRECISION,
  AngoloDX INTEGER,
  AngoloSX INTEGER,
  EreditaColore INTEGER,
  Direzione INTEGER,
  Step DOUBLE PRECISION,
  NumMax INTEGER,
  DimRif INTEGER,
  FormulaR VARCHAR(25),
  LimInfRange DOUBLE PRECISION,
  LimSupRange DOUBLE PRECISION,
  Parametrica INTEGER,
  FormulaR2 VARCHAR(25),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  "virtual" INTEGER,
  FormulaDist VARCHAR(25),
  DimRifDist INTEGER
);
CREATE INDEX RegoleSolai_Chiave ON RegoleSolai (Chiave);

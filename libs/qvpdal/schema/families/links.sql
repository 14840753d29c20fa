-- Accessories (and, Tipo 10, profiles: IdAcc a Profili key) linked to a profile, with their rules.
CREATE TABLE ProfiliAccessori (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdProf INTEGER NOT NULL,
  IdAcc INTEGER NOT NULL DEFAULT 0,
  IdProf2 INTEGER NOT NULL DEFAULT 0,
  Stile INTEGER NOT NULL DEFAULT 0,
  Utilizzo VARCHAR(255),
  Tipo INTEGER,
  Marca VARCHAR(30),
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
  FormulaR VARCHAR(27),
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
  FormulaR2 VARCHAR(27),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  HaRegole INTEGER,
  Filtro VARCHAR(254),
  Descr VARCHAR(260),
  GruppoId INTEGER,
  Lung DOUBLE PRECISION,
  peso_min DOUBLE PRECISION,
  peso_max DOUBLE PRECISION,
  "virtual" INTEGER,
  FormulaDist VARCHAR(27),
  DimRifDist INTEGER
);
CREATE INDEX ProfiliAccessori_Prof ON ProfiliAccessori (IdProf, IdAcc);
CREATE INDEX ProfiliAccessori_Prof2 ON ProfiliAccessori (IdProf2);
CREATE INDEX ProfiliAccessori_Stile ON ProfiliAccessori (Stile);
-- Default filters of a style, per facade (0: the style's own).
CREATE TABLE StiliDefault (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Stile INTEGER NOT NULL,
  Facciata INTEGER NOT NULL DEFAULT 0,
  filtro_guid VARCHAR(254)
);
CREATE INDEX StiliDefault_Stile ON StiliDefault (Stile, Facciata);
-- Compatibility rules of a profile and an accessory: groups of three rows (Posizione 1, 2, 3).
CREATE TABLE CompatProfAcc (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdProf INTEGER NOT NULL,
  IdAcc INTEGER NOT NULL,
  Regola INTEGER NOT NULL,
  Posizione INTEGER NOT NULL,
  ProfId INTEGER,
  Tipo_Facciata VARCHAR(50)
);
CREATE INDEX CompatProfAcc_Chiave ON CompatProfAcc (IdProf, IdAcc);
-- Default fixings of a facade (per profile; 0: every profile) and of a style.
CREATE TABLE FissaggiDefault (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdFacciata INTEGER NOT NULL,
  IdProf INTEGER NOT NULL DEFAULT 0,
  filtroguid VARCHAR(254),
  ordine INTEGER NOT NULL DEFAULT 0,
  tipo INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX FissaggiDefault_Chiave ON FissaggiDefault (IdFacciata, IdProf);
CREATE TABLE StileFissaggi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Stile INTEGER NOT NULL,
  Facciata INTEGER NOT NULL DEFAULT 0,
  filtro_guid VARCHAR(254),
  ordine INTEGER NOT NULL DEFAULT 0,
  tipo INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX StileFissaggi_Chiave ON StileFissaggi (Stile, Facciata);

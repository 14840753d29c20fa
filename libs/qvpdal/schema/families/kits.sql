-- Kits: groups, the kits of each group with what selects them, the series of the fitting kits, and
-- the user-default value of each key.
CREATE TABLE KitGruppi (
  Gruppo VARCHAR(29) NOT NULL PRIMARY KEY
);
CREATE TABLE Kits (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Gruppo VARCHAR(29) NOT NULL,
  NomeKit VARCHAR(29) NOT NULL,
  Descr VARCHAR(99),
  Predefinito INTEGER,
  Opzionale INTEGER,
  Collezione INTEGER,
  SerieProf VARCHAR(30) NOT NULL DEFAULT '',
  Macchina VARCHAR(50) NOT NULL DEFAULT '',
  TipoKit INTEGER NOT NULL DEFAULT 0,
  NumAnte INTEGER,
  Apertura INTEGER,
  DimMin INTEGER,
  DimMax INTEGER,
  Maniglia INTEGER,
  Cerniera INTEGER,
  Soglia INTEGER,
  Anta INTEGER,
  Selettore INTEGER,
  ArtOpz INTEGER,
  ArtTratt INTEGER,
  ArtFilter INTEGER,
  Descrizione VARCHAR(255),
  GrpType INTEGER,
  TipoAnta INTEGER,
  CodiceMacro INTEGER,
  UNIQUE (Gruppo, NomeKit)
);
CREATE INDEX Kits_Serie ON Kits (SerieProf, TipoKit);
CREATE INDEX Kits_Collezione ON Kits (Collezione);
CREATE TABLE KitSerieAccessori (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  SerieProf VARCHAR(30) NOT NULL,
  Tipo1 INTEGER,
  Tipo2 INTEGER,
  IDItem INTEGER
);
CREATE TABLE KitUtenti (
  Chiave VARCHAR(100) NOT NULL PRIMARY KEY,
  prdfnt INTEGER
);
CREATE TABLE KitCerniere (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29),
  Opzionale INTEGER,
  Predefinito INTEGER,
  SerieId1 INTEGER,
  SerieId2 INTEGER,
  Tipo1 INTEGER,
  Tipo2 INTEGER,
  Serie1 VARCHAR(30),
  Serie2 VARCHAR(30),
  IdProf1 INTEGER,
  IdProf2 INTEGER,
  GrpType INTEGER,
  Descrizione VARCHAR(255)
);
CREATE INDEX KitCerniere_Serie ON KitCerniere (Serie1, Serie2);
CREATE TABLE KitSoglie (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29),
  Opzionale INTEGER,
  Predefinito INTEGER,
  NumAnte INTEGER,
  Serie1 VARCHAR(30),
  Serie2 VARCHAR(30),
  IdProf1 INTEGER,
  IdProf2 INTEGER,
  GrpType INTEGER,
  Descrizione VARCHAR(255),
  Riporto INTEGER
);
CREATE TABLE KitSpessori (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29),
  Opzionale INTEGER,
  Predefinito INTEGER,
  NumeroAnte INTEGER,
  Serie VARCHAR(30),
  IdProf1 INTEGER,
  GrpType INTEGER,
  Descrizione VARCHAR(255),
  NumeroKit INTEGER,
  LineaEstetica VARCHAR(50)
);
CREATE TABLE KitGruppiAccessori (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descrizione VARCHAR(255),
  Valore INTEGER
);

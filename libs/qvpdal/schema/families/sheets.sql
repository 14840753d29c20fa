-- Technical sheets (by key; the rows of a sheet name it by its key, so a rename is one statement),
-- their openings, kit blocks and kits, and their shape-use pairs with their profiles.
CREATE TABLE SchedeTecniche (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome VARCHAR(50) NOT NULL UNIQUE,
  Descrizione VARCHAR(255)
);
CREATE TABLE SchedTecVani (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdScheda INTEGER NOT NULL,
  CodiceMacro INTEGER NOT NULL,
  NumeroAnte INTEGER NOT NULL,
  CodicePRM VARCHAR(19) NOT NULL,
  TipoAnta INTEGER NOT NULL,
  TelaioBattente INTEGER NOT NULL,
  TelaioScorrevole INTEGER NOT NULL,
  ConOvaline INTEGER NOT NULL,
  ConDoghe INTEGER NOT NULL,
  UNIQUE (IdScheda, CodiceMacro, NumeroAnte, CodicePRM, TipoAnta, TelaioBattente, TelaioScorrevole, ConOvaline, ConDoghe)
);
CREATE TABLE SchedTecBlocchiKit (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdVano INTEGER NOT NULL,
  IdBlocco INTEGER NOT NULL,
  Descr VARCHAR(99),
  UNIQUE (IdVano, IdBlocco)
);
CREATE TABLE SchedTecKit (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdVano INTEGER NOT NULL,
  IdBlocco INTEGER NOT NULL,
  GruppoKit VARCHAR(29),
  Kit VARCHAR(50)
);
CREATE INDEX SchedTecKit_Vano ON SchedTecKit (IdVano, IdBlocco);
CREATE TABLE SchedTecFU (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdScheda INTEGER NOT NULL,
  Forma INTEGER NOT NULL,
  Utilizzo INTEGER NOT NULL,
  UNIQUE (IdScheda, Forma, Utilizzo)
);
CREATE TABLE SchedTecProfili (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdScheda INTEGER NOT NULL,
  Forma INTEGER NOT NULL,
  Utilizzo INTEGER NOT NULL,
  Serie VARCHAR(29),
  Codice VARCHAR(30)
);
CREATE INDEX SchedTecProfili_Scheda ON SchedTecProfili (IdScheda, Forma, Utilizzo);

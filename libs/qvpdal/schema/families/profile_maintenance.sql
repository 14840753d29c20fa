-- Substitution marks of profiles, the node check of a series.
ALTER TABLE Profili ADD COLUMN Sostituisci INTEGER;
ALTER TABLE Profili ADD COLUMN no_spuntatura INTEGER;
ALTER TABLE Serie ADD COLUMN CheckNodi INTEGER;
CREATE INDEX ComponentiProfilo_Compostino ON ComponentiProfilo (ProfCompostinoId);
-- Profile pairs whose message about different chambers is not shown.
CREATE TABLE NoMsgCamereDiverse (
  Serie1 VARCHAR(30) NOT NULL,
  Codice1 VARCHAR(30) NOT NULL,
  Serie2 VARCHAR(30) NOT NULL,
  Codice2 VARCHAR(30) NOT NULL,
  PRIMARY KEY (Serie1, Codice1, Serie2, Codice2)
);
-- Fixings stored for a node.
CREATE TABLE FissaggiNodo (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  TipoNodo INTEGER NOT NULL,
  IdProfilo INTEGER NOT NULL,
  IdProfiloAdiacente INTEGER NOT NULL,
  IdAccessorio INTEGER NOT NULL,
  Lato INTEGER NOT NULL,
  Passo DOUBLE PRECISION,
  Serie VARCHAR(30) NOT NULL,
  Quantita INTEGER
);
CREATE INDEX FissaggiNodo_Chiave ON FissaggiNodo (TipoNodo, IdProfilo, IdProfiloAdiacente);
-- Versions of the catalogue archives.
CREATE TABLE VersioniArchivi (
  Gammista VARCHAR(13) NOT NULL,
  Versione VARCHAR(50),
  num_versione INTEGER
);

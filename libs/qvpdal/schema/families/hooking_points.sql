-- Hooking-point categories and their users (profiles and accessories).
CREATE TABLE CategoriePtoAgg (
  IdPuntoAggancio VARCHAR(50) NOT NULL PRIMARY KEY,
  NomeCategoria VARCHAR(100),
  Utilizzi VARCHAR(255),
  DoppioSuRiporto INTEGER,
  ProfiloInBasso INTEGER,
  ProfiloInAlto INTEGER,
  ProfiloADestra INTEGER,
  ProfiloASinistra INTEGER,
  FermaVFermaP INTEGER,
  BattScorr INTEGER
);
CREATE TABLE PtoAggUtentiProf (
  IdPuntoAggancio VARCHAR(50) NOT NULL,
  SerieProf VARCHAR(30) NOT NULL,
  CodiceProf VARCHAR(30) NOT NULL,
  PRIMARY KEY (IdPuntoAggancio, SerieProf, CodiceProf)
);
CREATE INDEX PtoAggUtentiProf_Profilo ON PtoAggUtentiProf (SerieProf, CodiceProf);
CREATE TABLE PtoAggUtentiAcc (
  IdPuntoAggancio VARCHAR(50) NOT NULL,
  MarcaAcc VARCHAR(30) NOT NULL,
  SerieAcc VARCHAR(30) NOT NULL,
  CodiceAcc VARCHAR(30) NOT NULL,
  PRIMARY KEY (IdPuntoAggancio, MarcaAcc, SerieAcc, CodiceAcc)
);
CREATE INDEX PtoAggUtentiAcc_Accessorio ON PtoAggUtentiAcc (MarcaAcc, SerieAcc, CodiceAcc);

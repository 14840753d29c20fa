-- The new-job record of each user, the jobs moved into a lot, the lines of the price lists and
-- the estimate tables of a job.
CREATE TABLE NuoveCommesse (
  ChiaveUtente VARCHAR(15) NOT NULL PRIMARY KEY,
  NomeCommessa VARCHAR(29),
  Descrizione VARCHAR(255),
  Commessa INTEGER,
  IDUnivoco VARCHAR(6),
  qvc VARCHAR(255),
  uso VARCHAR(255)
);
CREATE TABLE CommesseInLotto (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE INDEX CommesseInLotto_Nome ON CommesseInLotto (NomeCommessa);
CREATE TABLE ListiniDettaglio (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeList VARCHAR(29) NOT NULL,
  Codice VARCHAR(50),
  Prezzo DOUBLE PRECISION
);
CREATE INDEX ListiniDettaglio_Nome ON ListiniDettaglio (NomeList);
CREATE TABLE PrevTestataCommesse (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTestataCommesse_Nome ON PrevTestataCommesse (NomeCommessa);
CREATE TABLE PrevSpeseLav (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevSpeseLav_Nome ON PrevSpeseLav (NomeCommessa);
CREATE TABLE PrevSpeseVarie (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevSpeseVarie_Nome ON PrevSpeseVarie (NomeCommessa);
CREATE TABLE PrevTipLib (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTipLib_Nome ON PrevTipLib (NomeCommessa);
CREATE TABLE PrevTipLibPrezzi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTipLibPrezzi_Nome ON PrevTipLibPrezzi (NomeCommessa);
CREATE TABLE PrevAcc (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevAcc_Nome ON PrevAcc (NomeCommessa);
CREATE TABLE PrevProf (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevProf_Nome ON PrevProf (NomeCommessa);
CREATE TABLE PrevVetri (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevVetri_Nome ON PrevVetri (NomeCommessa);
CREATE TABLE PrevPan (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevPan_Nome ON PrevPan (NomeCommessa);
CREATE TABLE PrevAccPrezzi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevAccPrezzi_Nome ON PrevAccPrezzi (NomeCommessa);
CREATE TABLE PrevProfPrezzi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevProfPrezzi_Nome ON PrevProfPrezzi (NomeCommessa);
CREATE TABLE PrevPanPrezzi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevPanPrezzi_Nome ON PrevPanPrezzi (NomeCommessa);
CREATE TABLE PrevVetriPrezzi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevVetriPrezzi_Nome ON PrevVetriPrezzi (NomeCommessa);

-- The name rows of the block and structure libraries (NomeFile: the full path, "|" for each backslash; Rif:
-- the folder row that holds the file, families/blocks.*.sql).
CREATE TABLE NomiBlocchi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeFile VARCHAR(259) NOT NULL UNIQUE,
  NomeBlk VARCHAR(100),
  Rif INTEGER NOT NULL DEFAULT 0,
  FileName VARCHAR(255),
  TipoBloccoId INTEGER,
  DoorWin INTEGER,
  TipoPRMId INTEGER,
  NumAnte INTEGER,
  Descr VARCHAR(255)
);
CREATE INDEX NomiBlocchi_Rif ON NomiBlocchi (Rif);
CREATE TABLE NomiStrutture (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeFile VARCHAR(259) NOT NULL UNIQUE,
  NomeStr VARCHAR(100),
  Rif INTEGER NOT NULL DEFAULT 0,
  FileName VARCHAR(255),
  Descr VARCHAR(255),
  Testo3 VARCHAR(255),
  FlussoProduttivo VARCHAR(50)
);
CREATE INDEX NomiStrutture_Rif ON NomiStrutture (Rif);
-- The blocks of a series and line: their type and the selectors A, B, C of the type.
CREATE TABLE BlocchiSerieLinea (
  IdBlocco INTEGER NOT NULL,
  Serie VARCHAR(30) NOT NULL,
  Linea VARCHAR(50) NOT NULL,
  Tipo INTEGER NOT NULL,
  A INTEGER NOT NULL DEFAULT 0,
  B INTEGER NOT NULL DEFAULT 0,
  C INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX BlocchiSerieLinea_Serie ON BlocchiSerieLinea (Serie, Linea, Tipo);
-- Production flows, customer orders and trolley configurations.
CREATE TABLE FlussiProduttivi (
  Codice VARCHAR(50) NOT NULL PRIMARY KEY,
  Descrizione VARCHAR(100)
);
CREATE TABLE CommesseBlocchi (
  Anno VARCHAR(30) NOT NULL,
  Numero VARCHAR(30) NOT NULL,
  FlussoProduttivo VARCHAR(50),
  Ubicazione VARCHAR(100),
  PRIMARY KEY (Anno, Numero)
);
CREATE TABLE ConfigurazioniCarrello (
  Chiave VARCHAR(50) NOT NULL PRIMARY KEY,
  num_carrelli_prof INTEGER,
  num_comparti_prof INTEGER,
  num_pezzi_comparto_prof INTEGER,
  separa_per_tipo_prof INTEGER,
  carrello_per_tipo_prof INTEGER,
  bilanciamento_prof INTEGER,
  tipo_montante_prof INTEGER,
  tipo_traverso_prof INTEGER,
  tipo_fascia_prof INTEGER,
  tipo_zoccolo_prof INTEGER,
  tipo_cambio_battuta_prof INTEGER,
  tipo_riporto_vert_prof INTEGER,
  tipo_fermavetro_prof INTEGER,
  tipo_fermapannello_prof INTEGER,
  tipo_oval_doga_prof INTEGER,
  num_carrelli_cornici INTEGER,
  num_comparti_cornici INTEGER,
  separa_telai_ante_cornici INTEGER,
  separa_per_commessa_cornici INTEGER
);

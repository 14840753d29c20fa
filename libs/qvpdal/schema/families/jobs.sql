-- Job orders: jobs, their estimates and orders, items, legends, optimisation rows; lots and the
-- jobs in them; price lists, clients, sites, the firm; the counters of the unique numbers.
CREATE TABLE Commesse (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL UNIQUE,
  Descrizione VARCHAR(254),
  Utente VARCHAR(49),
  Ordine INTEGER,
  AnnoArchiviazione INTEGER,
  AnnoCreaz INTEGER,
  MeseCreaz INTEGER,
  GiornoCreaz INTEGER,
  AnnoMod INTEGER,
  MeseMod INTEGER,
  GiornoMod INTEGER,
  InLotto INTEGER NOT NULL DEFAULT 0,
  IfcFile INTEGER NOT NULL DEFAULT 0,
  IdCliente INTEGER,
  IdCantiere INTEGER,
  AnnoOrd INTEGER,
  MeseOrd INTEGER,
  GiornoOrd INTEGER,
  AnnoCons INTEGER,
  MeseCons INTEGER,
  GiornoCons INTEGER,
  Esportata INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE EsportazioniCommesse (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Valore1 INTEGER,
  Valore2 INTEGER,
  Valore3 INTEGER,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE TABLE CommesseInOrdine (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdStato INTEGER,
  NomeCommOrdine VARCHAR(29) NOT NULL UNIQUE,
  Data VARCHAR(19),
  IDUnivoco VARCHAR(6),
  IDUnivoco100 VARCHAR(6),
  IDUnivoco200 VARCHAR(6),
  IDUnivoco300 VARCHAR(6),
  IDUnivoco400 VARCHAR(6),
  IDUnivoco500 VARCHAR(6),
  IDUnivoco600 VARCHAR(6),
  IDUnivoco700 VARCHAR(6),
  IDUnivoco800 VARCHAR(6),
  IDUnivoco900 VARCHAR(6)
);
CREATE INDEX CommesseInOrdine_IDUnivoco ON CommesseInOrdine (IDUnivoco);
CREATE INDEX CommesseInOrdine_Stato ON CommesseInOrdine (IdStato);
CREATE TABLE StatoCommesse (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Commessa INTEGER NOT NULL DEFAULT 0,
  Descrizione VARCHAR(255),
  Utente VARCHAR(254),
  ChiaveUtente VARCHAR(15),
  Stato1 INTEGER,
  Stato2 INTEGER
);
CREATE INDEX StatoCommesse_Nome ON StatoCommesse (NomeCommessa);
CREATE TABLE CommesseInPreventivo (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  IdStato INTEGER NOT NULL,
  Data VARCHAR(19)
);
CREATE INDEX CommesseInPreventivo_Stato ON CommesseInPreventivo (IdStato);
CREATE TABLE VociCommessa (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  label VARCHAR(50) NOT NULL,
  prezzo DOUBLE PRECISION,
  Numero_Porte DOUBLE PRECISION,
  Numero_Finestre DOUBLE PRECISION,
  Numero_Joint DOUBLE PRECISION,
  TipoStruttura INTEGER,
  tipo_apertura INTEGER,
  Quantita INTEGER,
  Posizione INTEGER,
  str_origine VARCHAR(255),
  SerieProfili VARCHAR(50),
  SeriePannelli VARCHAR(50),
  SerieVetri VARCHAR(50),
  Descrizione VARCHAR(255),
  Ubicazione VARCHAR(50),
  FileStruttura VARCHAR(255),
  IdStruttura INTEGER,
  UNIQUE (NomeCommessa, label)
);
CREATE TABLE LegendaCommessa (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  label VARCHAR(50) NOT NULL,
  Legenda VARCHAR(255)
);
CREATE INDEX LegendaCommessa_Commessa ON LegendaCommessa (NomeCommessa, label);
CREATE TABLE OttimizzazioneCommessa (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeCommessa VARCHAR(29) NOT NULL,
  Serie VARCHAR(50),
  Codice VARCHAR(50),
  Lunghezza VARCHAR(50)
);
CREATE INDEX OttimizzazioneCommessa_Commessa ON OttimizzazioneCommessa (NomeCommessa, Serie, Codice);
CREATE TABLE OttimizzazioneLotto (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeLotto VARCHAR(29) NOT NULL,
  Serie VARCHAR(50),
  Codice VARCHAR(50),
  Lunghezza VARCHAR(50)
);
CREATE INDEX OttimizzazioneLotto_Lotto ON OttimizzazioneLotto (NomeLotto, Serie, Codice);
CREATE TABLE Lotti (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome VARCHAR(29) NOT NULL UNIQUE,
  Descrizione VARCHAR(255),
  Utente VARCHAR(254),
  IDUnivocoLotto VARCHAR(12) UNIQUE,
  Stato INTEGER
);
CREATE TABLE CommesseInLotti (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeLotto VARCHAR(29) NOT NULL,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE INDEX CommesseInLotti_Lotto ON CommesseInLotti (NomeLotto);
CREATE TABLE Listini (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeList VARCHAR(29) NOT NULL UNIQUE,
  Descr VARCHAR(255),
  Ricarico DOUBLE PRECISION,
  Sconto DOUBLE PRECISION,
  CostoOrario DOUBLE PRECISION,
  CostoVetro DOUBLE PRECISION,
  CostoPannello DOUBLE PRECISION,
  CostoAccessori DOUBLE PRECISION,
  Valuta INTEGER,
  AnnoData INTEGER,
  MeseData INTEGER,
  GiornoData INTEGER
);
CREATE TABLE Clienti (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  RagioneSociale VARCHAR(99),
  Indirizzo VARCHAR(49),
  Localita VARCHAR(79),
  Cap VARCHAR(19),
  Provincia VARCHAR(29),
  Nazione VARCHAR(9),
  Email VARCHAR(49),
  Telefono VARCHAR(19),
  Fax VARCHAR(19),
  Cellulare VARCHAR(19),
  PartitaIva VARCHAR(19),
  CodiceFiscale VARCHAR(19),
  Listino INTEGER,
  Sconto INTEGER,
  Codice VARCHAR(29),
  Note VARCHAR(99)
);
CREATE TABLE Cantieri (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  RagioneSociale VARCHAR(99),
  Indirizzo VARCHAR(49),
  Localita VARCHAR(79),
  Cap VARCHAR(19),
  Provincia VARCHAR(29),
  Nazione VARCHAR(9),
  Email VARCHAR(49),
  Telefono VARCHAR(19),
  Fax VARCHAR(19),
  IdCliente INTEGER
);
CREATE INDEX Cantieri_Cliente ON Cantieri (IdCliente);
CREATE TABLE DatiAzienda (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  RagSoc VARCHAR(99),
  Descr1 VARCHAR(255),
  Descr2 VARCHAR(255),
  AltreInfo VARCHAR(1000),
  codice_assistenza VARCHAR(20)
);
CREATE TABLE ContatoriJob (
  Chiave VARCHAR(2) NOT NULL PRIMARY KEY,
  ProgressivoJob VARCHAR(4)
);
CREATE TABLE ContatoriLotti (
  Chiave VARCHAR(2) NOT NULL PRIMARY KEY,
  ProgressivoLot VARCHAR(10)
);

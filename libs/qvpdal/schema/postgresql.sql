-- Design database schema (PostgreSQL). See README.md beside this file.
-- Statements end with ';' at the end of a line.

CREATE TABLE Versione (
  Versione VARCHAR(9) NOT NULL
);
CREATE TABLE Opzioni (
  Nome VARCHAR(50) NOT NULL PRIMARY KEY,
  Valore DOUBLE PRECISION,
  Descr VARCHAR(255),
  Item VARCHAR(255)
);
CREATE TABLE LdtAccessori (
  PkId SERIAL PRIMARY KEY,
  CodCompatLink INTEGER NOT NULL DEFAULT 0,
  SerieProfilo1 VARCHAR(30) NOT NULL DEFAULT '',
  CodiceProfilo1 VARCHAR(30) NOT NULL DEFAULT '',
  SerieProfilo2 VARCHAR(30) NOT NULL DEFAULT '',
  CodiceProfilo2 VARCHAR(30) NOT NULL DEFAULT '',
  SerieProfilo3 VARCHAR(30) NOT NULL DEFAULT '',
  CodiceProfilo3 VARCHAR(30) NOT NULL DEFAULT '',
  SerieProfilo4 VARCHAR(30) NOT NULL DEFAULT '',
  CodiceProfilo4 VARCHAR(30) NOT NULL DEFAULT '',
  Marca VARCHAR(30) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  Marca2 VARCHAR(30) NOT NULL DEFAULT '',
  Serie2 VARCHAR(30) NOT NULL DEFAULT '',
  Codice2 VARCHAR(30) NOT NULL DEFAULT '',
  Quantita INTEGER NOT NULL DEFAULT 0,
  Lung DOUBLE PRECISION NOT NULL DEFAULT 0,
  Ldt VARCHAR(255) NOT NULL DEFAULT '',
  Ldt2 VARCHAR(255) NOT NULL DEFAULT '',
  Ldt3 VARCHAR(255) NOT NULL DEFAULT '',
  Ldt4 VARCHAR(255) NOT NULL DEFAULT '',
  TipoNodo INTEGER NOT NULL DEFAULT 0,
  Direzione INTEGER NOT NULL DEFAULT 0,
  Quota VARCHAR(50) NOT NULL DEFAULT '',
  Quota2 VARCHAR(50) NOT NULL DEFAULT '',
  "Offset" DOUBLE PRECISION NOT NULL DEFAULT 0,
  Step DOUBLE PRECISION NOT NULL DEFAULT 0,
  Apertura INTEGER NOT NULL DEFAULT 0,
  Quota3 VARCHAR(50) NOT NULL DEFAULT '',
  TipoLav INTEGER NOT NULL DEFAULT 0,
  PrioritaCerniera INTEGER NOT NULL DEFAULT 0,
  Quota4 VARCHAR(50) NOT NULL DEFAULT '',
  Disabled INTEGER NOT NULL DEFAULT 0,
  Offset1 DOUBLE PRECISION NOT NULL DEFAULT 0,
  Step1 DOUBLE PRECISION NOT NULL DEFAULT 0,
  Quantita1 INTEGER NOT NULL DEFAULT 0,
  LMIN DOUBLE PRECISION NOT NULL DEFAULT 0,
  LMAX DOUBLE PRECISION NOT NULL DEFAULT 0,
  LStep DOUBLE PRECISION NOT NULL DEFAULT 0,
  HMIN DOUBLE PRECISION NOT NULL DEFAULT 0,
  HMAX DOUBLE PRECISION NOT NULL DEFAULT 0,
  HStep DOUBLE PRECISION NOT NULL DEFAULT 0,
  Tabella VARCHAR(255) NOT NULL DEFAULT '',
  Tabella1 VARCHAR(255) NOT NULL DEFAULT '',
  Macchina VARCHAR(50) NOT NULL DEFAULT '',
  Descrizione VARCHAR(50) NOT NULL DEFAULT '',
  Gammista VARCHAR(13) NOT NULL DEFAULT '',
  Lk INTEGER NOT NULL DEFAULT 0,
  Aggiunto INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX LdtAccessori_Kind ON LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1);
CREATE INDEX LdtAccessori_Ldt ON LdtAccessori (Ldt);
CREATE INDEX LdtAccessori_Ldt2 ON LdtAccessori (Ldt2);
CREATE INDEX LdtAccessori_Ldt3 ON LdtAccessori (Ldt3);
CREATE INDEX LdtAccessori_Ldt4 ON LdtAccessori (Ldt4);
CREATE INDEX LdtAccessori_Link ON LdtAccessori (CodCompatLink);
CREATE INDEX LdtAccessori_Machine ON LdtAccessori (Macchina varchar_pattern_ops);
CREATE INDEX LdtAccessori_Code1 ON LdtAccessori (CodiceProfilo1);
CREATE INDEX LdtAccessori_Code2 ON LdtAccessori (CodiceProfilo2);
CREATE INDEX LdtAccessori_Code3 ON LdtAccessori (CodiceProfilo3);
CREATE INDEX LdtAccessori_Code4 ON LdtAccessori (CodiceProfilo4);
CREATE INDEX LdtAccessori_Added ON LdtAccessori (Aggiunto, Macchina varchar_pattern_ops);
CREATE TABLE CodiciSpecifici (
  PkId SERIAL PRIMARY KEY,
  Macchina VARCHAR(50) NOT NULL DEFAULT '',
  Ldt VARCHAR(255) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  SerieBase VARCHAR(30) NOT NULL DEFAULT '',
  CodiceBase VARCHAR(30) NOT NULL DEFAULT ''
);
CREATE INDEX CodiciSpecifici_Ldt ON CodiciSpecifici (Macchina, Ldt);
CREATE TABLE Marche (
  Marca VARCHAR(29) NOT NULL PRIMARY KEY
);
CREATE TABLE MarcheCodifica (
  Marca VARCHAR(29) NOT NULL PRIMARY KEY,
  Codifica VARCHAR(9)
);
CREATE TABLE TipiLavorazione (
  TipoLav INTEGER NOT NULL PRIMARY KEY,
  DescrTipo VARCHAR(255)
);
CREATE TABLE Lavorazioni (
  CodLav INTEGER NOT NULL PRIMARY KEY,
  Descr VARCHAR(255),
  TipoLav INTEGER,
  TelAnta INTEGER,
  Mano INTEGER,
  Apertura INTEGER
);
CREATE TABLE DeltaCjTj (
  Chiave VARCHAR(50) NOT NULL PRIMARY KEY,
  DeltaSquadrette DOUBLE PRECISION,
  DeltaCavallotti DOUBLE PRECISION
);
CREATE TABLE Profili (
  pkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  ldt_root VARCHAR(255),
  UNIQUE (Serie, Codice)
);
CREATE TABLE MobileTimestamp (
  TimestampFile VARCHAR(255) NOT NULL
);
CREATE TABLE MobileMateriali (
  PkId SERIAL PRIMARY KEY,
  IdMateriale INTEGER NOT NULL,
  Quantita INTEGER NOT NULL,
  Magazzino INTEGER NOT NULL,
  Stato INTEGER NOT NULL
);
INSERT INTO Versione (Versione) VALUES ('8.86');
-- The tables of the export families (families/*.sql), appended by make_queries.py.
-- accessories.postgresql.sql
CREATE TABLE Accessori (
  PkId SERIAL PRIMARY KEY,
  Marca VARCHAR(29) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  Categoria VARCHAR(29) NOT NULL DEFAULT '',
  Descrizione VARCHAR(100) NOT NULL DEFAULT '',
  UnVend DOUBLE PRECISION,
  FlagTratt INTEGER NOT NULL DEFAULT 0,
  GruppoStampa VARCHAR(30) NOT NULL DEFAULT '',
  UnMis INTEGER NOT NULL DEFAULT 1,
  Filtro VARCHAR(36) NOT NULL DEFAULT '',
  DescrFiltro VARCHAR(100) NOT NULL DEFAULT '',
  TipoFiltro INTEGER NOT NULL DEFAULT 0,
  Sostituisci INTEGER NOT NULL DEFAULT 0,
  TempoMontaggio DOUBLE PRECISION NOT NULL DEFAULT 0,
  TempoLavorazione DOUBLE PRECISION NOT NULL DEFAULT 0,
  virtual INTEGER NOT NULL DEFAULT 0,
  LevelID INTEGER NOT NULL DEFAULT 0,
  ClasseUso VARCHAR(30) NOT NULL DEFAULT '',
  UsaUnVend INTEGER NOT NULL DEFAULT 0,
  Costo_grezzo DOUBLE PRECISION,
  PerVetro INTEGER NOT NULL DEFAULT 0,
  PerPannello INTEGER NOT NULL DEFAULT 0,
  PerProfilo INTEGER NOT NULL DEFAULT 0,
  UNIQUE (Marca, Serie, Codice)
);
CREATE TABLE MarcheSerie (
  PkId SERIAL PRIMARY KEY,
  Marca VARCHAR(29) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  UNIQUE (Marca, Serie)
);
CREATE TABLE AccessoriColori (
  PkId SERIAL PRIMARY KEY,
  Marca VARCHAR(29) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  TrattSup VARCHAR(20) NOT NULL DEFAULT '',
  CodiceAccTrattato VARCHAR(30) NOT NULL DEFAULT '',
  Colore VARCHAR(30) NOT NULL DEFAULT '',
  CodiceAccCol VARCHAR(30) NOT NULL DEFAULT '',
  Descr VARCHAR(101) NOT NULL DEFAULT '',
  DefTratt INTEGER NOT NULL DEFAULT 0,
  DefCol INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AccessoriAltreClassi (
  PkId SERIAL PRIMARY KEY,
  IdAccessorio INTEGER NOT NULL,
  AltraClasse VARCHAR(30) NOT NULL DEFAULT ''
);
CREATE TABLE AccessoriCollegati (
  PkId SERIAL PRIMARY KEY,
  IdAccessorio INTEGER NOT NULL,
  Tipo INTEGER,
  Marca VARCHAR(30) NOT NULL DEFAULT '',
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  ItemDescr VARCHAR(100) NOT NULL DEFAULT '',
  Categoria VARCHAR(29) NOT NULL DEFAULT '',
  Classe VARCHAR(31) NOT NULL DEFAULT '',
  UnVend INTEGER,
  NeedColor INTEGER NOT NULL DEFAULT 0,
  NumBase INTEGER NOT NULL DEFAULT 0,
  Opzionale INTEGER NOT NULL DEFAULT 0,
  DimCalc INTEGER NOT NULL DEFAULT 0,
  FormulaL VARCHAR(25) NOT NULL DEFAULT '',
  FormulaH VARCHAR(25) NOT NULL DEFAULT '',
  FormulaR VARCHAR(27) NOT NULL DEFAULT '',
  CorrMl DOUBLE PRECISION NOT NULL DEFAULT 0,
  CorrMqL DOUBLE PRECISION NOT NULL DEFAULT 0,
  CorrMqH DOUBLE PRECISION NOT NULL DEFAULT 0,
  AngoloDX INTEGER,
  AngoloSX INTEGER,
  EreditaColore INTEGER NOT NULL DEFAULT 0,
  Direzione INTEGER NOT NULL DEFAULT 0,
  DimRif INTEGER NOT NULL DEFAULT 0,
  Step DOUBLE PRECISION NOT NULL DEFAULT 0,
  NumMax INTEGER NOT NULL DEFAULT 0,
  LimInfRange DOUBLE PRECISION NOT NULL DEFAULT 0,
  LimSupRange DOUBLE PRECISION NOT NULL DEFAULT 0,
  Parametrica INTEGER NOT NULL DEFAULT 0,
  FormulaR2 VARCHAR(27) NOT NULL DEFAULT '',
  LimInfRange2 DOUBLE PRECISION NOT NULL DEFAULT 0,
  LimSupRange2 DOUBLE PRECISION NOT NULL DEFAULT 0,
  DimRif2 INTEGER NOT NULL DEFAULT 0,
  FormulaDist VARCHAR(27) NOT NULL DEFAULT '',
  DimRifDist INTEGER NOT NULL DEFAULT 0,
  SostituisciPadre INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ClassiUso (
  PkId SERIAL PRIMARY KEY,
  ClasseUso VARCHAR(30) NOT NULL DEFAULT '',
  LevelId INTEGER NOT NULL DEFAULT 0,
  MaxOrderLevel INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE NonAccessori (
  PkId SERIAL PRIMARY KEY,
  Tipo INTEGER NOT NULL,
  Serie VARCHAR(30) NOT NULL DEFAULT '',
  Codice VARCHAR(30) NOT NULL DEFAULT '',
  Descrizione VARCHAR(100) NOT NULL DEFAULT '',
  GruppoStampa VARCHAR(30) NOT NULL DEFAULT '',
  Filtro VARCHAR(36) NOT NULL DEFAULT '',
  DescrFiltro VARCHAR(100) NOT NULL DEFAULT '',
  TipoFiltro INTEGER NOT NULL DEFAULT 0,
  UNIQUE (Tipo, Serie, Codice)
);
CREATE TABLE VariabiliStandard (
  PkId SERIAL PRIMARY KEY,
  IdGruppo INTEGER NOT NULL DEFAULT 0,
  nome VARCHAR(25) NOT NULL DEFAULT '',
  descrizione VARCHAR(53) NOT NULL DEFAULT '',
  nozero INTEGER NOT NULL DEFAULT 0,
  noedit INTEGER NOT NULL DEFAULT 0,
  valore VARCHAR(103) NOT NULL DEFAULT '',
  predefinito INTEGER NOT NULL DEFAULT 0,
  variabile_standard_eq VARCHAR(255) NOT NULL DEFAULT ''
);
CREATE TABLE Filtri (
  PkId SERIAL PRIMARY KEY,
  Codice VARCHAR(36) NOT NULL UNIQUE,
  Descr VARCHAR(100) NOT NULL DEFAULT '',
  GruppoId INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Colori (
  PkId SERIAL PRIMARY KEY,
  Codice VARCHAR(30) NOT NULL UNIQUE,
  Descr VARCHAR(100) NOT NULL DEFAULT '',
  Tipo INTEGER,
  RgbOrTexture VARCHAR(255)
);
CREATE TABLE TipiColore (
  PkId SERIAL PRIMARY KEY,
  Descr VARCHAR(29) NOT NULL UNIQUE,
  Tipo INTEGER,
  RgbOrTexture VARCHAR(255)
);
CREATE TABLE TrattamentiSup (
  PkId SERIAL PRIMARY KEY,
  Codice VARCHAR(20) NOT NULL UNIQUE,
  Descr VARCHAR(100) NOT NULL DEFAULT '',
  DescrExt VARCHAR(255) NOT NULL DEFAULT ''
);
CREATE TABLE ClassiTrattamento (
  PkId SERIAL PRIMARY KEY,
  Gruppo VARCHAR(30) NOT NULL DEFAULT '',
  Nome VARCHAR(255) NOT NULL DEFAULT ''
);
CREATE TABLE CodiciMagazzino (
  PkId SERIAL PRIMARY KEY,
  Tipo VARCHAR(4) NOT NULL,
  Chiave1 VARCHAR(30) NOT NULL DEFAULT '',
  Chiave2 VARCHAR(30) NOT NULL DEFAULT '',
  Chiave3 VARCHAR(30) NOT NULL DEFAULT '',
  IdTratt INTEGER NOT NULL DEFAULT 0,
  IdTratt2 INTEGER NOT NULL DEFAULT 0,
  IdColore INTEGER NOT NULL DEFAULT 0,
  IdColore2 INTEGER NOT NULL DEFAULT 0,
  Lunghezza DOUBLE PRECISION NOT NULL DEFAULT 0,
  CodiceMag VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX Accessori_Categoria ON Accessori (Categoria);
CREATE INDEX AccessoriColori_Key ON AccessoriColori (Marca, Serie, Codice, TrattSup);
CREATE INDEX AccessoriAltreClassi_Acc ON AccessoriAltreClassi (IdAccessorio);
CREATE INDEX AccessoriCollegati_Acc ON AccessoriCollegati (IdAccessorio);
CREATE INDEX VariabiliStandard_Nome ON VariabiliStandard (nome);
CREATE INDEX Filtri_Gruppo ON Filtri (GruppoId);
CREATE INDEX CodiciMagazzino_Key ON CodiciMagazzino (Tipo, Chiave1, Chiave2, Chiave3);
-- bars.postgresql.sql
-- Short bars of the design database.
CREATE TABLE BarreCorte (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Multi_Barra INTEGER,
  Lunghezza_Barra DOUBLE PRECISION
);
CREATE INDEX BarreCorte_Profilo ON BarreCorte (Serie, Codice);
-- The bar warehouse (a database of its own): storage, the list of what is available, and the
-- requests, used bars and offcuts of an optimisation.
CREATE TABLE MagazzinoBarre (
  PkId SERIAL PRIMARY KEY,
  Magazzino VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  QtaUtil INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  IdMov INTEGER
);
CREATE INDEX MagazzinoBarre_Profilo ON MagazzinoBarre (Serie, Codice);
CREATE INDEX MagazzinoBarre_IdMov ON MagazzinoBarre (IdMov);
CREATE TABLE OptListaDisponibili (
  PkId SERIAL PRIMARY KEY,
  IdMov INTEGER,
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION
);
CREATE INDEX OptListaDisponibili_IdMov ON OptListaDisponibili (IdMov);
CREATE TABLE OptProfiliOttimizzazione (
  PkId SERIAL PRIMARY KEY,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER
);
CREATE TABLE OptProfiliUtilizzati (
  PkId SERIAL PRIMARY KEY,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER,
  IdMov INTEGER
);
CREATE INDEX OptProfiliUtilizzati_IdMov ON OptProfiliUtilizzati (IdMov);
CREATE TABLE OptProfiliSpezzoni (
  PkId SERIAL PRIMARY KEY,
  Ottimizzazione VARCHAR(50) NOT NULL DEFAULT '',
  Serie VARCHAR(29) NOT NULL DEFAULT '',
  Codice VARCHAR(29) NOT NULL DEFAULT '',
  TrattSupExt VARCHAR(20) NOT NULL DEFAULT '',
  TrattSupInt VARCHAR(20) NOT NULL DEFAULT '',
  ColoreExt VARCHAR(30) NOT NULL DEFAULT '',
  ColoreInt VARCHAR(30) NOT NULL DEFAULT '',
  Qta INTEGER,
  Lunghezza_Barra DOUBLE PRECISION,
  BarFlag INTEGER,
  IdMov INTEGER
);
-- block_lists.postgresql.sql
-- The name rows of the block and structure libraries (NomeFile: the full path, "|" for each backslash; Rif:
-- the folder row that holds the file, families/blocks.*.sql).
CREATE TABLE NomiBlocchi (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
-- blocks.postgresql.sql
-- The folder trees of the block and structure libraries: a folder's name, its parent (0: the top)
-- and its LK. The name rows (families/block_lists.*.sql) name their folder in Rif.
CREATE TABLE CartelleBlocchi (
  PkId SERIAL PRIMARY KEY,
  NomeFileDir VARCHAR(255) NOT NULL,
  Rif INTEGER NOT NULL DEFAULT 0,
  LK INTEGER,
  UNIQUE (Rif, NomeFileDir)
);
CREATE TABLE CartelleStrutture (
  PkId SERIAL PRIMARY KEY,
  NomeFileDir VARCHAR(255) NOT NULL,
  Rif INTEGER NOT NULL DEFAULT 0,
  LK INTEGER,
  UNIQUE (Rif, NomeFileDir)
);
-- catalogue.postgresql.sql
-- Series of profiles (Tipo 1), glass (2) and panels (3).
CREATE TABLE Serie (
  pkid SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL UNIQUE,
  Tipo INTEGER NOT NULL DEFAULT 1,
  Facciata INTEGER NOT NULL DEFAULT 0,
  Lk INTEGER NOT NULL DEFAULT 0,
  Famiglia VARCHAR(50)
);
CREATE INDEX Serie_Tipo ON Serie (Tipo, Serie);
CREATE INDEX Serie_Famiglia ON Serie (Famiglia);
-- The catalogue's columns of a profile.
ALTER TABLE Profili ADD COLUMN Descr VARCHAR(100);
ALTER TABLE Profili ADD COLUMN LevelID INTEGER;
ALTER TABLE Profili ADD COLUMN ClasseUso VARCHAR(50);
ALTER TABLE Profili ADD COLUMN FiltroUID VARCHAR(50);
ALTER TABLE Profili ADD COLUMN Larghezza DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN Altezza DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN Peso DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN LungBarra DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN Composto INTEGER;
ALTER TABLE Profili ADD COLUMN Separa INTEGER;
-- catalogues.postgresql.sql
-- The panel and glass catalogues: series, codes with their numbers, surface treatments.
CREATE TABLE Pannelli (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Descrizione VARCHAR(100),
  Spessore DOUBLE PRECISION,
  MultiploL DOUBLE PRECISION,
  MultiploH DOUBLE PRECISION,
  TolleranzaL DOUBLE PRECISION,
  TolleranzaH DOUBLE PRECISION,
  VE DOUBLE PRECISION,
  VI DOUBLE PRECISION,
  VC DOUBLE PRECISION,
  C1 DOUBLE PRECISION,
  C2 DOUBLE PRECISION,
  SCE DOUBLE PRECISION,
  SCI DOUBLE PRECISION,
  Costo_grezzo DOUBLE PRECISION,
  UNIQUE (Serie, Codice)
);
CREATE INDEX Pannelli_Spessore ON Pannelli (Serie, Spessore);
CREATE TABLE PannelliTrattamenti (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Tratt_Sup VARCHAR(30) NOT NULL,
  PRIMARY KEY (Serie, Codice, Tratt_Sup)
);
CREATE TABLE SeriePannelli (
  Serie VARCHAR(30) NOT NULL PRIMARY KEY
);
CREATE TABLE Vetri (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Descrizione VARCHAR(100),
  Spessore DOUBLE PRECISION,
  MultiploL DOUBLE PRECISION,
  MultiploH DOUBLE PRECISION,
  TolleranzaL DOUBLE PRECISION,
  TolleranzaH DOUBLE PRECISION,
  VE DOUBLE PRECISION,
  VI DOUBLE PRECISION,
  VC DOUBLE PRECISION,
  C1 DOUBLE PRECISION,
  C2 DOUBLE PRECISION,
  SCE DOUBLE PRECISION,
  SCI DOUBLE PRECISION,
  VetroIsolante INTEGER,
  Costo_grezzo DOUBLE PRECISION,
  UNIQUE (Serie, Codice)
);
CREATE INDEX Vetri_Spessore ON Vetri (Serie, Spessore);
CREATE TABLE VetriTrattamenti (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Tratt_Sup VARCHAR(30) NOT NULL,
  PRIMARY KEY (Serie, Codice, Tratt_Sup)
);
CREATE TABLE SerieVetri (
  Serie VARCHAR(30) NOT NULL PRIMARY KEY
);
-- compounds.postgresql.sql
-- The components of compound profiles, each a row naming the compound, the component and the
-- compostino (0: none) by their Profili keys.
CREATE TABLE ComponentiProfilo (
  PkId SERIAL PRIMARY KEY,
  ProfCompostoId INTEGER NOT NULL,
  ProfComponenteId INTEGER NOT NULL,
  Master INTEGER NOT NULL DEFAULT 0,
  OffsetGiunto DOUBLE PRECISION NOT NULL DEFAULT 0,
  SpessoreGiunto DOUBLE PRECISION NOT NULL DEFAULT 0,
  GiuntoAbilitato INTEGER NOT NULL DEFAULT 0,
  PrioritaOrizz INTEGER NOT NULL DEFAULT 0,
  EscludiAcc INTEGER NOT NULL DEFAULT 0,
  ProfCompostinoId INTEGER NOT NULL DEFAULT 0,
  EreditaColore INTEGER,
  Type INTEGER,
  Reference INTEGER,
  "Offset" DOUBLE PRECISION,
  Correction DOUBLE PRECISION,
  MinLimit DOUBLE PRECISION,
  CorrectionL DOUBLE PRECISION,
  CorrectionH DOUBLE PRECISION,
  Force90DegAngles DOUBLE PRECISION,
  Correction90 DOUBLE PRECISION,
  Offset_X DOUBLE PRECISION,
  Offset_Y DOUBLE PRECISION,
  MirrorH INTEGER,
  MirrorV INTEGER,
  Angle DOUBLE PRECISION,
  CorrectionDelta DOUBLE PRECISION,
  CorrectionDelta90 DOUBLE PRECISION
);
CREATE INDEX ComponentiProfilo_Composto ON ComponentiProfilo (ProfCompostoId, ProfComponenteId);
CREATE INDEX ComponentiProfilo_Componente ON ComponentiProfilo (ProfComponenteId);
-- contacts.postgresql.sql
-- Contacts of up to three profiles at a node (on the nodes connection), their fittings, and the
-- glass contacts of a series (main connection).
CREATE TABLE Contatti (
  ID SERIAL PRIMARY KEY,
  NodeType INTEGER NOT NULL DEFAULT 0,
  NodeOrientation INTEGER NOT NULL DEFAULT 0,
  Serie1 VARCHAR(29) NOT NULL DEFAULT '',
  Codice1 VARCHAR(29) NOT NULL DEFAULT '',
  ElementType1 INTEGER NOT NULL DEFAULT 0,
  Serie2 VARCHAR(29) NOT NULL DEFAULT '',
  Codice2 VARCHAR(29) NOT NULL DEFAULT '',
  ElementType2 INTEGER NOT NULL DEFAULT 0,
  Serie3 VARCHAR(29) NOT NULL DEFAULT '',
  Codice3 VARCHAR(29) NOT NULL DEFAULT '',
  CentralProfilePos INTEGER NOT NULL DEFAULT 0,
  Section1View INTEGER NOT NULL DEFAULT 0,
  Section2View INTEGER NOT NULL DEFAULT 0,
  Section3View INTEGER NOT NULL DEFAULT 0,
  S1Side INTEGER NOT NULL DEFAULT 0,
  S2Side INTEGER NOT NULL DEFAULT 0,
  Gap DOUBLE PRECISION NOT NULL DEFAULT 0,
  WeldingCorrection DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT1_Rot90 INTEGER NOT NULL DEFAULT 0,
  RT1_HMirror INTEGER NOT NULL DEFAULT 0,
  RT1_IMirror INTEGER NOT NULL DEFAULT 0,
  RT1_DH DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT1_DI DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT2_Rot90 INTEGER NOT NULL DEFAULT 0,
  RT2_HMirror INTEGER NOT NULL DEFAULT 0,
  RT2_IMirror INTEGER NOT NULL DEFAULT 0,
  RT2_DH DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT2_DI DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT3_Rot90 INTEGER NOT NULL DEFAULT 0,
  RT3_HMirror INTEGER NOT NULL DEFAULT 0,
  RT3_IMirror INTEGER NOT NULL DEFAULT 0,
  RT3_DH DOUBLE PRECISION NOT NULL DEFAULT 0,
  RT3_DI DOUBLE PRECISION NOT NULL DEFAULT 0,
  Angle DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX Contatti_Profili ON Contatti (Serie1, Codice1, Serie2, Codice2);
CREATE TABLE ContattiAccessori (
  PkId SERIAL PRIMARY KEY,
  IdContatto INTEGER,
  Marca VARCHAR(30),
  Serie VARCHAR(30),
  Codice VARCHAR(33),
  Tipo INTEGER,
  Opzionale INTEGER,
  dim_calc INTEGER,
  FormulaL VARCHAR(25),
  FormulaH VARCHAR(25),
  FormulaR VARCHAR(27),
  Corr_ml DOUBLE PRECISION,
  Corr_mq_L DOUBLE PRECISION,
  Corr_mq_H DOUBLE PRECISION,
  AngoloDX INTEGER,
  AngoloSX INTEGER,
  EreditaColore INTEGER,
  Direzione INTEGER,
  Dim_rif INTEGER,
  Step DOUBLE PRECISION,
  Num_max INTEGER,
  Lim_inf_range DOUBLE PRECISION,
  Lim_sup_range DOUBLE PRECISION,
  Riservato INTEGER,
  DescrEst VARCHAR(100),
  FormulaR2 VARCHAR(30),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  Num_base INTEGER,
  Dim_rifdist INTEGER,
  FormulaDist VARCHAR(27)
);
CREATE INDEX ContattiAccessori_Contatto ON ContattiAccessori (IdContatto);
CREATE TABLE ContattiVetro (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  SpessoreVetro DOUBLE PRECISION NOT NULL,
  Tipo INTEGER NOT NULL DEFAULT 0,
  Dx DOUBLE PRECISION,
  Dy DOUBLE PRECISION
);
CREATE INDEX ContattiVetro_Serie ON ContattiVetro (Serie, SpessoreVetro);
-- fillings.postgresql.sql
-- Fillings: the catalogue (glass values kept as one text of numbers separated by '|', glazing-bead
-- codes with '|' for the path separator) and the profiles a filling belongs to.
CREATE TABLE Riempimenti (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  CodiceRiempimento VARCHAR(32) NOT NULL,
  SerieProfilo VARCHAR(31) NOT NULL
);
-- The accessories of a filling, keyed by its code, thickness, glass values and useful spaces.
CREATE TABLE RiempimentiAccessori (
  PkId SERIAL PRIMARY KEY,
  CodiceRiempimento VARCHAR(255),
  SpessoreVetro DOUBLE PRECISION NOT NULL DEFAULT 0,
  InfoVetri VARCHAR(255) NOT NULL DEFAULT '',
  SpazioUtile VARCHAR(255) NOT NULL DEFAULT '0.00',
  SpazioUtile2 VARCHAR(255) NOT NULL DEFAULT '0.00',
  Tipo INTEGER,
  Marca VARCHAR(255),
  Serie VARCHAR(255),
  Codice VARCHAR(255),
  ItemDescr VARCHAR(255),
  NumBase INTEGER,
  Opzionale INTEGER,
  DimCalc INTEGER,
  FormulaL VARCHAR(255),
  FormulaH VARCHAR(255),
  FormulaR VARCHAR(255),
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
  FormulaR2 VARCHAR(255),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  FormulaDist VARCHAR(255),
  DimRifDist INTEGER,
  Predefinito INTEGER,
  Flag_Tratt_Sup INTEGER,
  GruppoId INTEGER
);
CREATE INDEX RiempimentiAccessori_Codice ON RiempimentiAccessori (CodiceRiempimento);
-- A filling combined with two profiles: their DXF paths as stored (bars for backslashes) and keys.
CREATE TABLE RiempimentiCombinazioni (
  PkId SERIAL PRIMARY KEY,
  CodiceRiempimento VARCHAR(32) NOT NULL,
  SpessoreVetro DOUBLE PRECISION,
  InfoVetri VARCHAR(255),
  SpazioUtile VARCHAR(11),
  SpazioUtile2 VARCHAR(11),
  PercorsoProfilo1 VARCHAR(255),
  PercorsoProfilo2 VARCHAR(255),
  ProfiloId1 INTEGER,
  ProfiloId2 INTEGER,
  Tipo INTEGER
);
CREATE INDEX RiempimentiCombinazioni_Codice ON RiempimentiCombinazioni (CodiceRiempimento);
-- floors.postgresql.sql
-- Floor and roof kits of a series and type (Modificato 0 the plain set, 1 the changed set).
CREATE TABLE Solai (
  PkId SERIAL PRIMARY KEY,
  Modificato INTEGER NOT NULL DEFAULT 0,
  Serie VARCHAR(59) NOT NULL,
  Tipo INTEGER NOT NULL,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29)
);
CREATE INDEX Solai_Serie ON Solai (Modificato, Serie, Tipo);
-- Accessory rules of floors and roofs under a key (an empty key: the common rules).
CREATE TABLE RegoleSolai (
  PkId SERIAL PRIMARY KEY,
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
-- hooking_points.postgresql.sql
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
-- job_names.postgresql.sql
-- The parameters of the automatic job names, one row per name key.
CREATE TABLE NomiAutomatici (
  Chiave INTEGER NOT NULL PRIMARY KEY,
  UltimoJob INTEGER,
  Prefisso VARCHAR(10),
  Postfisso VARCHAR(10),
  NumCifre INTEGER
);
-- job_states.postgresql.sql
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
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE INDEX CommesseInLotto_Nome ON CommesseInLotto (NomeCommessa);
CREATE TABLE ListiniDettaglio (
  PkId SERIAL PRIMARY KEY,
  NomeList VARCHAR(29) NOT NULL,
  Codice VARCHAR(50),
  Prezzo DOUBLE PRECISION
);
CREATE INDEX ListiniDettaglio_Nome ON ListiniDettaglio (NomeList);
CREATE TABLE PrevTestataCommesse (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTestataCommesse_Nome ON PrevTestataCommesse (NomeCommessa);
CREATE TABLE PrevSpeseLav (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevSpeseLav_Nome ON PrevSpeseLav (NomeCommessa);
CREATE TABLE PrevSpeseVarie (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevSpeseVarie_Nome ON PrevSpeseVarie (NomeCommessa);
CREATE TABLE PrevTipLib (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTipLib_Nome ON PrevTipLib (NomeCommessa);
CREATE TABLE PrevTipLibPrezzi (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevTipLibPrezzi_Nome ON PrevTipLibPrezzi (NomeCommessa);
CREATE TABLE PrevAcc (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevAcc_Nome ON PrevAcc (NomeCommessa);
CREATE TABLE PrevProf (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevProf_Nome ON PrevProf (NomeCommessa);
CREATE TABLE PrevVetri (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevVetri_Nome ON PrevVetri (NomeCommessa);
CREATE TABLE PrevPan (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevPan_Nome ON PrevPan (NomeCommessa);
CREATE TABLE PrevAccPrezzi (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevAccPrezzi_Nome ON PrevAccPrezzi (NomeCommessa);
CREATE TABLE PrevProfPrezzi (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevProfPrezzi_Nome ON PrevProfPrezzi (NomeCommessa);
CREATE TABLE PrevPanPrezzi (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevPanPrezzi_Nome ON PrevPanPrezzi (NomeCommessa);
CREATE TABLE PrevVetriPrezzi (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Valore DOUBLE PRECISION
);
CREATE INDEX PrevVetriPrezzi_Nome ON PrevVetriPrezzi (NomeCommessa);
-- jobs.postgresql.sql
-- Job orders: jobs, their estimates and orders, items, legends, optimisation rows; lots and the
-- jobs in them; price lists, clients, sites, the firm; the counters of the unique numbers.
CREATE TABLE Commesse (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  Valore1 INTEGER,
  Valore2 INTEGER,
  Valore3 INTEGER,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE TABLE CommesseInOrdine (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  IdStato INTEGER NOT NULL,
  Data VARCHAR(19)
);
CREATE INDEX CommesseInPreventivo_Stato ON CommesseInPreventivo (IdStato);
CREATE TABLE VociCommessa (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  label VARCHAR(50) NOT NULL,
  Legenda VARCHAR(255)
);
CREATE INDEX LegendaCommessa_Commessa ON LegendaCommessa (NomeCommessa, label);
CREATE TABLE OttimizzazioneCommessa (
  PkId SERIAL PRIMARY KEY,
  NomeCommessa VARCHAR(29) NOT NULL,
  Serie VARCHAR(50),
  Codice VARCHAR(50),
  Lunghezza VARCHAR(50)
);
CREATE INDEX OttimizzazioneCommessa_Commessa ON OttimizzazioneCommessa (NomeCommessa, Serie, Codice);
CREATE TABLE OttimizzazioneLotto (
  PkId SERIAL PRIMARY KEY,
  NomeLotto VARCHAR(29) NOT NULL,
  Serie VARCHAR(50),
  Codice VARCHAR(50),
  Lunghezza VARCHAR(50)
);
CREATE INDEX OttimizzazioneLotto_Lotto ON OttimizzazioneLotto (NomeLotto, Serie, Codice);
CREATE TABLE Lotti (
  PkId SERIAL PRIMARY KEY,
  Nome VARCHAR(29) NOT NULL UNIQUE,
  Descrizione VARCHAR(255),
  Utente VARCHAR(254),
  IDUnivocoLotto VARCHAR(12) UNIQUE,
  Stato INTEGER
);
CREATE TABLE CommesseInLotti (
  PkId SERIAL PRIMARY KEY,
  NomeLotto VARCHAR(29) NOT NULL,
  NomeCommessa VARCHAR(29) NOT NULL
);
CREATE INDEX CommesseInLotti_Lotto ON CommesseInLotti (NomeLotto);
CREATE TABLE Listini (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
-- joints.postgresql.sql
-- Joints of a series (one per type) with their dimensions and kit.
CREATE TABLE Giunti (
  Serie VARCHAR(31) NOT NULL,
  Tipo INTEGER NOT NULL,
  Gruppo VARCHAR(29),
  NomeKit VARCHAR(29),
  OffsetSolaio DOUBLE PRECISION,
  Spessore DOUBLE PRECISION,
  Abilitato INTEGER,
  PRIMARY KEY (Serie, Tipo)
);
-- Accessory rules of joints: Insieme 0 the joint's, 1 its spacers, 2 the spacers of mullions.
CREATE TABLE RegoleGiunti (
  PkId SERIAL PRIMARY KEY,
  Insieme INTEGER NOT NULL DEFAULT 0,
  SerieGiunto VARCHAR(31) NOT NULL DEFAULT '',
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
  FormulaH VARCHAR(29),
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
  FormulaR VARCHAR(31),
  LimInfRange DOUBLE PRECISION,
  LimSupRange DOUBLE PRECISION,
  Parametrica INTEGER,
  FormulaR2 VARCHAR(27),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  "virtual" INTEGER,
  FormulaDist VARCHAR(27),
  DimRifDist INTEGER
);
CREATE INDEX RegoleGiunti_Serie ON RegoleGiunti (Insieme, SerieGiunto);
-- kit_rules.postgresql.sql
-- Kit accessory rules: the item of a kit (panel, profile, glass or accessory series), its formulas and
-- eight ranges, each tied to a profile by its key; and the descriptions of the kit groups.
CREATE TABLE KitRegoleAccessori (
  PkId SERIAL PRIMARY KEY,
  Gruppo VARCHAR(29) NOT NULL,
  NomeKit VARCHAR(29) NOT NULL,
  SeriePan VARCHAR(30),
  SerieProf VARCHAR(30),
  SerieVetri VARCHAR(30),
  SerieAcc VARCHAR(30),
  Marca VARCHAR(30),
  Tipo INTEGER,
  Codice VARCHAR(30),
  ItemDescr VARCHAR(102),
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
  Parametrica INTEGER,
  FormulaDist VARCHAR(27),
  DimRifDist INTEGER,
  Step DOUBLE PRECISION,
  NumMax INTEGER,
  FormulaR VARCHAR(31),
  DimRif INTEGER,
  LimInfRange DOUBLE PRECISION,
  LimSupRange DOUBLE PRECISION,
  FormulaR2 VARCHAR(31),
  LimInfRange2 DOUBLE PRECISION,
  LimSupRange2 DOUBLE PRECISION,
  DimRif2 INTEGER,
  FormulaR3 VARCHAR(31),
  LimInfRange3 DOUBLE PRECISION,
  LimSupRange3 DOUBLE PRECISION,
  DimRif3 INTEGER,
  FormulaR4 VARCHAR(31),
  LimInfRange4 DOUBLE PRECISION,
  LimSupRange4 DOUBLE PRECISION,
  DimRif4 INTEGER,
  FormulaR5 VARCHAR(31),
  LimInfRange5 DOUBLE PRECISION,
  LimSupRange5 DOUBLE PRECISION,
  DimRif5 INTEGER,
  FormulaR6 VARCHAR(31),
  LimInfRange6 DOUBLE PRECISION,
  LimSupRange6 DOUBLE PRECISION,
  DimRif6 INTEGER,
  FormulaR7 VARCHAR(31),
  LimInfRange7 DOUBLE PRECISION,
  LimSupRange7 DOUBLE PRECISION,
  DimRif7 INTEGER,
  FormulaR8 VARCHAR(31),
  LimInfRange8 DOUBLE PRECISION,
  LimSupRange8 DOUBLE PRECISION,
  DimRif8 INTEGER,
  IdProfCode1 INTEGER,
  IdProfCode2 INTEGER,
  IdProfCode3 INTEGER,
  IdProfCode4 INTEGER,
  IdProfCode5 INTEGER,
  IdProfCode6 INTEGER,
  IdProfCode7 INTEGER,
  IdProfCode8 INTEGER,
  DefFlg INTEGER,
  SerieProfFlg INTEGER,
  KitRGB VARCHAR(259),
  IDItem INTEGER,
  condparam INTEGER,
  FlagTratt INTEGER
);
CREATE INDEX KitRegoleAccessori_SeriePan ON KitRegoleAccessori (Gruppo, SeriePan);
CREATE INDEX KitRegoleAccessori_SerieProf ON KitRegoleAccessori (Gruppo, SerieProf);
CREATE INDEX KitRegoleAccessori_SerieVetri ON KitRegoleAccessori (Gruppo, SerieVetri);
CREATE INDEX KitRegoleAccessori_SerieAcc ON KitRegoleAccessori (Gruppo, SerieAcc);
CREATE TABLE KitGruppiDescrizioni (
  Gruppo VARCHAR(29) NOT NULL PRIMARY KEY,
  Descrizione VARCHAR(255),
  Tipo INTEGER
);
-- The service data of a kit.
CREATE TABLE KitDatiServizio (
  Gruppo VARCHAR(29) NOT NULL,
  NomeKit VARCHAR(29) NOT NULL,
  colore_coper VARCHAR(99),
  colore_maniglia VARCHAR(99),
  colore_ferr VARCHAR(99),
  sicurezza VARCHAR(103),
  l_vano_min DOUBLE PRECISION,
  l_vano_max DOUBLE PRECISION,
  h_vano_min DOUBLE PRECISION,
  h_vano_max DOUBLE PRECISION,
  peso_max DOUBLE PRECISION,
  macro_PkId INTEGER,
  valore_param VARCHAR(30),
  codice_param VARCHAR(52),
  PRIMARY KEY (Gruppo, NomeKit)
);
CREATE INDEX KitRegoleAccessori_NomeKit ON KitRegoleAccessori (NomeKit);
-- kits.postgresql.sql
-- Kits: groups, the kits of each group with what selects them, the series of the fitting kits, and
-- the user-default value of each key.
CREATE TABLE KitGruppi (
  Gruppo VARCHAR(29) NOT NULL PRIMARY KEY
);
CREATE TABLE Kits (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  Descrizione VARCHAR(255),
  Valore INTEGER
);
-- links.postgresql.sql
-- Accessories (and, Tipo 10, profiles: IdAcc a Profili key) linked to a profile, with their rules.
CREATE TABLE ProfiliAccessori (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  Stile INTEGER NOT NULL,
  Facciata INTEGER NOT NULL DEFAULT 0,
  filtro_guid VARCHAR(254)
);
CREATE INDEX StiliDefault_Stile ON StiliDefault (Stile, Facciata);
-- Compatibility rules of a profile and an accessory: groups of three rows (Posizione 1, 2, 3).
CREATE TABLE CompatProfAcc (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  IdFacciata INTEGER NOT NULL,
  IdProf INTEGER NOT NULL DEFAULT 0,
  filtroguid VARCHAR(254),
  ordine INTEGER NOT NULL DEFAULT 0,
  tipo INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX FissaggiDefault_Chiave ON FissaggiDefault (IdFacciata, IdProf);
CREATE TABLE StileFissaggi (
  PkId SERIAL PRIMARY KEY,
  Stile INTEGER NOT NULL,
  Facciata INTEGER NOT NULL DEFAULT 0,
  filtro_guid VARCHAR(254),
  ordine INTEGER NOT NULL DEFAULT 0,
  tipo INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX StileFissaggi_Chiave ON StileFissaggi (Stile, Facciata);
-- panel_components.postgresql.sql
-- The components of compound panels and glasses: the compound and component keys and the placement values.
CREATE TABLE ComponentiPannello (
  PkId SERIAL PRIMARY KEY,
  PannelloCompostoId INTEGER NOT NULL,
  PannelloComponenteId INTEGER,
  Type INTEGER,
  Reference INTEGER,
  "Offset" DOUBLE PRECISION,
  Correction DOUBLE PRECISION,
  MinLimit DOUBLE PRECISION,
  CorrectionL DOUBLE PRECISION,
  CorrectionH DOUBLE PRECISION,
  Force90DegAngles DOUBLE PRECISION,
  Correction90 DOUBLE PRECISION,
  Offset_X DOUBLE PRECISION,
  Offset_Y DOUBLE PRECISION,
  MirrorH INTEGER,
  MirrorV INTEGER,
  Angle DOUBLE PRECISION,
  CorrectionDelta DOUBLE PRECISION,
  CorrectionDelta90 DOUBLE PRECISION
);
CREATE INDEX ComponentiPannello_Composto ON ComponentiPannello (PannelloCompostoId, PannelloComponenteId);
CREATE TABLE ComponentiVetro (
  PkId SERIAL PRIMARY KEY,
  VetroCompostoId INTEGER NOT NULL,
  VetroComponenteId INTEGER,
  Type INTEGER,
  Reference INTEGER,
  "Offset" DOUBLE PRECISION,
  Correction DOUBLE PRECISION,
  MinLimit DOUBLE PRECISION,
  CorrectionL DOUBLE PRECISION,
  CorrectionH DOUBLE PRECISION,
  Force90DegAngles DOUBLE PRECISION,
  Correction90 DOUBLE PRECISION,
  Offset_X DOUBLE PRECISION,
  Offset_Y DOUBLE PRECISION,
  MirrorH INTEGER,
  MirrorV INTEGER,
  Angle DOUBLE PRECISION,
  CorrectionDelta DOUBLE PRECISION,
  CorrectionDelta90 DOUBLE PRECISION
);
CREATE INDEX ComponentiVetro_Composto ON ComponentiVetro (VetroCompostoId, VetroComponenteId);
-- profile_lists.postgresql.sql
-- Dimensions, lines and forms of use of a profile.
ALTER TABLE Profili ADD COLUMN Linea VARCHAR(50);
ALTER TABLE Profili ADD COLUMN Dimensione VARCHAR(50);
ALTER TABLE Profili ADD COLUMN Forma VARCHAR(11);
ALTER TABLE Profili ADD COLUMN Utilizzo1 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo2 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo3 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo4 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo5 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo6 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo7 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo8 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo9 INTEGER;
ALTER TABLE Profili ADD COLUMN Utilizzo10 INTEGER;
ALTER TABLE Profili ADD COLUMN LMIN DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN LMAX DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN HMIN DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN HMAX DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN Predefinito INTEGER;
ALTER TABLE Profili ADD COLUMN TutteDimens INTEGER;
ALTER TABLE Profili ADD COLUMN bloccaggio_vetro INTEGER;
CREATE INDEX Profili_SerieLineaDim ON Profili (Serie, Linea, Dimensione);
-- Aesthetic lines of profile codes (one may be the main one) and of blocks.
CREATE TABLE LineeEstetiche (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  LineaEstetica VARCHAR(50),
  LineaEsteticaPrincipale INTEGER
);
CREATE INDEX LineeEstetiche_Profilo ON LineeEstetiche (Serie, Codice);
CREATE TABLE LineeEsteticheBlocchi (
  Serie VARCHAR(30) NOT NULL,
  PortaFinestra INTEGER NOT NULL,
  Blocco INTEGER NOT NULL,
  LineaEstetica VARCHAR(50) NOT NULL
);
CREATE INDEX LineeEsteticheBlocchi_Serie ON LineeEsteticheBlocchi (Serie, PortaFinestra, Blocco);
-- Profile families and their series.
CREATE TABLE FamiglieProfili (
  Famiglia VARCHAR(50) NOT NULL PRIMARY KEY,
  TipoFamigliaId INTEGER
);
-- The family of a series is Serie.Famiglia (families/catalogue.*.sql).
-- Classes of use, block types and PRM types.
CREATE TABLE ClassiUsoProfili (
  ClasseUso VARCHAR(50) NOT NULL PRIMARY KEY,
  LevelId INTEGER,
  MaxOrderLevel INTEGER
);
CREATE TABLE TipiBlocco (
  PkId SERIAL PRIMARY KEY,
  TipoBlocco VARCHAR(50)
);
CREATE TABLE TipiPRM (
  PkId SERIAL PRIMARY KEY,
  TipoPRM VARCHAR(50)
);
-- profile_maintenance.postgresql.sql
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
  PkId SERIAL PRIMARY KEY,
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
-- profile_values.postgresql.sql
-- Corrections and the node check of a series.
ALTER TABLE Serie ADD COLUMN CorrRiporto DOUBLE PRECISION;
ALTER TABLE Serie ADD COLUMN CorrSottozoccolo DOUBLE PRECISION;
-- Colour, optimisation, times and angles of a profile.
ALTER TABLE Profili ADD COLUMN EreditaColore INTEGER;
ALTER TABLE Profili ADD COLUMN CodCol VARCHAR(30);
ALTER TABLE Profili ADD COLUMN ColDes VARCHAR(100);
ALTER TABLE Profili ADD COLUMN TrattDes VARCHAR(100);
ALTER TABLE Profili ADD COLUMN scarto_testa DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_coda DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_testa_arco DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN scarto_coda_arco DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN TempoAssemblaggio DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN AngoloPrev DOUBLE PRECISION;
ALTER TABLE Profili ADD COLUMN AngoloNext DOUBLE PRECISION;
CREATE TABLE ProfiliTrattati (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL,
  CodiceProfTrattato VARCHAR(30),
  PRIMARY KEY (Serie, Codice, Trattamento)
);
CREATE TABLE TrattamentiProfili (
  Trattamento VARCHAR(30) NOT NULL PRIMARY KEY,
  cr_scarto_testa DOUBLE PRECISION,
  cr_scarto_coda DOUBLE PRECISION
);
CREATE TABLE CategorieEsposizione (
  PkId SERIAL PRIMARY KEY,
  Zona INTEGER NOT NULL,
  ClasseSito INTEGER NOT NULL,
  Rugosita INTEGER NOT NULL,
  Codice VARCHAR(10),
  DistMare DOUBLE PRECISION,
  AltSLM DOUBLE PRECISION
);
CREATE INDEX CategorieEsposizione_Param ON CategorieEsposizione (Zona, Rugosita, ClasseSito);
-- Bar lengths and uses of a profile.
CREATE TABLE BarreProfili (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Lung DOUBLE PRECISION,
  Descr VARCHAR(50)
);
CREATE INDEX BarreProfili_Profilo ON BarreProfili (Serie, Codice);
CREATE TABLE UtilizziProfilo (
  PkId SERIAL PRIMARY KEY,
  ProfiloId INTEGER NOT NULL,
  Utilizzo INTEGER
);
CREATE INDEX UtilizziProfilo_Profilo ON UtilizziProfilo (ProfiloId);
-- Facade types listed under a key.
CREATE TABLE TipiFacciate (
  PkId SERIAL PRIMARY KEY,
  Chiave VARCHAR(50) NOT NULL,
  tipo_facciata VARCHAR(50)
);
CREATE INDEX TipiFacciate_Chiave ON TipiFacciate (Chiave);
-- Moments of inertia per code, the general row, and the deflection bands per key.
CREATE TABLE MomentiInerzia (
  Codice VARCHAR(31) NOT NULL PRIMARY KEY,
  ModElasticita DOUBLE PRECISION,
  FrecciaMaxMont DOUBLE PRECISION,
  FrecciaMaxTrvX DOUBLE PRECISION,
  FrecciaMaxTrvY DOUBLE PRECISION,
  TensNormMax DOUBLE PRECISION,
  SafetyCoeff DOUBLE PRECISION,
  AmpliCoeff DOUBLE PRECISION,
  A DOUBLE PRECISION
);
CREATE TABLE MomentiInerziaSerr (
  PkId SERIAL PRIMARY KEY,
  ModElasticita DOUBLE PRECISION,
  FrecciaMaxMont DOUBLE PRECISION,
  FrecciaMaxTrvX DOUBLE PRECISION,
  FrecciaMaxTrvY DOUBLE PRECISION,
  TensNormMax DOUBLE PRECISION,
  SafetyCoeff DOUBLE PRECISION,
  AmpliCoeff DOUBLE PRECISION,
  A DOUBLE PRECISION
);
CREATE TABLE FrecceMomInerzia (
  PkId SERIAL PRIMARY KEY,
  Chiave INTEGER NOT NULL,
  MinL DOUBLE PRECISION,
  MaxL DOUBLE PRECISION,
  FValue DOUBLE PRECISION,
  Correction DOUBLE PRECISION
);
CREATE INDEX FrecceMomInerzia_Chiave ON FrecceMomInerzia (Chiave);
-- pvc.postgresql.sql
-- PVC corrections: glazing-bead length corrections by length range, direction and treatment; the
-- welding correction; the correction step of a profile; the film-coated treatments.
CREATE TABLE PVCCorrezioniFermavetri (
  PkId SERIAL PRIMARY KEY,
  min_len DOUBLE PRECISION,
  max_len DOUBLE PRECISION,
  direction INTEGER,
  treatment INTEGER,
  correction DOUBLE PRECISION
);
CREATE TABLE PVCCorrezioneSaldatura (
  PkId SERIAL PRIMARY KEY,
  Correzione DOUBLE PRECISION
);
CREATE TABLE PVCProfili (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  StepCorrezioni DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice)
);
CREATE TABLE PVCTrattamenti (
  Trattamento VARCHAR(30) NOT NULL PRIMARY KEY,
  coated INTEGER
);
-- sheets.postgresql.sql
-- Technical sheets (by key; the rows of a sheet name it by its key, so a rename is one statement),
-- their openings, kit blocks and kits, and their shape-use pairs with their profiles.
CREATE TABLE SchedeTecniche (
  PkId SERIAL PRIMARY KEY,
  Nome VARCHAR(50) NOT NULL UNIQUE,
  Descrizione VARCHAR(255)
);
CREATE TABLE SchedTecVani (
  PkId SERIAL PRIMARY KEY,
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
  PkId SERIAL PRIMARY KEY,
  IdVano INTEGER NOT NULL,
  IdBlocco INTEGER NOT NULL,
  Descr VARCHAR(99),
  UNIQUE (IdVano, IdBlocco)
);
CREATE TABLE SchedTecKit (
  PkId SERIAL PRIMARY KEY,
  IdVano INTEGER NOT NULL,
  IdBlocco INTEGER NOT NULL,
  GruppoKit VARCHAR(29),
  Kit VARCHAR(50)
);
CREATE INDEX SchedTecKit_Vano ON SchedTecKit (IdVano, IdBlocco);
CREATE TABLE SchedTecFU (
  PkId SERIAL PRIMARY KEY,
  IdScheda INTEGER NOT NULL,
  Forma INTEGER NOT NULL,
  Utilizzo INTEGER NOT NULL,
  UNIQUE (IdScheda, Forma, Utilizzo)
);
CREATE TABLE SchedTecProfili (
  PkId SERIAL PRIMARY KEY,
  IdScheda INTEGER NOT NULL,
  Forma INTEGER NOT NULL,
  Utilizzo INTEGER NOT NULL,
  Serie VARCHAR(29),
  Codice VARCHAR(30)
);
CREATE INDEX SchedTecProfili_Scheda ON SchedTecProfili (IdScheda, Forma, Utilizzo);
-- thermal.postgresql.sql
CREATE TABLE TermoTrasmItems (
  OwnerKey VARCHAR(255) NOT NULL,
  Label VARCHAR(63) NOT NULL,
  TrasmittanzaTermica DOUBLE PRECISION,
  AreaVetri DOUBLE PRECISION,
  AreaPannelli DOUBLE PRECISION,
  AreaProfili DOUBLE PRECISION,
  PerimetroVetri DOUBLE PRECISION,
  PerimetroPannelli DOUBLE PRECISION,
  TrasmTermicaVetriMedia DOUBLE PRECISION,
  TrasmTermicaPannelliMedia DOUBLE PRECISION,
  TrasmTermicaProfiliMedia DOUBLE PRECISION,
  PsiVetriMedia DOUBLE PRECISION,
  PsiPannelliMedia DOUBLE PRECISION,
  NumeroVetri INTEGER,
  NumeroPannelli INTEGER,
  IdMateriale INTEGER,
  Numeratore DOUBLE PRECISION,
  Denominatore DOUBLE PRECISION,
  Percentuale DOUBLE PRECISION,
  TrasmTermicaVetriCustom DOUBLE PRECISION,
  PsiVetriCustom DOUBLE PRECISION,
  TrasmTermicaOvaline DOUBLE PRECISION,
  TrasmTermicaDoghe DOUBLE PRECISION,
  TrasmTermicaCassonetto DOUBLE PRECISION,
  PsiOvaline DOUBLE PRECISION,
  PsiDoghe DOUBLE PRECISION,
  IdResistenzaTermica INTEGER,
  ResistenzaTermica DOUBLE PRECISION,
  PeriodoDiurno INTEGER,
  PeriodoNotturno INTEGER,
  FattoreSolareGVetri DOUBLE PRECISION,
  FattoreSolareGVetriTotale DOUBLE PRECISION,
  IdSchermaturaFattoreSolareG INTEGER,
  IdSchermaturaPosizione INTEGER,
  IdSchermaturaTrasparenza INTEGER,
  IdSchermaturaColore INTEGER,
  FlagSchermaturaAperta INTEGER,
  Variante VARCHAR(40),
  VarianteFacciata VARCHAR(40),
  PsiMontantiProfili DOUBLE PRECISION,
  PsiTraversiProfili DOUBLE PRECISION,
  VitiDeltaTermica DOUBLE PRECISION,
  AreaMontanti DOUBLE PRECISION,
  AreaTraversi DOUBLE PRECISION,
  PerimetroMontantiVetri DOUBLE PRECISION,
  PerimetroTraversiVetri DOUBLE PRECISION,
  PerimetroMontantiProfili DOUBLE PRECISION,
  PerimetroTraversiProfili DOUBLE PRECISION,
  TrasmTermicaMontantiMedia DOUBLE PRECISION,
  TrasmTermicaTraversiMedia DOUBLE PRECISION,
  PsiMontantiVetriMedia DOUBLE PRECISION,
  PsiTraversiVetriMedia DOUBLE PRECISION,
  TipoFacciata VARCHAR(15),
  PRIMARY KEY (OwnerKey, Label)
);
-- The sections (profile combinations) of an item; the Uf formulas and the mullions and transoms.
CREATE TABLE TermoTrasmItemSections (
  PkId SERIAL PRIMARY KEY,
  OwnerKey VARCHAR(255) NOT NULL,
  Label VARCHAR(63) NOT NULL,
  TrasmittanzaTermica DOUBLE PRECISION,
  BStandardSerie INTEGER,
  BinarioScorrevole INTEGER,
  Serie01 VARCHAR(30),
  Codice01 VARCHAR(30),
  Serie02 VARCHAR(30),
  Codice02 VARCHAR(30),
  Serie03 VARCHAR(30),
  Codice03 VARCHAR(30),
  Serie04 VARCHAR(30),
  Codice04 VARCHAR(30),
  Serie05 VARCHAR(30),
  Codice05 VARCHAR(30),
  Serie06 VARCHAR(30),
  Codice06 VARCHAR(30),
  Serie07 VARCHAR(30),
  Codice07 VARCHAR(30),
  Serie08 VARCHAR(30),
  Codice08 VARCHAR(30),
  Serie09 VARCHAR(30),
  Codice09 VARCHAR(30),
  Serie10 VARCHAR(30),
  Codice10 VARCHAR(30),
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE INDEX TermoTrasmItemSections_Item ON TermoTrasmItemSections (OwnerKey, Label);
CREATE TABLE FormuleUf (
  PkId SERIAL PRIMARY KEY,
  Variante VARCHAR(40),
  Materiale VARCHAR(30),
  Serie VARCHAR(30),
  SerieAlternativa VARCHAR(30),
  TipoTelaio INTEGER,
  Profilo VARCHAR(30),
  TipoAnta INTEGER,
  NumeroAnte INTEGER,
  ConTaglioTermico INTEGER,
  Spessore VARCHAR(20),
  m_formula DOUBLE PRECISION,
  q_formula DOUBLE PRECISION
);
CREATE INDEX FormuleUf_Serie ON FormuleUf (Materiale, Serie);
CREATE TABLE TermoTrasmMontantiTraversi (
  PkId SERIAL PRIMARY KEY,
  Variante VARCHAR(40),
  Serie VARCHAR(30),
  Codice VARCHAR(30),
  Tipo INTEGER,
  Forma INTEGER,
  FormaMin INTEGER,
  FormaMax INTEGER,
  SpessoreMin DOUBLE PRECISION,
  SpessoreMax DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION,
  TrasmittanzaTermica DOUBLE PRECISION
);
CREATE INDEX TermoTrasmMontantiTraversi_Serie ON TermoTrasmMontantiTraversi (Serie, Codice);
-- Reference tables of the calculation: profiles, materials, shutter resistances, variants, Uw
-- limits, and the shading lists (Lista 1 colour, 2 solar factor, 3 position, 4 transparency).
CREATE TABLE TTProfili (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  LineaEstetica VARCHAR(50),
  b_taglio_termico DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice)
);
CREATE TABLE TTMateriali (
  PkId SERIAL PRIMARY KEY,
  KeyId VARCHAR(255),
  Descrizione VARCHAR(255)
);
CREATE TABLE TTMaterialiSerie (
  Serie VARCHAR(30) NOT NULL PRIMARY KEY,
  IdMateriale INTEGER
);
CREATE TABLE TTResistenzeSchermo (
  PkId SERIAL PRIMARY KEY,
  KeyId VARCHAR(255),
  Rsh DOUBLE PRECISION
);
CREATE TABLE TTVarianti (
  Variante VARCHAR(40) NOT NULL PRIMARY KEY
);
CREATE TABLE TTLimitiUw (
  PkId SERIAL PRIMARY KEY,
  Descrizione VARCHAR(255),
  TrasmTermica DOUBLE PRECISION,
  UgMax DOUBLE PRECISION
);
CREATE TABLE TTSchermature (
  PkId SERIAL PRIMARY KEY,
  Lista INTEGER NOT NULL,
  KeyId VARCHAR(255),
  Valore INTEGER
);
CREATE INDEX TTSchermature_Lista ON TTSchermature (Lista);
CREATE TABLE TTSchermatureTauRho (
  IdColore INTEGER NOT NULL,
  IdTrasparenza INTEGER NOT NULL,
  Trasmittanza DOUBLE PRECISION,
  Riflettanza DOUBLE PRECISION,
  PRIMARY KEY (IdColore, IdTrasparenza)
);
-- Transmittance values of glass edges, panels, profile combinations (with defaults per series),
-- glasses, and of mullions and transoms over profiles and glass.
CREATE TABLE TTPsiVetri (
  PkId SERIAL PRIMARY KEY,
  Chiave INTEGER,
  Descrizione VARCHAR(255),
  TrasmLineare DOUBLE PRECISION
);
CREATE TABLE TTPannelli (
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL DEFAULT '',
  TrasmittanzaTermica DOUBLE PRECISION,
  TrasmittanzaLineare DOUBLE PRECISION,
  PRIMARY KEY (Serie, Codice, Trattamento)
);
CREATE TABLE TTProfiliCombinazioni (
  PkId SERIAL PRIMARY KEY,
  Variante VARCHAR(40),
  Serie01 VARCHAR(30),
  Codice01 VARCHAR(30),
  Serie02 VARCHAR(30),
  Codice02 VARCHAR(30),
  Serie03 VARCHAR(30),
  Codice03 VARCHAR(30),
  Serie04 VARCHAR(30),
  Codice04 VARCHAR(30),
  Serie05 VARCHAR(30),
  Codice05 VARCHAR(30),
  Serie06 VARCHAR(30),
  Codice06 VARCHAR(30),
  Serie07 VARCHAR(30),
  Codice07 VARCHAR(30),
  Serie08 VARCHAR(30),
  Codice08 VARCHAR(30),
  Serie09 VARCHAR(30),
  Codice09 VARCHAR(30),
  Serie10 VARCHAR(30),
  Codice10 VARCHAR(30),
  Tipo INTEGER NOT NULL DEFAULT 0,
  TrasmittanzaTermica DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE INDEX TTProfiliCombinazioni_Serie ON TTProfiliCombinazioni (Serie01, Codice01);
CREATE TABLE TTProfiliDefault (
  PkId SERIAL PRIMARY KEY,
  Serie VARCHAR(30) NOT NULL,
  Variante VARCHAR(40),
  TrasmittanzaTermica DOUBLE PRECISION,
  m_Formula DOUBLE PRECISION,
  q_Formula DOUBLE PRECISION
);
CREATE TABLE TTVetri (
  PkId SERIAL PRIMARY KEY,
  Chiave INTEGER,
  Serie VARCHAR(30) NOT NULL,
  Codice VARCHAR(30) NOT NULL,
  Trattamento VARCHAR(30) NOT NULL DEFAULT '',
  TrasmittanzaTermica DOUBLE PRECISION,
  TrasmittanzaLineare DOUBLE PRECISION,
  VetroIsolante INTEGER,
  Costo DOUBLE PRECISION,
  Spessore DOUBLE PRECISION,
  BassoEmissivo INTEGER NOT NULL DEFAULT 0,
  Intercalare INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TTVetri_Codice ON TTVetri (Serie, Codice, Trattamento);
CREATE TABLE TTLineariSuProfili (
  PkId SERIAL PRIMARY KEY,
  KeyId VARCHAR(255),
  Trasmlineare DOUBLE PRECISION
);
CREATE TABLE TTLineariSuVetri (
  IdMateriale INTEGER NOT NULL,
  Flag1 INTEGER NOT NULL,
  Flag2 INTEGER NOT NULL,
  SpessoreMin DOUBLE PRECISION,
  SpessoreMax DOUBLE PRECISION,
  TrasmLineare DOUBLE PRECISION
);
CREATE TABLE TTLineariVetri (
  IdMateriale INTEGER NOT NULL,
  BassoEmissivo INTEGER NOT NULL,
  Intercalare INTEGER NOT NULL,
  TrasmLineare DOUBLE PRECISION,
  PRIMARY KEY (IdMateriale, BassoEmissivo, Intercalare)
);

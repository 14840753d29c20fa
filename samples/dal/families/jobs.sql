-- Job orders: two jobs, ordered jobs with and without unique ids, estimates and their states,
-- the items of J1, a lot holding both jobs, a price list and the firm.
INSERT INTO Commesse (NomeCommessa, Descrizione, Utente) VALUES ('J1', 'Job one', 'anna');
INSERT INTO Commesse (NomeCommessa, Descrizione, Utente) VALUES ('J2', 'Job two', 'bruno');
-- States: E1 an estimate ordered as ORD-A, ORD-B and ORD-N orders of their own names, E3 a plain
-- estimate, O'NEIL an order; their keys are 1 to 5 in this order.
INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione) VALUES ('E1', 0, 'estimate one');
INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione) VALUES ('ORD-B', 1, 'order b');
INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione) VALUES ('E3', 0, 'estimate three');
INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione) VALUES ('ORD-N', 1, 'order n');
INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione) VALUES ('O''NEIL', 1, 'quoted');
INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine, IDUnivoco) VALUES (1, 'ORD-A', '040001');
INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine, IDUnivoco, IDUnivoco100, IDUnivoco900) VALUES (2, 'ORD-B', '090002', '091234', '099999');
INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine) VALUES (4, 'ORD-N');
INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine, IDUnivoco) VALUES (5, 'O''NEIL', '050003');
INSERT INTO CommesseInPreventivo (IdStato, Data) VALUES (1, '2024-01-01 00:00:00');
INSERT INTO CommesseInPreventivo (IdStato, Data) VALUES (3, '2024-02-02 00:00:00');
INSERT INTO Commesse (NomeCommessa, Descrizione) VALUES ('E1', 'estimate one');
INSERT INTO Commesse (NomeCommessa, Descrizione) VALUES ('E3', 'estimate three');
INSERT INTO Commesse (NomeCommessa, Descrizione) VALUES ('ORD-B', 'order b');
INSERT INTO PrevTestataCommesse (NomeCommessa, Valore) VALUES ('E1', 1);
INSERT INTO PrevTestataCommesse (NomeCommessa, Valore) VALUES ('E3', 3);
INSERT INTO PrevVetriPrezzi (NomeCommessa, Valore) VALUES ('E3', 3);
INSERT INTO PrevVetriPrezzi (NomeCommessa, Valore) VALUES ('E3', 4);
INSERT INTO ListiniDettaglio (NomeList, Codice, Prezzo) VALUES ('PRC1', 'A1', 10.5);
INSERT INTO ListiniDettaglio (NomeList, Codice, Prezzo) VALUES ('PRC1', 'A2', 20.5);
INSERT INTO VociCommessa (NomeCommessa, label, prezzo, Numero_Porte, Numero_Finestre, Numero_Joint, SerieProfili, SeriePannelli, SerieVetri, TipoStruttura, str_origine, tipo_apertura, Descrizione, Ubicazione, Posizione) VALUES ('J1', 'W1', 1250.5, 1, 2, 3, 'SP', 'SPAN', 'SV', 7, 'C:|jobs|w1.str', 12, 'Window', 'Kitchen', 1);
INSERT INTO VociCommessa (NomeCommessa, label, Posizione) VALUES ('J1', 'W2', 2);
INSERT INTO VociCommessa (NomeCommessa, label, Posizione) VALUES ('J2', 'W1', 1);
INSERT INTO LegendaCommessa (NomeCommessa, label, Legenda) VALUES ('J1', 'W1', 'legend');
INSERT INTO OttimizzazioneCommessa (NomeCommessa, Serie, Codice, Lunghezza) VALUES ('J1', 'S1', 'P1', '6000');
INSERT INTO OttimizzazioneCommessa (NomeCommessa, Serie, Codice, Lunghezza) VALUES ('J1', 'S1', 'P1', '5000');
INSERT INTO OttimizzazioneLotto (NomeLotto, Serie, Codice, Lunghezza) VALUES ('L1', 'S1', 'P1', '6000');
INSERT INTO Lotti (Nome, Descrizione, Utente, IDUnivocoLotto) VALUES ('L1', 'Lot one', 'anna', '000000000001');
INSERT INTO CommesseInLotti (NomeLotto, NomeCommessa) VALUES ('L1', 'J1');
INSERT INTO CommesseInLotti (NomeLotto, NomeCommessa) VALUES ('L1', 'J2');
INSERT INTO Listini (NomeList, Descr) VALUES ('PRC1', 'Prices');
INSERT INTO DatiAzienda (RagSoc, Descr1, Descr2, AltreInfo, codice_assistenza) VALUES ('Firm', 'first line', NULL, 'further information of 36 characters', '0');
-- A client with a site, both used by J1, with its dates and archive year.
INSERT INTO Clienti (RagioneSociale, Indirizzo, Localita, Cap, Provincia, Nazione, Email, Telefono, Fax, Cellulare, PartitaIva, CodiceFiscale, Listino, Sconto, Codice, Note) VALUES ('ACME S''p', 'Via Roma 1', 'Milano', '20100', 'MI', 'IT', 'a@b.it', '02 1', '02 2', '333', 'IT01', 'CF01', 1, 0, 'C001', NULL);
INSERT INTO Cantieri (RagioneSociale, Indirizzo, Localita, Cap, Provincia, Nazione, Email, Telefono, Fax, IdCliente) VALUES ('Site A', 'Via Po 2', 'Torino', '10100', 'TO', 'IT', NULL, NULL, NULL, 1);
UPDATE Commesse SET IdCliente = 1, IdCantiere = 1, AnnoCreaz = 2021, MeseCreaz = 3, GiornoCreaz = 5, AnnoOrd = 2022, MeseOrd = 11, GiornoOrd = 30, AnnoCons = 812, MeseCons = 1, GiornoCons = 2, AnnoArchiviazione = 2023, Utente = 'anna' WHERE NomeCommessa = 'J1';
UPDATE Commesse SET AnnoCreaz = 2020, AnnoArchiviazione = 40000 WHERE NomeCommessa = 'J2';

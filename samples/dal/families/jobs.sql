-- Job orders: two jobs, ordered jobs with and without unique ids, estimates and their states,
-- the items of J1, a lot holding both jobs, a price list and the firm.
INSERT INTO Commesse (NomeCommessa, Descrizione, Utente) VALUES ('J1', 'Job one', 'anna');
INSERT INTO Commesse (NomeCommessa, Descrizione, Utente) VALUES ('J2', 'Job two', 'bruno');
INSERT INTO CommesseOrdini (NomeCommOrdine, IDUnivoco) VALUES ('ORD-A', '040001');
INSERT INTO CommesseOrdini (NomeCommOrdine, IDUnivoco, IDUnivoco100, IDUnivoco900) VALUES ('ORD-B', '090002', '091234', '099999');
INSERT INTO CommesseOrdini (NomeCommOrdine) VALUES ('ORD-N');
INSERT INTO CommesseOrdini (NomeCommOrdine, IDUnivoco) VALUES ('O''NEIL', '050003');
INSERT INTO StatoCommesse (NomePreventivo, NomeOrdine) VALUES ('E1', 'ORD-A');
INSERT INTO StatoCommesse (NomePreventivo, NomeOrdine) VALUES ('E2', 'ORD-B');
INSERT INTO CommesseInPreventivo (NomePreventivo, NomeCommessa) VALUES ('E1', 'J1');
INSERT INTO CommesseInPreventivo (NomePreventivo, NomeCommessa) VALUES ('E1', 'J2');
INSERT INTO CommesseInPreventivo (NomePreventivo, NomeCommessa) VALUES ('E2', 'J1');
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
INSERT INTO DatiAzienda (RagioneSociale, codice_assistenza) VALUES ('Firm', '0');

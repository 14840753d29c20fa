-- A small design database: catalogue rows, specific codes and accessory rows of a few kinds.
-- Portable SQL for both dialects; load it after the schema (libs/qvpdal/schema/<dialect>.sql).
INSERT INTO Opzioni (Nome, Valore, Descr, Item) VALUES ('UNIT', 1.5, 'Misure', 'mm');
INSERT INTO Opzioni (Nome, Valore, Descr, Item) VALUES ('EMPTYOPT', NULL, NULL, NULL);
INSERT INTO Opzioni (Nome, Valore, Descr, Item) VALUES ('O''NEIL', 2, 'quote', 'q');
INSERT INTO Marche (Marca) VALUES ('ALFA');
INSERT INTO Marche (Marca) VALUES ('BETA');
INSERT INTO Marche (Marca) VALUES ('GAMMA');
INSERT INTO MarcheCodifica (Marca, Codifica) VALUES ('ALFA', '001');
INSERT INTO MarcheCodifica (Marca, Codifica) VALUES ('BETA', NULL);
INSERT INTO TipiLavorazione (TipoLav, DescrTipo) VALUES (1, 'FORATURA');
INSERT INTO TipiLavorazione (TipoLav, DescrTipo) VALUES (2, 'Fresatura laterale');
INSERT INTO TipiLavorazione (TipoLav, DescrTipo) VALUES (3, NULL);
INSERT INTO Lavorazioni (CodLav, Descr, TipoLav, TelAnta, Mano, Apertura) VALUES (10, 'DRILL', 1, 1, 2, 0);
INSERT INTO Lavorazioni (CodLav, Descr, TipoLav, TelAnta, Mano, Apertura) VALUES (11, NULL, 1, NULL, NULL, NULL);
INSERT INTO Lavorazioni (CodLav, Descr, TipoLav, TelAnta, Mano, Apertura) VALUES (40000, 'BIG', 2, 0, 0, 0);
INSERT INTO DeltaCjTj (Chiave, DeltaSquadrette, DeltaCavallotti) VALUES ('K1', 1.5, 2.5);
INSERT INTO Profili (Serie, Codice, ldt_root) VALUES ('S1', 'P1', 'a|b');
INSERT INTO Profili (Serie, Codice, ldt_root) VALUES ('S1', 'P2', NULL);
INSERT INTO MobileTimestamp (TimestampFile) VALUES ('20240101');
INSERT INTO MobileTimestamp (TimestampFile) VALUES ('20240102');
-- LDT L1 of machine M1: base profile S1/B1 with the specific codes S1/X1 and S1/X2.
INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L1', 'S1', 'B1', 'S1', 'B1');
INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L1', 'S1', 'X1', 'S1', 'B1');
INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L1', 'S1', 'X2', 'S1', 'B1');
-- LDT L2 of M1: base S1/B2 with the specific code S1/X1 (shared with L1).
INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L2', 'S1', 'B2', 'S1', 'B2');
INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L2', 'S1', 'X1', 'S1', 'B2');
-- Accessory rows of the base profiles.
INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Marca, Serie, Codice, Quota, Descrizione, Ldt, TipoNodo, Macchina, Gammista, Lk) VALUES (2, 'S1', 'B1', 'ALFA', 'H', 'H100', '1000', 'Handle', 'L1', 1, 'M1', 'GAMMISTA-LONG', 1);
INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, SerieProfilo2, CodiceProfilo2, Marca, Serie, Codice, Ldt, Ldt2, Macchina) VALUES (4, 'S1', 'B1', 'S1', 'B1', 'BETA', 'C', 'C1', 'L1', 'L2', 'M1');
INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Ldt, Macchina, Disabled) VALUES (104, 'S1', 'B1', 'L1', 'M1', 1);

-- Kits: two groups; kits of collection 1; kits of series S70 for the kind 1 with what selects them;
-- the series of the fitting kits; one user default.
INSERT INTO KitGruppi (Gruppo) VALUES ('CERNIERE');
INSERT INTO KitGruppi (Gruppo) VALUES ('MANIGLIE');
INSERT INTO Kits (Gruppo, NomeKit, Descr, Predefinito, Opzionale, Collezione, SerieProf, TipoKit, NumAnte, Apertura, DimMin, DimMax, Maniglia, Selettore) VALUES ('CERNIERE', 'K1', 'Two sashes', -1, 0, 1, 'S70', 1, 2, 1, 500, 1500, 1, 2);
INSERT INTO Kits (Gruppo, NomeKit, Descr, Predefinito, Opzionale, Collezione, SerieProf, TipoKit, NumAnte, Apertura, DimMin, DimMax, Maniglia, Selettore) VALUES ('CERNIERE', 'K2', NULL, NULL, 1, 1, 'S70', 1, 1, 1, 500, 900, 0, 1);
INSERT INTO Kits (Gruppo, NomeKit, Descr, Collezione, SerieProf, TipoKit, Macchina) VALUES ('MANIGLIE', 'K''3', 'Any', 2, 'S70', 6, 'M1');
INSERT INTO KitSerieAccessori (SerieProf, Tipo1, Tipo2, IDItem) VALUES ('S70', 1, 2, 10);
INSERT INTO KitSerieAccessori (SerieProf, Tipo1, Tipo2, IDItem) VALUES ('S80', 1, 2, 11);
INSERT INTO KitUtenti (Chiave, prdfnt) VALUES ('anna''s', 7);
-- Hinge kits (a default one of series 1/2 with a boolean true flag), a threshold and a thickness kit.
INSERT INTO KitCerniere (Gruppo, NomeKit, Opzionale, Predefinito, SerieId1, SerieId2, Tipo1, Tipo2, Serie1, Serie2, IdProf1, IdProf2, GrpType, Descrizione) VALUES ('CERN', 'H1', -1, 1, 1, 2, 3, 4, 'S''1', 'S2', -5, 7, 2, 'Hinge one');
INSERT INTO KitCerniere (Gruppo, NomeKit, Opzionale, Predefinito, SerieId1, SerieId2, Tipo1, Tipo2, Serie1, Serie2) VALUES ('CERN', 'H2', 0, 0, 1, 2, 3, 4, 'S''1', 'S2');
INSERT INTO KitSoglie (Gruppo, NomeKit, Opzionale, Predefinito, NumAnte, Serie1, Serie2, IdProf1, IdProf2, GrpType, Descrizione, Riporto) VALUES ('SOGL', 'T1', 0, 1, 2, 'S1', 'S2', 11, 12, 1, 'Threshold', 3);
INSERT INTO KitSpessori (Gruppo, NomeKit, NumeroAnte, Serie, IdProf1, GrpType, Descrizione, NumeroKit, LineaEstetica) VALUES ('SPES', 'P1', 1, 'S1', 21, 4, NULL, 9, 'Classica');
UPDATE Kits SET ArtOpz = -1, ArtTratt = 0, ArtFilter = 3, Descrizione = 'Hinge kit', GrpType = -2, TipoAnta = 4, CodiceMacro = 77 WHERE NomeKit = 'K1';

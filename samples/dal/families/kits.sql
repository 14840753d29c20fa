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

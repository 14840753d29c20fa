-- Joints of series G1 (types 1 and 2) and their accessory rules; common rules (empty series) of spacers.
INSERT INTO Giunti (Serie, Tipo, Gruppo, NomeKit, OffsetSolaio, Spessore, Abilitato) VALUES ('G1', 1, 'GRP', 'KIT1', 10.5, 20.25, -1);
INSERT INTO Giunti (Serie, Tipo) VALUES ('G1', 2);
INSERT INTO RegoleGiunti (Insieme, SerieGiunto, CodiceProf, Tipo, Marca, Serie, Codice, ItemDescr, Categoria, Classe, UnVend, NeedColor, NumBase, Opzionale, DimCalc, FormulaL, FormulaH, CorrMl, CorrMqL, CorrMqH, AngoloDX, AngoloSX, EreditaColore, Direzione, Step, NumMax, DimRif, FormulaR, LimInfRange, LimSupRange, Parametrica, FormulaR2, LimInfRange2, LimSupRange2, DimRif2, "virtual", FormulaDist, DimRifDist)
  VALUES (0, 'G1', 'P1', 3, 'ALFA', 'V', 'V10', 'Vite', 'CAT', 'CL', 2, -1, 4, -1, 5, 'L', 'H-LUNGA-29-CARATTERI-XXXXXXX', 1.5, 2.5, 3.5, 4500, 13500, 1, 2, 6.5, 7, 8, 'R-31-CARATTERI-XXXXXXXXXXXXXXX', 9.5, 10.5, 1, 'R2', 11.5, 12.5, 9, 1, 'D', 10);
INSERT INTO RegoleGiunti (Insieme, SerieGiunto, CodiceProf, Serie, Codice) VALUES (0, 'G1', 'P2', 'S1', 'P9');
INSERT INTO RegoleGiunti (Insieme, SerieGiunto, CodiceProf, Marca, Codice) VALUES (1, '', 'P1', 'BETA', 'DIST');
INSERT INTO RegoleGiunti (Insieme, SerieGiunto, CodiceProf, Marca, Codice) VALUES (2, 'G1', 'P1', 'GAMMA', 'MNT');

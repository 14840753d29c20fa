-- Floor kits of series FS, type 1 (plain and changed sets), and floor rules of key FK plus common rules.
INSERT INTO Solai (Modificato, Serie, Tipo, Gruppo, NomeKit) VALUES (0, 'FS', 1, 'GA', 'K1');
INSERT INTO Solai (Modificato, Serie, Tipo, Gruppo, NomeKit) VALUES (0, 'FS', 1, 'GB', NULL);
INSERT INTO Solai (Modificato, Serie, Tipo, Gruppo, NomeKit) VALUES (1, 'FS', 1, 'GM', 'KM');
INSERT INTO RegoleSolai (TipoSolaio, Chiave, CodiceProf, Tipo, Marca, Serie, Codice, NeedColor, Opzionale, FormulaR, Step, DimRif, FormulaDist, DimRifDist) VALUES (3, 'FK', 'P1', 2, 'ALFA', 'T', 'T1', 1, 1, 'R', 2.5, 4, 'FD', 6);
INSERT INTO RegoleSolai (TipoSolaio, Chiave, CodiceProf, Codice) VALUES (0, '', 'P1', 'COMUNE');

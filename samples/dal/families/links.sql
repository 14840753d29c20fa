-- Links of S1/P1: an accessory (style 5), the linked profile SC/A, a row of NULLs paired with
-- S1/P2; a link of S1/P2 paired back with S1/P1. Defaults of style 5, compatibility rules and fixings.
INSERT INTO ProfiliAccessori (IdProf, IdAcc, IdProf2, Stile, Utilizzo, Tipo, Marca, Serie, Codice, ItemDescr, Categoria, Classe, UnVend, NeedColor, NumBase, Opzionale, DimCalc, FormulaL, FormulaH, FormulaR, CorrMl, CorrMqL, CorrMqH, AngoloDX, AngoloSX, EreditaColore, Direzione, DimRif, Step, NumMax, LimInfRange, LimSupRange, Parametrica, FormulaR2, LimInfRange2, LimSupRange2, DimRif2, HaRegole, Filtro, Descr, GruppoId, Lung, peso_min, peso_max, "virtual", FormulaDist, DimRifDist)
  SELECT pkId, 77, 0, 5, 'MANIGLIA', 1, 'ALFA', 'H', 'H100', 'Maniglia', 'CAT', 'CL', 2, -1, 3, -1, 4, 'L+1', 'H+2', 'R+3', 1.5, 2.5, 3.5, 4500, 13500, 1, 2, 5, 6.5, 7, 8.5, 9.5, 1, 'R2', 10.5, 11.5, 6, 1, 'F1', 'DESC_KEY', 3, 1234.5, NULL, 20.25, 1, 'D', 8 FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO ProfiliAccessori (IdProf, IdAcc, Stile, Tipo, Codice, ItemDescr, Lung, GruppoId, Descr)
  SELECT p.pkId, a.pkId, 5, 10, 'stale', 'stale', 1235.5, 3, 'Altro' FROM Profili p, Profili a WHERE p.Serie = 'S1' AND p.Codice = 'P1' AND a.Serie = 'SC' AND a.Codice = 'A';
INSERT INTO ProfiliAccessori (IdProf, IdProf2, GruppoId) SELECT p.pkId, q.pkId, 4 FROM Profili p, Profili q WHERE p.Serie = 'S1' AND p.Codice = 'P1' AND q.Serie = 'S1' AND q.Codice = 'P2';
INSERT INTO ProfiliAccessori (IdProf, IdProf2, Tipo, Codice, GruppoId) SELECT p.pkId, q.pkId, 1, 'BACK', 4 FROM Profili p, Profili q WHERE p.Serie = 'S1' AND p.Codice = 'P2' AND q.Serie = 'S1' AND q.Codice = 'P1';
INSERT INTO StiliDefault (Stile, Facciata, filtro_guid) VALUES (5, 0, 'G-STYLE');
INSERT INTO StiliDefault (Stile, Facciata, filtro_guid) VALUES (5, 9, 'G-FAC9');
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId, Tipo_Facciata) SELECT pkId, 0, 1, 1, 0, 'FAC_A' FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId) SELECT p.pkId, 0, 1, 2, q.pkId FROM Profili p, Profili q WHERE p.Serie = 'S1' AND p.Codice = 'P1' AND q.Serie = 'S1' AND q.Codice = 'P2';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId) SELECT pkId, 0, 1, 3, 0 FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId, Tipo_Facciata) SELECT pkId, 0, 2, 1, NULL, 'FAC_B' FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId) SELECT pkId, 0, 2, 2, 0 FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId) SELECT pkId, 0, 2, 3, 0 FROM Profili WHERE Serie = 'S1' AND Codice = 'P1';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId, Tipo_Facciata) SELECT pkId, 0, 1, 1, 0, 'FAC_A' FROM Profili WHERE Serie = 'S1' AND Codice = 'P2';
INSERT INTO CompatProfAcc (IdProf, IdAcc, Regola, Posizione, ProfId) SELECT pkId, 0, 1, 2, 0 FROM Profili WHERE Serie = 'S1' AND Codice = 'P2';
INSERT INTO FissaggiDefault (IdFacciata, IdProf, filtroguid, ordine, tipo) VALUES (1, 0, 'G-B', 2, 1);
INSERT INTO FissaggiDefault (IdFacciata, IdProf, filtroguid, ordine, tipo) VALUES (1, 0, 'G-A', 1, 0);
INSERT INTO FissaggiDefault (IdFacciata, IdProf, filtroguid, ordine, tipo) VALUES (2, 7, '12', 0, 3);
INSERT INTO StileFissaggi (Stile, Facciata, filtro_guid, ordine, tipo) VALUES (5, 9, 'S-1', 1, 2);

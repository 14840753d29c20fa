-- Substitution marks of S1/P1 and S1/P2, node checks of S1 and SF, a node fixing, archive versions.
UPDATE Profili SET Sostituisci = -1, no_spuntatura = -3 WHERE Serie = 'S1' AND Codice = 'P1';
UPDATE Profili SET Sostituisci = 2 WHERE Serie = 'S1' AND Codice = 'P2';
UPDATE Serie SET CheckNodi = -1 WHERE Serie = 'S1';
UPDATE Serie SET CheckNodi = 0 WHERE Serie = 'SF';
INSERT INTO FissaggiNodo (TipoNodo, IdProfilo, IdProfiloAdiacente, IdAccessorio, Lato, Passo, Serie, Quantita) VALUES (1, 10, 20, 30, 2, 12.5, 'S1', 4);
INSERT INTO VersioniArchivi (Gammista, Versione, num_versione) VALUES ('GAMMA1', '8.86', 3);
INSERT INTO VersioniArchivi (Gammista, Versione, num_versione) VALUES ('GAMMA2', NULL, NULL);

-- Series of each kind and the catalogue data of a few profiles.
INSERT INTO Serie (Serie, Tipo, Facciata, Lk) VALUES ('S1', 1, 0, 0);
INSERT INTO Serie (Serie, Tipo, Facciata, Lk) VALUES ('SF', 1, 1, -1);
INSERT INTO Serie (Serie, Tipo, Facciata, Lk) VALUES ('PAN1', 3, 0, 0);
INSERT INTO Serie (Serie, Tipo, Facciata, Lk) VALUES ('VET1', 2, 0, 0);
UPDATE Profili SET Descr = 'Telaio L', LevelID = 3, ClasseUso = 'A2', FiltroUID = 'F-01', Larghezza = 60, Altezza = 70, Peso = 1.25, LungBarra = 6500, Composto = 0, Separa = 1 WHERE Serie = 'S1' AND Codice = 'P1';
UPDATE Profili SET Descr = NULL, LevelID = 7, ClasseUso = NULL WHERE Serie = 'S1' AND Codice = 'P2';
INSERT INTO Profili (Serie, Codice, Descr, LevelID, Composto, Separa) VALUES ('S1', 'P3', 'Anta d''angolo', 1, 1, NULL);
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SF', 'F1', 'Montante');

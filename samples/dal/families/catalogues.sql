-- Panel and glass catalogues: series PS and GS with three codes each (thickness 10, 20, 30), one of
-- NULLs, and the treatments of the first code.
INSERT INTO SeriePannelli (Serie) VALUES ('PS');
INSERT INTO SeriePannelli (Serie) VALUES ('P''Q');
INSERT INTO Pannelli (Serie, Codice, Descrizione, Spessore, MultiploL, MultiploH, TolleranzaL, TolleranzaH, VE, VI, VC, C1, C2, SCE, SCI, Costo_grezzo) VALUES ('PS', 'P10', 'ten', 10, 1.5, 2.5, 0.5, 0.25, 1, 2, 3, 4, 5, 6, 7, 12.5);
INSERT INTO Pannelli (Serie, Codice, Spessore) VALUES ('PS', 'P20', 20);
INSERT INTO Pannelli (Serie, Codice, Spessore) VALUES ('PS', 'P30', 30);
INSERT INTO PannelliTrattamenti (Serie, Codice, Tratt_Sup) VALUES ('PS', 'P10', 'ANOD');
INSERT INTO PannelliTrattamenti (Serie, Codice, Tratt_Sup) VALUES ('PS', 'P10', 'RAL''9010');
INSERT INTO SerieVetri (Serie) VALUES ('GS');
INSERT INTO Vetri (Serie, Codice, Descrizione, Spessore, MultiploL, MultiploH, TolleranzaL, TolleranzaH, VetroIsolante, VE, VI, VC, C1, C2, SCE, SCI, Costo_grezzo) VALUES ('GS', 'G10', 'ten', 10, 1.5, 2.5, 0.5, 0.25, 1, 1, 2, 3, 4, 5, 6, 7, 22.5);
INSERT INTO Vetri (Serie, Codice, Spessore) VALUES ('GS', 'G20', 20);
INSERT INTO Vetri (Serie, Codice, Spessore) VALUES ('GS', 'G30', 30);
INSERT INTO VetriTrattamenti (Serie, Codice, Tratt_Sup) VALUES ('GS', 'G10', 'LOWE');

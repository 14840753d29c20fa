-- Hooking-point categories C1 (used by S1/P1 and the accessory ALFA/H/H100) and C2 (NULL marks).
INSERT INTO CategoriePtoAgg (IdPuntoAggancio, NomeCategoria, Utilizzi, DoppioSuRiporto, ProfiloInBasso, ProfiloInAlto, ProfiloADestra, ProfiloASinistra, FermaVFermaP, BattScorr) VALUES ('C1', 'Cerniere', 'A;B', 1, 2, 3, 4, 5, 6, 7);
INSERT INTO CategoriePtoAgg (IdPuntoAggancio, NomeCategoria) VALUES ('C2', 'Vuota');
INSERT INTO PtoAggUtentiProf (IdPuntoAggancio, SerieProf, CodiceProf) VALUES ('C1', 'S1', 'P1');
INSERT INTO PtoAggUtentiProf (IdPuntoAggancio, SerieProf, CodiceProf) VALUES ('C2', 'S1', 'P1');
INSERT INTO PtoAggUtentiAcc (IdPuntoAggancio, MarcaAcc, SerieAcc, CodiceAcc) VALUES ('C1', 'ALFA', 'H', 'H100');

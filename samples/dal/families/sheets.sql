-- Technical sheets: ST1 (key 1) with one opening (key 1) holding two kit blocks and a kit in
-- each, a shape-use pair 3/4 with one profile; ST2 (key 2) empty; a second opening (key 2) of
-- ST1 whose block number does not fit 16 bits.
INSERT INTO SchedeTecniche (Nome, Descrizione) VALUES ('ST1', 'Sheet one');
INSERT INTO SchedeTecniche (Nome, Descrizione) VALUES ('ST2', NULL);
INSERT INTO SchedTecVani (IdScheda, CodiceMacro, NumeroAnte, CodicePRM, TipoAnta, TelaioBattente, TelaioScorrevole, ConOvaline, ConDoghe) VALUES (1, 10, 2, 'PRM''1', 1, 0, 1, 0, 1);
INSERT INTO SchedTecVani (IdScheda, CodiceMacro, NumeroAnte, CodicePRM, TipoAnta, TelaioBattente, TelaioScorrevole, ConOvaline, ConDoghe) VALUES (1, 99, 1, 'BIG', 0, 0, 0, 0, 0);
INSERT INTO SchedTecBlocchiKit (IdVano, IdBlocco, Descr) VALUES (1, 1, 'Block one');
INSERT INTO SchedTecBlocchiKit (IdVano, IdBlocco, Descr) VALUES (1, 2, NULL);
INSERT INTO SchedTecBlocchiKit (IdVano, IdBlocco, Descr) VALUES (2, 40000, 'big');
INSERT INTO SchedTecKit (IdVano, IdBlocco, GruppoKit, Kit) VALUES (1, 1, 'GK', 'KIT1');
INSERT INTO SchedTecKit (IdVano, IdBlocco, GruppoKit, Kit) VALUES (1, 2, NULL, 'KIT2');
INSERT INTO SchedTecFU (IdScheda, Forma, Utilizzo) VALUES (1, 3, 4);
INSERT INTO SchedTecProfili (IdScheda, Forma, Utilizzo, Serie, Codice) VALUES (1, 3, 4, 'S1', 'C1');

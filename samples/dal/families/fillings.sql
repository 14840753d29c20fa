-- Fillings: F1 with every value, F2 of NULLs, F3 with a second bead code of type 2.
INSERT INTO Riempimenti (Codice, Tipologia, Descrizione, IRD, Tolleranza, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2, CodiceFermavetro, CodiceFermavetro2, TypeFermavetri) VALUES ('F1', 'VETRO', 'Double glazing 4/16/4', 'IRD1', 0.5, 'S70', 24, '4|16||4', 12.5, 3, 'P20|F10', 'P20|F11', 1);
INSERT INTO Riempimenti (Codice) VALUES ('F2');
INSERT INTO Riempimenti (Codice, Tipologia, Descrizione, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, CodiceFermavetro2, TypeFermavetri) VALUES ('F3', 'VETRO', 'Triple 4/12/4/12/4 ''A''', 'S70', 36, '1|2|3|4|5|6|7|8|9', 1234567.891, 'X|Y', 2);
-- An accessory group of the kit query file, and a general accessory of F1 whose rule has a NULL.
INSERT INTO KitGruppiAccessori (Descrizione, Valore) VALUES ('Guarnizioni', 42);
INSERT INTO RiempimentiAccessori (CodiceRiempimento, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2, Marca, NumBase) VALUES ('F9', 0, '', '0.00', '0.00', 'BAD', NULL);

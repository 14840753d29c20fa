-- Kit rules of group KR: KR1 (default kit) with a fully set rule by profile series S70 / glass GX and
-- a rule by accessory series ACC; KR2 with a rule whose panel series is empty. Profiles KRS/P1, KRS/P2.
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('KRS', 'P1', 'rule profile one');
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('KRS', 'P2', 'rule profile two');
INSERT INTO Kits (Gruppo, NomeKit, Descr, Predefinito, Apertura, Descrizione, GrpType, TipoAnta, CodiceMacro) VALUES ('KR', 'KR1', 'Kit one', 1, 2, 'Kit one, long', 3, 4, 9);
INSERT INTO Kits (Gruppo, NomeKit, Descr, Predefinito) VALUES ('KR', 'KR2', 'Kit two', -1);
INSERT INTO KitGruppiDescrizioni (Gruppo, Descrizione, Tipo) VALUES ('KR', 'Group KR', 6);
INSERT INTO KitRegoleAccessori (Gruppo, NomeKit, Tipo, SeriePan, SerieProf, SerieVetri, Codice, ItemDescr, NumBase, Opzionale, DimCalc, FormulaL, FormulaH, KitRGB, CorrMl, CorrMqL, CorrMqH, AngoloDX, AngoloSX, EreditaColore, Direzione, Parametrica, FormulaDist, DimRifDist, Step, NumMax, FormulaR, DimRif, LimInfRange, LimSupRange, FormulaR8, LimInfRange8, LimSupRange8, DimRif8, IdProfCode1, IdProfCode2, IdProfCode8, DefFlg, SerieProfFlg, IDItem, condparam)
  SELECT 'KR', 'KR1', 1, NULL, 'S70', 'GX', 'AC1', 'Handle', 2, -1, 3, 'L-10', 'H/2', 'rgb', 1.5, 2.5, 3.5, 45, 90, 1, 2, 1, 'D/3', 4, 250.5, 6, 'R1', 1, 100, 200, 'R8', 800, 900, 8, a.pkId, 999999, b.pkId, 0, 1, 77, 5 FROM Profili a, Profili b WHERE a.Serie = 'KRS' AND a.Codice = 'P1' AND b.Serie = 'KRS' AND b.Codice = 'P2';
INSERT INTO KitRegoleAccessori (Gruppo, NomeKit, SeriePan, SerieProf, Codice, DefFlg) VALUES ('KR', 'KR2', '', 'S70', 'AC2', 2);
INSERT INTO KitRegoleAccessori (Gruppo, NomeKit, Tipo, Marca, SerieAcc, SerieProf, Codice, Opzionale, DefFlg, IdProfCode3) SELECT 'KR', 'KR1', 5, 'ALFA', 'ACC', 'S70X', 'AC3', 1, 3, pkId FROM Profili WHERE Serie = 'KRS' AND Codice = 'P2';
-- The service data of KR1; the first rule's treatment flag is a true boolean.
INSERT INTO KitDatiServizio (Gruppo, NomeKit, colore_coper, colore_maniglia, colore_ferr, sicurezza, l_vano_min, l_vano_max, h_vano_min, h_vano_max, peso_max, macro_PkId, valore_param, codice_param) VALUES ('KR', 'KR1', 'white', 'silver', 'black', 'RC2', 400, 1600, 500, 2400, 120.5, 11, 'v1', 'c1');
UPDATE KitRegoleAccessori SET FlagTratt = -1 WHERE Codice = 'AC1';

-- Short bars: profile S1/P1 with its treatments and colours at three lengths, one row of NULLs,
-- a quantity beyond 16 bits, a series with a quote.
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S1', 'P1', 'TI', 'TE', 'CI', 'CE', 3, 1, 1000.0);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S1', 'P1', 'TI', 'TE', 'CI', 'CE', 2, 2, 1000.005);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S1', 'P1', 'TI', 'TE', 'CI', 'CE', 4, 3, 1200.0);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S1', 'P1', '', '', '', '', NULL, NULL, NULL);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S1', 'P1', 'Z', '', '', '', 1, 0, 0.0);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('S9', 'BIG', '', '', '', '', 40000, 0, 500.0);
INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, Lunghezza_Barra) VALUES ('O''NEIL', 'P1', '', '', '', '', 7, 0, 750.0);
-- Warehouse storage of W1 (tests open the warehouse on the design database).
INSERT INTO MagazzinoBarre (Magazzino, Serie, Codice, TrattSupExt, TrattSupInt, ColoreExt, ColoreInt, Qta, QtaUtil, Lunghezza_Barra, IdMov) VALUES ('W1', 'S1', 'P1', 'TE', 'TI', 'RED', 'WHITE', 5, 2, 6000.0, 11);
INSERT INTO MagazzinoBarre (Magazzino, Serie, Codice, TrattSupExt, TrattSupInt, ColoreExt, ColoreInt, Qta, QtaUtil, Lunghezza_Barra, IdMov) VALUES ('W1', 'S1', 'P1', 'TE', 'TI', 'RED', 'WHITE', 4, NULL, 5000.0, 12);
INSERT INTO MagazzinoBarre (Magazzino, Serie, Codice, TrattSupExt, TrattSupInt, ColoreExt, ColoreInt, Qta, QtaUtil, Lunghezza_Barra, IdMov) VALUES ('W1', 'S1', 'P1', 'TE', 'TI', 'BLUE', 'WHITE', 1, 0, 3000.0, 13);
INSERT INTO MagazzinoBarre (Magazzino, Serie, Codice, TrattSupExt, TrattSupInt, ColoreExt, ColoreInt, Qta, QtaUtil, Lunghezza_Barra, IdMov) VALUES ('W2', 'S1', 'P1', 'TE', 'TI', 'RED', 'WHITE', 9, 0, 6500.0, 14);

-- Block files A1 and B2 of series S1, line CLASSICA; a structure; flows, an order, trolley configurations.
INSERT INTO NomiBlocchi (NomeFile, NomeBlk, FileName, TipoBloccoId, DoorWin, TipoPRMId, NumAnte, Descr) VALUES ('C:|BLK|DOORS|A1.BLK', 'A1', 'A1.BLK', 1, 1, 1, 2, 'Anta doppia');
INSERT INTO NomiBlocchi (NomeFile, NomeBlk, FileName, TipoBloccoId, DoorWin, TipoPRMId, NumAnte, Descr) VALUES ('C:|BLK|B2.BLK', 'B2', 'B2.BLK', 2, 0, 1, 1, NULL);
INSERT INTO BlocchiSerieLinea (IdBlocco, Serie, Linea, Tipo, A, B, C) SELECT PkId, 'S1', 'CLASSICA', 2, 1, 2, 3 FROM NomiBlocchi WHERE NomeBlk = 'A1';
INSERT INTO BlocchiSerieLinea (IdBlocco, Serie, Linea, Tipo, A, B, C) SELECT PkId, 'S1', 'CLASSICA', 2, 9, 2, 3 FROM NomiBlocchi WHERE NomeBlk = 'B2';
INSERT INTO BlocchiSerieLinea (IdBlocco, Serie, Linea, Tipo, A, B, C) SELECT PkId, 'S1', 'CLASSICA', 1, 5, 0, 0 FROM NomiBlocchi WHERE NomeBlk = 'B2';
INSERT INTO BlocchiSerieLinea (IdBlocco, Serie, Linea, Tipo, A, B, C) SELECT PkId, 'S1', 'CLASSICA', 7, 0, 0, 0 FROM NomiBlocchi WHERE NomeBlk = 'A1';
INSERT INTO NomiStrutture (NomeFile, NomeStr, FileName, FlussoProduttivo) VALUES ('C:|STR|S1.STR', 'S1', 'S1.STR', 'F1');
INSERT INTO FlussiProduttivi (Codice, Descrizione) VALUES ('F1', 'Flusso uno');
INSERT INTO FlussiProduttivi (Codice, Descrizione) VALUES ('F2', NULL);
INSERT INTO CommesseBlocchi (Anno, Numero, FlussoProduttivo, Ubicazione) VALUES ('2024', '17', 'F2', 'Scaffale 3');
INSERT INTO ConfigurazioniCarrello (Chiave, num_carrelli_prof, num_comparti_prof, num_pezzi_comparto_prof, separa_per_tipo_prof, carrello_per_tipo_prof, bilanciamento_prof, tipo_montante_prof, tipo_traverso_prof, tipo_fascia_prof, tipo_zoccolo_prof, tipo_cambio_battuta_prof, tipo_riporto_vert_prof, tipo_fermavetro_prof, tipo_fermapannello_prof, tipo_oval_doga_prof, num_carrelli_cornici, num_comparti_cornici, separa_telai_ante_cornici, separa_per_commessa_cornici) VALUES ('CFG', 2, 3, 4, 1, -1, 0, 11, 12, 13, 14, 15, 16, 17, 18, -19, 5, 6, 2, NULL);
INSERT INTO ConfigurazioniCarrello (Chiave, tipo_fascia_prof) VALUES ('BAD', 40000);

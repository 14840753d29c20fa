"""Job orders (JOB.XML): writers of jobs, items, lots, price lists, clients and sites; ordered jobs,
items of a job; unique ids and the counters they are drawn from."""

IDS = ["IDUnivoco"] + [f"IDUnivoco{k}00" for k in range(1, 10)]
CLIENT = ["RagioneSociale", "Indirizzo", "Localita", "Cap", "Provincia", "Nazione", "Email", "Telefono", "Fax",
          "Cellulare", "PartitaIva", "CodiceFiscale", "Listino", "Sconto", "Codice", "Note"]
SITE = CLIENT[:9] + ["IdCliente"]
NUMERIC = {"Listino", "Sconto", "IdCliente"}


def marks(columns):
    return ", ".join("%d" if c in NUMERIC else "'%s'" for c in columns)


def queries(dialect):
    item_cols = ("label, prezzo, Numero_Porte, Numero_Finestre, Numero_Joint, SerieProfili, SeriePannelli, SerieVetri, "
                 "TipoStruttura, str_origine, COALESCE(tipo_apertura, 0) AS tipo_apertura, Descrizione, Ubicazione")
    return {"JOB.XML": [
        ("GET_LIST_ORD_JOB", "SELECT NomeCommOrdine FROM CommesseInOrdine ORDER BY NomeCommOrdine"),
        # States: a state record per job (named by its estimate), its estimate record and its order
        # record; a job is ordered while an order record hangs on its state record.
        ("DEL_EST_FROM_COMMESSE_IN_PREV", "DELETE FROM CommesseInPreventivo WHERE IdStato NOT IN (SELECT PkId FROM "
                                          "StatoCommesse) OR IdStato IN (SELECT PkId FROM StatoCommesse WHERE "
                                          "NomeCommessa = '%s' AND PkId NOT IN (SELECT IdStato FROM CommesseInOrdine "
                                          "WHERE IdStato IS NOT NULL))"),
        ("DEL_EST_FROM_STATO_COMMESSE", "DELETE FROM StatoCommesse WHERE NomeCommessa = '%s' AND PkId NOT IN "
                                        "(SELECT IdStato FROM CommesseInOrdine WHERE IdStato IS NOT NULL)"),
        ("DEL_ORD_FROM_STATO_COMMESSE", "DELETE FROM CommesseInOrdine WHERE NomeCommOrdine = '%s'"),
        ("DEL_JOB_ITEM", "DELETE FROM VociCommessa WHERE NomeCommessa = '%s' AND label = '%s'"),
        ("DEL_LEGEND_ITEM", "DELETE FROM LegendaCommessa WHERE NomeCommessa = '%s' AND label = '%s'"),
        ("DEL_LOT", "DELETE FROM Lotti WHERE Nome = '%s'"),
        ("DEL_OPT_JOB_ITEM_CODE_LENGHT", "DELETE FROM OttimizzazioneCommessa WHERE NomeCommessa = '%s' AND "
                                         "Serie = '%s' AND Codice = '%s' AND Lunghezza = '%s'"),
        ("DEL_OPT_LOTTO_ITEM_CODE_LENGHT", "DELETE FROM OttimizzazioneLotto WHERE NomeLotto = '%s' AND Serie = '%s' "
                                           "AND Codice = '%s' AND Lunghezza = '%s'"),
        ("DEL_PRC", "DELETE FROM Listini WHERE NomeList = '%s'"),
        ("INS_CLIENT", f"INSERT INTO Clienti ({', '.join(CLIENT)}) VALUES ({marks(CLIENT)})"),
        ("INS_PRC", "INSERT INTO Listini (NomeList, Descr, Ricarico, Sconto, CostoOrario, CostoVetro, CostoPannello, "
                    "CostoAccessori, Valuta) VALUES ('%s', '%s', %f, %f, %f, %f, %f, %f, %d)"),
        ("INS_SITE", f"INSERT INTO Cantieri ({', '.join(SITE)}) VALUES ({marks(SITE)})"),
        ("JOB_IN_LOT", "UPDATE Commesse SET InLotto = 1 WHERE NomeCommessa = '%s'"),
        ("JOB_NOT_IN_LOT", "UPDATE Commesse SET InLotto = 0 WHERE NomeCommessa = '%s'"),
        ("INS_JOB_IN_CIL", "INSERT INTO CommesseInLotti (NomeLotto, NomeCommessa) VALUES ('%s', '%s')"),
        ("INS_NEW_JOB_ITEM", "INSERT INTO VociCommessa (label, prezzo, Numero_Porte, Numero_Finestre, Numero_Joint, "
                             "TipoStruttura, tipo_apertura, Quantita, Posizione, str_origine, SerieProfili, "
                             "SeriePannelli, SerieVetri, Descrizione, IdStruttura, NomeCommessa) VALUES ('%s', %f, %f, "
                             "%f, %f, %d, %d, %d, %d, '%s', '%s', '%s', '%s', '%s', %d, '%s')"),
        ("INS_NEW_LEGEND_ITEM", "INSERT INTO LegendaCommessa (Legenda, NomeCommessa, label) VALUES ('%s', '%s', '%s')"),
        ("DEL_CIL_JOBS", "DELETE FROM CommesseInLotti WHERE NomeLotto = '%s'"),
        ("REN_JOB_ITEM", "UPDATE VociCommessa SET label = '%s' WHERE label = '%s' AND NomeCommessa = '%s'"),
        ("REN_LOT", "UPDATE Lotti SET Nome = '%s' WHERE Nome = '%s'"),
        ("REN_PRC", "UPDATE Listini SET NomeList = '%s' WHERE NomeList = '%s'"),
        ("SET_FIRM_INFO_CODASSIST", "UPDATE DatiAzienda SET codice_assistenza = '%d' WHERE PkId = %d"),
        ("UPD_JOB_ITEM", "UPDATE VociCommessa SET prezzo = %f, Numero_Porte = %f, Numero_Finestre = %f, "
                         "TipoStruttura = %d, tipo_apertura = %d, Quantita = %d, Posizione = %d, str_origine = '%s', "
                         "IdStruttura = %d, Descrizione = '%s', Ubicazione = '%s', FileStruttura = '%s' "
                         "WHERE label = '%s' AND NomeCommessa = '%s'"),
        ("UPDATE_IFCFILE_JOB", "UPDATE Commesse SET IfcFile = %d WHERE PkId = %d"),
        ("GET_JOB_ITEM", f"SELECT {item_cols} FROM VociCommessa WHERE NomeCommessa = '%s' ORDER BY Posizione, label"),
        # Unique ids: a NULL id reads "0" alone, "000000" among the ten.
        ("GET_JOB_NAME_FROM_UID", "SELECT NomeCommOrdine FROM CommesseInOrdine WHERE IDUnivoco = '%s'"),
        ("GET_JOB_UNIQUE_ID", "SELECT COALESCE(IDUnivoco, '0') AS IDUnivoco FROM CommesseInOrdine "
                              "WHERE NomeCommOrdine = '%s'"),
        ("GET_JOB_UNIQUE_ID_BY_ITEMNUM", "SELECT " + ", ".join(f"COALESCE({c}, '000000') AS {c}" for c in IDS) +
                                         " FROM CommesseInOrdine WHERE NomeCommOrdine = '%s'"),
        ("UPD_COMMESSE_ORD_OVER99", "UPDATE CommesseInOrdine SET " + ", ".join(f"{c} = '%s'" for c in IDS[1:]) +
                                    " WHERE IDUnivoco = '%s'"),
        ("GET_LAST_UID_JOB", "SELECT ProgressivoJob FROM ContatoriJob WHERE Chiave = '%s'"),
        ("SET_LAST_UID_JOB", "INSERT INTO ContatoriJob (Chiave, ProgressivoJob) VALUES ('%s', '%s')"),
        ("UPD_LAST_UID_JOB", "UPDATE ContatoriJob SET ProgressivoJob = '%s' WHERE Chiave = '%s'"),
        ("GET_LAST_UID_LOT", "SELECT ProgressivoLot FROM ContatoriLotti WHERE Chiave = '%s'"),
        ("SET_LAST_UID_LOT", "INSERT INTO ContatoriLotti (Chiave, ProgressivoLot) VALUES ('%s', '%s')"),
        ("UPD_LAST_UID_LOT", "UPDATE ContatoriLotti SET ProgressivoLot = '%s' WHERE Chiave = '%s'"),
        ("INS_LOTTO", "INSERT INTO Lotti (Nome, Descrizione, Utente, IDUnivocoLotto) VALUES ('%s', '%s', '%s', '%s')"),
    ]}

"""Job orders across their states (JOB.XML): the estimate and order names, the new-job record of a
user, copies, renames and deletes of jobs, lots and price lists. Its tables:
`python3 job_states.py <dialect> > job_states.<dialect>.sql`."""

# The estimate tables of a job, in the order they are deleted.
ESTIMATE_TABLES = [("DEL_EST_TESTATA_COMMESSE", "PrevTestataCommesse"), ("DEL_EST_SPESELAV", "PrevSpeseLav"),
                   ("DEL_EST_SPESEVARIE", "PrevSpeseVarie"), ("DEL_EST_TIPLIB", "PrevTipLib"),
                   ("DEL_EST_TIPLIB_PREZZI", "PrevTipLibPrezzi"), ("DEL_EST_PREVACC", "PrevAcc"),
                   ("DEL_EST_PREVPROF", "PrevProf"), ("DEL_EST_PREVVETRI", "PrevVetri"), ("DEL_EST_PREVPAN", "PrevPan"),
                   ("DEL_EST_PREVACC_PREZZI", "PrevAccPrezzi"), ("DEL_EST_PREVPROF_PREZZI", "PrevProfPrezzi"),
                   ("DEL_EST_PREVPAN_PREZZI", "PrevPanPrezzi"), ("DEL_EST_PREVVETRI_PREZZI", "PrevVetriPrezzi")]

ORDERS_OF = "SELECT IdStato FROM CommesseInOrdine WHERE IdStato IS NOT NULL"


def queries(dialect):
    q = [
        ("GET_JOB_EST_NAME", "SELECT S.NomeCommessa FROM StatoCommesse S WHERE S.PkId IN (SELECT IdStato FROM "
                             "CommesseInOrdine WHERE NomeCommOrdine = '%s')"),
        ("GET_JOB_ORD_NAME", "SELECT O.NomeCommOrdine FROM CommesseInOrdine O JOIN StatoCommesse S ON S.PkId = O.IdStato "
                             "WHERE S.NomeCommessa = '%s' ORDER BY O.PkId"),
        ("IS_JOB_ORDERED", "SELECT O.NomeCommOrdine FROM CommesseInOrdine O LEFT JOIN StatoCommesse S ON "
                           "S.PkId = O.IdStato WHERE S.NomeCommessa = '%s' OR O.NomeCommOrdine = '%s' ORDER BY O.PkId"),
        ("GET_STATO_COMMESSE_ID", "SELECT PkId FROM StatoCommesse WHERE NomeCommessa = '%s' ORDER BY PkId"),
        ("GET_NEW_JOB_INFO", "SELECT NomeCommessa, Descrizione, Commessa, COALESCE(IDUnivoco, '0') AS IDUnivoco, qvc, "
                             "uso FROM NuoveCommesse WHERE ChiaveUtente = '%s'"),
        ("DEL_NEW_JOB_INFO", "DELETE FROM NuoveCommesse WHERE ChiaveUtente = '%s'"),
        ("COPY_NEW_JOB_INFO_SC2", "INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione, Utente, ChiaveUtente) "
                                  "VALUES ('%s', CASE WHEN '%s' = '' THEN 0 ELSE %d END, '%s', '%s', '%s')"),
        ("COPY_NEW_JOB_INFO_CIO", "INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine, IDUnivoco) SELECT S.PkId, "
                                  "N.NomeCommessa, N.IDUnivoco FROM NuoveCommesse N JOIN StatoCommesse S ON "
                                  "S.NomeCommessa = N.NomeCommessa AND S.ChiaveUtente = N.ChiaveUtente WHERE "
                                  "N.ChiaveUtente = '%s'"),
        ("COPY_NEW_JOB_INFO_CIP", "INSERT INTO CommesseInPreventivo (IdStato) SELECT S.PkId FROM NuoveCommesse N JOIN "
                                  "StatoCommesse S ON S.NomeCommessa = N.NomeCommessa AND S.ChiaveUtente = "
                                  "N.ChiaveUtente WHERE N.ChiaveUtente = '%s'"),
        # The source is a job by its estimate name or by its order name.
        ("COPY_JOB_STATO_COMMESSE2", "INSERT INTO StatoCommesse (NomeCommessa, Commessa, Descrizione, Utente) SELECT "
                                     "'%s', S.Commessa, S.Descrizione, S.Utente FROM StatoCommesse S JOIN (SELECT "
                                     "CAST('%s' AS VARCHAR(29)) AS Src) X ON S.NomeCommessa = X.Src OR S.PkId IN (SELECT IdStato FROM "
                                     "CommesseInOrdine WHERE NomeCommOrdine = X.Src) ORDER BY S.PkId LIMIT 1"),
        ("COPY_JOB_CIO", "INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine, Data) SELECT S.PkId, S.NomeCommessa, "
                         "D.Data FROM StatoCommesse S JOIN (SELECT CAST(%d AS INTEGER) AS Id, CAST('%s' AS VARCHAR(19)) AS Data) D ON "
                         "S.PkId = D.Id WHERE "
                         "EXISTS (SELECT 1 FROM CommesseInOrdine WHERE NomeCommOrdine = '%s')"),
        ("COPY_JOB_CIP", "INSERT INTO CommesseInPreventivo (IdStato, Data) SELECT S.PkId, D.Data FROM StatoCommesse S "
                         "JOIN (SELECT CAST(%d AS INTEGER) AS Id) I ON S.PkId = I.Id LEFT JOIN (SELECT MAX(P.Data) AS Data FROM "
                         "CommesseInPreventivo P JOIN StatoCommesse T ON T.PkId = P.IdStato WHERE T.NomeCommessa = "
                         "'%s') D ON 1 = 1"),
        ("COPY_LOT_LOTTI", "INSERT INTO Lotti (Nome, Descrizione, Utente) SELECT '%s', Descrizione, Utente FROM Lotti "
                           "WHERE Nome = '%s'"),
        ("COPY_PRC_INFO", "INSERT INTO Listini (NomeList, Descr, Ricarico, Sconto, CostoOrario, CostoVetro, "
                          "CostoPannello, CostoAccessori, Valuta, AnnoData, MeseData, GiornoData) SELECT '%s', Descr, "
                          "Ricarico, Sconto, CostoOrario, CostoVetro, CostoPannello, CostoAccessori, Valuta, AnnoData, "
                          "MeseData, GiornoData FROM Listini WHERE NomeList = '%s'"),
        ("COPY_PRC_DET", "INSERT INTO ListiniDettaglio (NomeList, Codice, Prezzo) SELECT '%s', Codice, Prezzo FROM "
                         "ListiniDettaglio WHERE NomeList = '%s'"),
        # The job's state record goes unless an order of another name still hangs on it.
        ("DEL_JOB_STATO", "DELETE FROM StatoCommesse WHERE NomeCommessa = '%s' AND NOT EXISTS (SELECT 1 FROM "
                          "CommesseInOrdine O WHERE O.IdStato = StatoCommesse.PkId AND O.NomeCommOrdine <> '%s')"),
        ("DEL_JOB", "DELETE FROM Commesse WHERE NomeCommessa = '%s'"),
        ("SET_EST_EQUALTO_ORD", "UPDATE StatoCommesse SET NomeCommessa = (SELECT MIN(O.NomeCommOrdine) FROM "
                                "CommesseInOrdine O WHERE O.IdStato = StatoCommesse.PkId) WHERE PkId IN (SELECT IdStato "
                                "FROM CommesseInOrdine WHERE NomeCommOrdine = '%s')"),
        ("INS_JOB_IN_LOT", "INSERT INTO CommesseInLotto (NomeCommessa) VALUES ('%s')"),
        ("IS_JOB_IN_LOT", "SELECT COUNT(*) AS InLotto FROM CommesseInLotto WHERE NomeCommessa = '%s'"),
        ("LOG_LOT_CREATION_SC", "INSERT INTO StatoCommesse (NomeCommessa, Descrizione, Commessa) VALUES ('%s', '%s', %d)"),
        ("LOG_LOT_CREATION_CIO", "INSERT INTO CommesseInOrdine (IdStato, NomeCommOrdine) SELECT MAX(PkId), "
                                 "MAX(NomeCommessa) FROM StatoCommesse WHERE NomeCommessa = '%s' HAVING COUNT(*) > 0"),
        ("REN_JOB", "UPDATE Commesse SET NomeCommessa = '%s' WHERE NomeCommessa = '%s'"),
        ("REN_JOB_TESTATA_COMMESSA", "UPDATE PrevTestataCommesse SET NomeCommessa = '%s' WHERE NomeCommessa = '%s'"),
        ("REN_JOB_STATO_COMMESSE_NC", "UPDATE StatoCommesse SET NomeCommessa = '%s' WHERE NomeCommessa = '%s'"),
        ("REN_JOB_STATO_COMMESSE_NO", "UPDATE CommesseInOrdine SET NomeCommOrdine = '%s' WHERE NomeCommOrdine = '%s'"),
    ]
    q += [(qid, f"DELETE FROM {table} WHERE NomeCommessa = '%s'") for qid, table in ESTIMATE_TABLES]
    return {"JOB.XML": q}


def tables(dialect):
    key = "PkId INTEGER PRIMARY KEY AUTOINCREMENT" if dialect == "sqlite" else "PkId SERIAL PRIMARY KEY"
    out = ["-- The new-job record of each user, the jobs moved into a lot, the lines of the price lists and\n"
           "-- the estimate tables of a job.",
           "CREATE TABLE NuoveCommesse (\n  ChiaveUtente VARCHAR(15) NOT NULL PRIMARY KEY,\n  NomeCommessa VARCHAR(29),\n"
           "  Descrizione VARCHAR(255),\n  Commessa INTEGER,\n  IDUnivoco VARCHAR(6),\n  qvc VARCHAR(255),\n  uso VARCHAR(255)\n);",
           f"CREATE TABLE CommesseInLotto (\n  {key},\n  NomeCommessa VARCHAR(29) NOT NULL\n);",
           "CREATE INDEX CommesseInLotto_Nome ON CommesseInLotto (NomeCommessa);",
           f"CREATE TABLE ListiniDettaglio (\n  {key},\n  NomeList VARCHAR(29) NOT NULL,\n  Codice VARCHAR(50),\n"
           "  Prezzo DOUBLE PRECISION\n);",
           "CREATE INDEX ListiniDettaglio_Nome ON ListiniDettaglio (NomeList);"]
    for _, table in ESTIMATE_TABLES:
        out.append(f"CREATE TABLE {table} (\n  {key},\n  NomeCommessa VARCHAR(29) NOT NULL,\n  Valore DOUBLE PRECISION\n);")
        out.append(f"CREATE INDEX {table}_Nome ON {table} (NomeCommessa);")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    import sys
    sys.stdout.write(tables(sys.argv[1]))

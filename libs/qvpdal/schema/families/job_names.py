"""Job orders (JOB.XML): automatic job names, and jobs imported from JIB files."""


def queries(dialect):
    return {"JOB.XML": [
        ("GET_NEXT_JOB_NAME", "SELECT UltimoJob, Prefisso, Postfisso, NumCifre FROM NomiAutomatici WHERE Chiave = %d"),
        ("SET_NEXT_JOB_NAME", "INSERT INTO NomiAutomatici (UltimoJob, Prefisso, Postfisso, NumCifre, Chiave) "
                              "VALUES (%d, '%s', '%s', %d, %d)"),
        # The row read is changed by statements of its own (what an updatable cursor did).
        ("UPD_NEXT_JOB_NAME", "UPDATE NomiAutomatici SET UltimoJob = %d, Prefisso = '%s', Postfisso = '%s', "
                              "NumCifre = %d WHERE Chiave = %d"),
        ("UPD_NEXT_JOB_NUMBER", "UPDATE NomiAutomatici SET UltimoJob = %d WHERE Chiave = %d"),
        ("INS_JIBIMP_STATO_COMMESSE", "INSERT INTO StatoCommesse (NomeCommessa, Descrizione, Commessa, Stato1, Stato2) "
                                      "VALUES ('%s', '%s', %d, %d, %d)"),
        # The date: month/day/year, or NULL for none.
        ("INS_JIBIMP_COMMESSE_ORD", "INSERT INTO CommesseInOrdine (Data, IDUnivoco, NomeCommOrdine, IdStato) SELECT "
                                    "CAST(%s AS VARCHAR(19)), CAST('%s' AS VARCHAR(6)), S.NomeCommessa, S.PkId FROM "
                                    "StatoCommesse S WHERE S.PkId = (SELECT MAX(PkId) FROM StatoCommesse WHERE "
                                    "NomeCommessa = '%s')"),
        ("INS_JIBIMP_COMMESSE_PREV", "INSERT INTO CommesseInPreventivo (Data, IdStato) SELECT CAST(%s AS VARCHAR(19)), "
                                     "MAX(PkId) FROM StatoCommesse WHERE NomeCommessa = '%s' HAVING COUNT(*) > 0"),
        ("INS_JIBIMP_COMMESSE_PREV_2", "INSERT INTO CommesseInPreventivo (Data, IdStato) SELECT CAST('%s' AS "
                                       "VARCHAR(19)), MAX(PkId) FROM StatoCommesse WHERE NomeCommessa = '%s' "
                                       "HAVING COUNT(*) > 0"),
    ]}

"""Job orders (JOB.XML): the lists of jobs, lots and price lists, whole or filtered, one entry read
and one written."""

JOB = ("NomeCommessa, Descrizione, Utente, Ordine, AnnoArchiviazione, AnnoCreaz, MeseCreaz, GiornoCreaz, AnnoMod, "
       "MeseMod, GiornoMod")
LOT = "Nome, Descrizione, Utente"
PRC = "NomeList, Descr"


def date_columns(prefix, source):
    """Year, month and day of a "%4d-%02d-%02d" text."""
    return (f"Anno{prefix} = CAST(SUBSTR({source}, 1, 4) AS INTEGER), Mese{prefix} = CAST(SUBSTR({source}, 6, 2) AS "
            f"INTEGER), Giorno{prefix} = CAST(SUBSTR({source}, 9, 2) AS INTEGER)")


def queries(dialect):
    # Each criterion of a filter comes with its flag: 1 leaves it out. Texts match as written, inside.
    job_filter = ("WHERE (%d = 1 OR NomeCommessa LIKE '%%%s%%') AND (%d = 1 OR Descrizione LIKE '%%%s%%') AND "
                  "(%d = 1 OR Utente = '%s') AND (%d = 1 OR Ordine = %d) AND (%d = 1 OR IdCliente IN (SELECT PkId "
                  "FROM Clienti WHERE RagioneSociale = '%s')) AND (%d = 1 OR IdCantiere IN (SELECT PkId FROM "
                  "Cantieri WHERE RagioneSociale = '%s'))")
    lot_filter = ("WHERE (%d = 1 OR Nome LIKE '%%%s%%') AND (%d = 1 OR Descrizione LIKE '%%%s%%') AND (%d = 1 OR "
                  "Utente = '%s') AND (%d = 1 OR Stato = %d) AND (%d = 1 OR IDUnivocoLotto LIKE '%%%s%%') AND "
                  "(%d = 1 OR Nome IN (SELECT NomeLotto FROM CommesseInLotti WHERE NomeCommessa = '%s'))")
    prc_filter = ("WHERE (%d = 1 OR NomeList LIKE '%%%s%%') AND (%d = 1 OR Descr LIKE '%%%s%%') AND "
                  "(%d = 1 OR '%s' IS NOT NULL) AND (%d = 1 OR Valuta = %d) AND (%d = 1 OR NomeList IN (SELECT "
                  "NomeList FROM ListiniDettaglio WHERE Codice = '%s')) AND (%d = 1 OR '%s' IS NOT NULL)")
    return {"JOB.XML": [
        ("GET_JOB_LIST", f"SELECT {JOB} FROM Commesse ORDER BY NomeCommessa"),
        ("GET_LOT_LIST", f"SELECT {LOT} FROM Lotti ORDER BY Nome"),
        ("GET_PRC_LIST", f"SELECT {PRC} FROM Listini ORDER BY NomeList"),
        ("GET_JOB_LIST_FILTERED", f"SELECT {JOB} FROM Commesse {job_filter} ORDER BY NomeCommessa"),
        ("GET_LOT_LIST_FILTERED", f"SELECT {LOT} FROM Lotti {lot_filter} ORDER BY Nome"),
        ("GET_PRC_LIST_FILTERED", f"SELECT {PRC} FROM Listini {prc_filter} ORDER BY NomeList"),
        ("READ_JOB_LIST", f"SELECT {JOB} FROM Commesse WHERE NomeCommessa = '%s'"),
        ("READ_LOT_LIST", f"SELECT {LOT} FROM Lotti WHERE Nome = '%s'"),
        ("READ_PRC_LIST", f"SELECT {PRC}, AnnoData, MeseData, GiornoData FROM Listini WHERE NomeList = '%s'"),
        ("WRITE_JOB_LIST", "UPDATE Commesse SET Descrizione = V.D, Utente = V.U, " + date_columns("Creaz", "V.C") + ", " +
                           date_columns("Mod", "V.M") + ", AnnoArchiviazione = V.A FROM (SELECT CAST('%s' AS "
                           "VARCHAR(255)) AS D, CAST('%s' AS VARCHAR(50)) AS U, CAST('%s' AS VARCHAR(30)) AS C, "
                           "CAST('%s' AS VARCHAR(30)) AS M, CAST(%d AS INTEGER) AS A) V WHERE NomeCommessa = '%s'"),
        ("WRITE_LOT_LIST", "UPDATE Lotti SET Descrizione = '%s', Utente = '%s' WHERE Nome = '%s'"),
        ("WRITE_PRC_LIST", "UPDATE Listini SET Descr = V.D, " + date_columns("Data", "V.M") + " FROM (SELECT "
                           "CAST('%s' AS VARCHAR(255)) AS D, CAST('%s' AS VARCHAR(30)) AS M) V WHERE NomeList = '%s'"),
    ]}

"""Job orders (JOB.XML): the information of a job, its client and site, the clients, sites and the
firm, the values the jobs use and the export log."""

CUSTOMER_SITE = [("Codice", "K.Codice"), ("RagioneSociale", "K.RagioneSociale"), ("Indirizzo", "K.Indirizzo"),
                 ("CAP", "K.Cap"), ("Citta", "K.Localita"), ("Prov", "K.Provincia"), ("Stato", "K.Nazione"),
                 ("Tel", "K.Telefono"), ("Fax", "K.Fax"), ("Cell", "K.Cellulare"), ("Email", "K.Email"),
                 ("PartIva", "K.PartitaIva"), ("CodFiscale", "K.CodiceFiscale"),
                 ("RagioneSocialeCantiere", "T.RagioneSociale"), ("IndirizzoCantiere", "T.Indirizzo"),
                 ("CAPCantiere", "T.Cap"), ("CittaCantiere", "T.Localita"), ("ProvCantiere", "T.Provincia"),
                 ("StatoCantiere", "T.Nazione")]
OF_JOB = ("FROM Commesse C LEFT JOIN Clienti K ON K.PkId = C.IdCliente LEFT JOIN Cantieri T ON T.PkId = C.IdCantiere "
          "WHERE C.NomeCommessa = '%s'")
DATES = "C.AnnoCreaz, C.MeseCreaz, C.GiornoCreaz, C.AnnoCons, C.MeseCons, C.GiornoCons"
NAMES = "K.Codice, K.RagioneSociale AS RagSoc, T.RagioneSociale AS RagSocCantiere"


def queries(dialect):
    site = ", ".join(f"{expr} AS {name}" for name, expr in CUSTOMER_SITE)
    return {"JOB.XML": [
        ("GET_JOB_INFO_CIO", f"SELECT C.AnnoOrd, C.MeseOrd, C.GiornoOrd, {DATES}, {NAMES} {OF_JOB}"),
        ("GET_JOB_INFO_CIP", f"SELECT {DATES}, {NAMES} {OF_JOB}"),
        ("GET_JOB_INFO_CUSTOMERSITE_CIO", f"SELECT {site} {OF_JOB}"),
        ("GET_JOB_INFO_CUSTOMERSITE_CIP", f"SELECT {site} {OF_JOB}"),
        ("GET_COMMESSA_PREZZO", "SELECT prezzo FROM VociCommessa WHERE NomeCommessa = '%s' AND label = '%s'"),
        ("EXIST_CLIENT", "SELECT PkId FROM Clienti WHERE RagioneSociale = '%s'"),
        ("EXIST_SITE", "SELECT PkId FROM Cantieri WHERE RagioneSociale = '%s' AND IdCliente = %d"),
        # Ids are given as stored (no absolute value of an id).
        ("GET_CLIENTE_ID", "SELECT PkId FROM Clienti WHERE RagioneSociale = '%s' ORDER BY PkId"),
        ("GET_CANTIERE_ID", "SELECT PkId FROM Cantieri WHERE RagioneSociale = '%s' AND "
                            "IdCliente = %d ORDER BY PkId"),
        ("GET_FIRM_INFO", "SELECT RagSoc, Descr1, Descr2, AltreInfo, codice_assistenza FROM DatiAzienda ORDER BY PkId"),
        ("GET_JOB_YEARS", "SELECT DISTINCT COALESCE(AnnoMod, AnnoCreaz) AS Anno FROM Commesse WHERE "
                          "COALESCE(AnnoMod, AnnoCreaz) IS NOT NULL ORDER BY 1"),
        ("GET_JOB_USERS", "SELECT DISTINCT Utente FROM Commesse WHERE Utente IS NOT NULL ORDER BY 1"),
        ("GET_CLIENTS_RAGSOC", "SELECT DISTINCT K.RagioneSociale AS RagSoc FROM Commesse C JOIN Clienti K ON "
                               "K.PkId = C.IdCliente ORDER BY 1"),
        ("GET_SITES_RAGSOC", "SELECT DISTINCT T.RagioneSociale AS RagSoc FROM Commesse C JOIN Cantieri T ON "
                             "T.PkId = C.IdCantiere ORDER BY 1"),
        ("GET_JOB_ANNOARCHIVIAZIONE", "SELECT AnnoArchiviazione FROM Commesse WHERE NomeCommessa = '%s'"),
        ("IS_JOB_EXPORTED", "SELECT PkId FROM Commesse WHERE NomeCommessa = '%s' AND Esportata <> 0"),
        ("SET_JOB_EXPORTED", "UPDATE Commesse SET Esportata = 1 WHERE NomeCommessa = '%s'"),
        ("WRITE_EXPORT_LOG", "INSERT INTO EsportazioniCommesse (Valore1, Valore2, Valore3, NomeCommessa) "
                             "VALUES (%d, %d, %d, '%s')"),
    ]}

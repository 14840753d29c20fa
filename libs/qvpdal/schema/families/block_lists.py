"""Block files by series and line, PRM types, production flows, customer-order locations and trolley
configurations (STRBLK.XML). File paths are stored with "|" for "\\"."""

TROLLEY = ["num_carrelli_prof", "num_comparti_prof", "num_pezzi_comparto_prof", "separa_per_tipo_prof",
           "carrello_per_tipo_prof", "bilanciamento_prof", "tipo_montante_prof", "tipo_traverso_prof",
           "tipo_fascia_prof", "tipo_zoccolo_prof", "tipo_cambio_battuta_prof", "tipo_riporto_vert_prof",
           "tipo_fermavetro_prof", "tipo_fermapannello_prof", "tipo_oval_doga_prof", "num_carrelli_cornici",
           "num_comparti_cornici", "separa_telai_ante_cornici", "separa_per_commessa_cornici"]

# The block files of a series and line of a type, with the selectors the type takes (A, B, C).
BY_SERIES = ("SELECT n.NomeFile, n.Descr FROM BlocchiSerieLinea b JOIN NomiBlocchi n ON n.PkId = b.IdBlocco "
             "WHERE b.Serie = '%s' AND b.Linea = '%s' AND b.Tipo = %d")


def queries(dialect):
    return {"STRBLK.XML": [
        ("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC2", BY_SERIES + " AND b.A = %d AND b.B = %d AND b.C = %d ORDER BY n.NomeFile"),
        ("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC1", BY_SERIES + " AND b.B = %d AND b.C = %d ORDER BY n.NomeFile"),
        ("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC0", BY_SERIES + " AND b.C = %d ORDER BY n.NomeFile"),
        ("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC3", BY_SERIES + " AND b.A = %d ORDER BY n.NomeFile"),
        ("GET_BLK_NUMANTE_TIPOPRMID_BY_SERIE_LINEA",
         "SELECT DISTINCT n.NumAnte, n.TipoPRMId FROM BlocchiSerieLinea b JOIN NomiBlocchi n ON n.PkId = b.IdBlocco "
         "WHERE b.Serie = '%s' AND b.Linea = '%s' AND b.Tipo = %d ORDER BY n.NumAnte, n.TipoPRMId"),
        ("GET_PRMFULLNAME_FROMPKID", "SELECT TipoPRM AS tipoprm FROM TipiPRM WHERE PkId = %d"),
        ("GET_PRMID_FROM_FULLNAME", "SELECT PkId FROM TipiPRM WHERE TipoPRM = '%s' ORDER BY PkId"),
        ("GET_FLUSSO_PRODUTTIVO", "SELECT Codice, Descrizione FROM FlussiProduttivi ORDER BY Codice"),
        ("GET_STR_FLUSSO_PRODUTTIVO", "SELECT FlussoProduttivo FROM NomiStrutture WHERE NomeFile = '%s'"),
        ("GET_COMMESSA_FLUSSO_PRODUTTIVO", "SELECT FlussoProduttivo FROM CommesseBlocchi WHERE Anno = '%s' AND Numero = '%s'"),
        ("GET_COMMESSA_UBICAZIONE", "SELECT Ubicazione FROM CommesseBlocchi WHERE Anno = '%s' AND Numero = '%s'"),
        ("GET_CONFIG_TROLLEY", f"SELECT {', '.join(TROLLEY)} FROM ConfigurazioniCarrello WHERE Chiave = '%s'"),
    ]}

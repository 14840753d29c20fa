"""Technical sheets (SCHEDTEC.XML): sheets, their openings and kit blocks, the kits of an opening,
the shape-use pairs of a sheet and their profiles."""

SHEET = "(SELECT PkId FROM SchedeTecniche WHERE Nome = '%s')"
KEY = ("V.CodiceMacro = %d AND V.NumeroAnte = %d AND V.CodicePRM = '%s' AND V.TipoAnta = %d AND "
       "V.TelaioBattente = %d AND V.TelaioScorrevole = %d AND V.ConOvaline = %d AND V.ConDoghe = %d")
# The opening of a key in a sheet (the key's eight values, then the sheet's name).
OPENING = f"(SELECT V.PkId FROM SchedTecVani V WHERE {KEY} AND V.IdScheda = {SHEET})"
VANO = "CodiceMacro, NumeroAnte, CodicePRM, TipoAnta, TelaioBattente, TelaioScorrevole, ConOvaline, ConDoghe"


def queries(dialect):
    return {"SCHEDTEC.XML": [
        ("GET_SCHEDTEC", "SELECT Nome, Descrizione FROM SchedeTecniche ORDER BY Nome"),
        ("INS_SCHEDTEC", "INSERT INTO SchedeTecniche (Nome, Descrizione) VALUES ('%s', '%s')"),
        ("REN_SCHEDTEC", "UPDATE SchedeTecniche SET Nome = '%s' WHERE Nome = '%s'"),
        ("DEL_SCHEDTEC", "DELETE FROM SchedeTecniche WHERE Nome = '%s'"),
        ("GET_ST_VANO_BYSTNAME", f"SELECT PkId, {VANO} FROM SchedTecVani WHERE IdScheda = {SHEET} ORDER BY PkId"),
        ("GET_ST_VANO_ID", f"SELECT V.PkId FROM SchedTecVani V WHERE {KEY} AND V.IdScheda = {SHEET}"),
        ("INS_SCHEDTEC_VANO", f"INSERT INTO SchedTecVani ({VANO}, IdScheda) SELECT CAST(%d AS INTEGER), "
                              "CAST(%d AS INTEGER), CAST('%s' AS VARCHAR(19)), CAST(%d AS INTEGER), CAST(%d AS INTEGER), "
                              "CAST(%d AS INTEGER), CAST(%d AS INTEGER), CAST(%d AS INTEGER), PkId FROM SchedeTecniche "
                              "WHERE Nome = '%s'"),
        ("DEL_SCHEDTEC_VANO", f"DELETE FROM SchedTecVani WHERE PkId = {OPENING}"),
        ("GET_ST_BLCKITVANO_BYSTNAME", f"SELECT IdVano, IdBlocco, Descr FROM SchedTecBlocchiKit WHERE IdVano = {OPENING} "
                                       "ORDER BY IdBlocco"),
        ("GET_ST_BLCKITALL_BYSTNAME", "SELECT B.IdVano, B.IdBlocco, B.Descr FROM SchedTecBlocchiKit B JOIN SchedTecVani V "
                                      f"ON V.PkId = B.IdVano WHERE V.IdScheda = {SHEET} ORDER BY B.IdVano, B.IdBlocco"),
        # A new block takes the next number of its opening.
        ("INS_SCHEDTEC_BLOCCOKIT", "INSERT INTO SchedTecBlocchiKit (Descr, IdVano, IdBlocco) SELECT CAST('%s' AS "
                                   "VARCHAR(99)), V.PkId, COALESCE((SELECT MAX(B.IdBlocco) FROM SchedTecBlocchiKit B WHERE "
                                   f"B.IdVano = V.PkId), 0) + 1 FROM SchedTecVani V WHERE {KEY} AND V.IdScheda = {SHEET}"),
        ("GET_ST_BLOCCOKIT_LASTID", f"SELECT MAX(IdBlocco) AS LastId FROM SchedTecBlocchiKit WHERE IdVano = {OPENING}"),
        ("DEL_SCHEDTEC_BLOCCOKIT", f"DELETE FROM SchedTecBlocchiKit WHERE IdVano = {OPENING} AND IdBlocco = %d"),
        ("UPD_DESCR_BLKKIT", "UPDATE SchedTecBlocchiKit SET Descr = '%s' WHERE IdVano = (SELECT V.PkId FROM SchedTecVani "
                             f"V WHERE V.IdScheda = {SHEET} AND {KEY}) AND IdBlocco = %d"),
        ("GET_ST_FU_BYSTNAME", f"SELECT Forma, Utilizzo FROM SchedTecFU WHERE IdScheda = {SHEET} ORDER BY Forma, Utilizzo"),
        ("GET_ST_FU", f"SELECT Forma FROM SchedTecFU WHERE IdScheda = {SHEET} AND Forma = %d AND Utilizzo = %d"),
        ("INS_SCHEDTEC_FU", "INSERT INTO SchedTecFU (Forma, Utilizzo, IdScheda) SELECT CAST(%d AS INTEGER), "
                            "CAST(%d AS INTEGER), PkId FROM SchedeTecniche WHERE Nome = '%s'"),
        ("DEL_SCHEDTEC_FU", f"DELETE FROM SchedTecFU WHERE IdScheda = {SHEET} AND Forma = %d AND Utilizzo = %d"),
        ("GET_SCHEDTEC_PROF", f"SELECT Forma, Utilizzo, Serie, Codice FROM SchedTecProfili WHERE IdScheda = {SHEET} "
                              "ORDER BY Forma, Utilizzo, PkId"),
        ("INS_SCHEDTEC_PROF", "INSERT INTO SchedTecProfili (Serie, Codice, IdScheda, Forma, Utilizzo) VALUES ('%s', '%s', "
                              f"{SHEET}, %d, %d)"),
        ("DEL_SCHEDTEC_PROF", f"DELETE FROM SchedTecProfili WHERE IdScheda = {SHEET} AND Forma = %d AND Utilizzo = %d AND "
                              "Serie = '%s' AND Codice = '%s'"),
        ("GET_ST_KITALL_BYSTNAME", "SELECT K.IdBlocco AS BloccoKitId, B.Descr, K.GruppoKit, K.Kit FROM SchedTecKit K LEFT "
                                   "JOIN SchedTecBlocchiKit B ON B.IdVano = K.IdVano AND B.IdBlocco = K.IdBlocco WHERE "
                                   f"K.IdVano = {OPENING} ORDER BY K.IdBlocco, K.PkId"),
        ("GET_ST_KIT_BYSTNAME", "SELECT K.IdBlocco AS BloccoKitId, B.Descr, K.GruppoKit, K.Kit FROM SchedTecKit K JOIN "
                                "SchedTecVani V ON V.PkId = K.IdVano LEFT JOIN SchedTecBlocchiKit B ON B.IdVano = K.IdVano "
                                f"AND B.IdBlocco = K.IdBlocco WHERE {KEY} AND K.IdBlocco = %d AND V.IdScheda = {SHEET} "
                                "ORDER BY K.PkId"),
        ("INS_SCHEDTEC_KIT", "INSERT INTO SchedTecKit (GruppoKit, Kit, IdVano, IdBlocco) SELECT CAST('%s' AS VARCHAR(29)), "
                             f"CAST('%s' AS VARCHAR(50)), B.IdVano, B.IdBlocco FROM SchedTecBlocchiKit B WHERE B.IdVano = "
                             f"{OPENING} AND B.IdBlocco = %d"),
        ("DEL_SCHEDTEC_KIT", f"DELETE FROM SchedTecKit WHERE IdVano = {OPENING} AND IdBlocco = %d AND GruppoKit = '%s' "
                             "AND Kit = '%s'"),
    ]}

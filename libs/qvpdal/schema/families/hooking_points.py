"""Hooking-point categories and the profiles and accessories that use them (PTOAGG.XML)."""

FLAGS = ["DoppioSuRiporto", "ProfiloInBasso", "ProfiloInAlto", "ProfiloADestra", "ProfiloASinistra",
         "FermaVFermaP", "BattScorr"]


def queries(dialect):
    return {"PTOAGG.XML": [
        ("GET_CAT_PTO_AGG", f"SELECT NomeCategoria, Utilizzi, {', '.join(FLAGS)} FROM CategoriePtoAgg "
                            "WHERE IdPuntoAggancio = '%s'"),
        ("GET_CAT_PTO_AGG_ALL", f"SELECT IdPuntoAggancio, NomeCategoria, Utilizzi, {', '.join(FLAGS)} FROM CategoriePtoAgg "
                                "ORDER BY IdPuntoAggancio"),
        ("GET_ID_BYACC", "SELECT IdPuntoAggancio FROM PtoAggUtentiAcc WHERE MarcaAcc = '%s' AND SerieAcc = '%s' "
                         "AND CodiceAcc = '%s' ORDER BY IdPuntoAggancio"),
        ("GET_ID_BYPROF", "SELECT IdPuntoAggancio FROM PtoAggUtentiProf WHERE SerieProf = '%s' AND CodiceProf = '%s' "
                          "ORDER BY IdPuntoAggancio"),
        ("INS_CAT_PTO_AGG", f"INSERT INTO CategoriePtoAgg (IdPuntoAggancio, NomeCategoria, Utilizzi, {', '.join(FLAGS)}) "
                            f"VALUES ('%s', '%s', '%s', {', '.join('%d' for _ in FLAGS)})"),
        ("UPD_CAT_PTO_AGG", f"UPDATE CategoriePtoAgg SET NomeCategoria = '%s', Utilizzi = '%s', "
                            f"{', '.join(f + ' = %d' for f in FLAGS)} WHERE IdPuntoAggancio = '%s'"),
        ("DEL_CAT_PTO_AGG", "DELETE FROM CategoriePtoAgg WHERE IdPuntoAggancio = '%s'"),
        ("GET_PTO_AGG_USERS_ACC", "SELECT MarcaAcc, SerieAcc, CodiceAcc FROM PtoAggUtentiAcc "
                                  "WHERE IdPuntoAggancio = '%s' ORDER BY MarcaAcc, SerieAcc, CodiceAcc"),
        ("GET_PTO_AGG_USERS_PROF", "SELECT SerieProf, CodiceProf FROM PtoAggUtentiProf WHERE IdPuntoAggancio = '%s' "
                                   "ORDER BY SerieProf, CodiceProf"),
        ("INS_PTO_AGG_USER_PROF", "INSERT INTO PtoAggUtentiProf (IdPuntoAggancio, SerieProf, CodiceProf) "
                                  "VALUES ('%s', '%s', '%s') ON CONFLICT DO NOTHING"),
        ("INS_PTO_AGG_USER_ACC", "INSERT INTO PtoAggUtentiAcc (IdPuntoAggancio, MarcaAcc, SerieAcc, CodiceAcc) "
                                 "VALUES ('%s', '%s', '%s', '%s') ON CONFLICT DO NOTHING"),
        ("DEL_PTO_AGG_USER_ACC", "DELETE FROM PtoAggUtentiAcc WHERE IdPuntoAggancio = '%s' AND MarcaAcc = '%s' "
                                 "AND SerieAcc = '%s' AND CodiceAcc = '%s'"),
        ("DEL_PTO_AGG_USER_PROF", "DELETE FROM PtoAggUtentiProf WHERE IdPuntoAggancio = '%s' AND SerieProf = '%s' "
                                  "AND CodiceProf = '%s'"),
    ]}

"""Values of profiles and series: corrections, colour and treatment, wind exposure, bar lengths,
optimisation and times, angles and forms of use, facade types, moments of inertia (PROFILI.XML;
the exposure categories in PRESSIONEVENTO.XML)."""

USES = [f"Utilizzo{n}" for n in range(1, 11)]
INERTIA = ["ModElasticita", "FrecciaMaxMont", "FrecciaMaxTrvX", "FrecciaMaxTrvY", "TensNormMax", "SafetyCoeff",
           "AmpliCoeff", "A"]
BY_PROFILE = "WHERE Serie = '%s' AND Codice = '%s'"


def correction(col, stem):
    return [
        (f"GET_CORR_{stem}", f"SELECT {col} FROM Serie WHERE Serie = '%s'"),
        (f"GET_CORR_{stem}_ALL", f"SELECT Serie, {col} FROM Serie WHERE Tipo = 1 ORDER BY Serie"),
        (f"SET_CORR_{stem}", f"UPDATE Serie SET {col} = %f WHERE Serie = '%s'"),
    ]


def queries(dialect):
    return {
        "PROFILI.XML": correction("CorrRiporto", "RIPORTO") + correction("CorrSottozoccolo", "SOTTOZOCCOLO") + [
            ("GET_PROF_EREDITA_COLORE", f"SELECT EreditaColore, CodCol, ColDes, TrattDes FROM Profili {BY_PROFILE}"),
            ("GET_PROF_CODE_TRATT", "SELECT CodiceProfTrattato FROM ProfiliTrattati WHERE Serie = '%s' AND "
                                    "Codice = '%s' AND Trattamento = '%s'"),
            ("INS_PROF_BL", "INSERT INTO BarreProfili (Lung, Descr, Serie, Codice) VALUES (%f, '%s', '%s', '%s')"),
            ("DEL_PBL_LUNG", f"DELETE FROM BarreProfili {BY_PROFILE} AND Lung = %f"),
            ("DEL_PBL", f"DELETE FROM BarreProfili {BY_PROFILE}"),
            ("GET_PROF_BL", f"SELECT Lung FROM BarreProfili {BY_PROFILE} ORDER BY PkId"),
            ("GET_PROF_PARM_OTTIM", "SELECT scarto_testa, scarto_coda, scarto_testa_arco, scarto_coda_arco FROM Profili "
                                    f"{BY_PROFILE}"),
            ("UPD_PAR_OTTIM_PROF_CODE", "UPDATE Profili SET scarto_testa = %f, scarto_coda = %f, scarto_testa_arco = %f, "
                                        f"scarto_coda_arco = %f {BY_PROFILE}"),
            ("GET_TRATT_PARM_OTTIM", "SELECT cr_scarto_testa, cr_scarto_coda FROM TrattamentiProfili "
                                     "WHERE Trattamento = '%s'"),
            ("GET_PROF_TEMPO_ASSEMBLAGGIO", f"SELECT TempoAssemblaggio FROM Profili {BY_PROFILE}"),
            # The general cutting time is an option of the design database.
            ("GET_TEMPO_TAGLIO_PROFILI", "SELECT Valore AS TempoTaglio FROM Opzioni WHERE Nome = 'TEMPO_TAGLIO'"),
            ("GET_PROF_ANGOLI", f"SELECT AngoloPrev, AngoloNext FROM Profili {BY_PROFILE}"),
            ("SET_PROF_ANGOLI", f"UPDATE Profili SET AngoloPrev = %f, AngoloNext = %f {BY_PROFILE}"),
            ("GET_PROF_FORMA_UTILIZZO", f"SELECT Forma, {', '.join(USES)} FROM Profili {BY_PROFILE}"),
            ("SET_PROF_FORMA_UTILIZZO", f"UPDATE Profili SET Forma = '%s', {', '.join(u + ' = %d' for u in USES)} "
                                        f"{BY_PROFILE}"),
            ("GET_PROF_FORMA_USES", "SELECT p.Forma, u.Utilizzo FROM Profili p JOIN UtilizziProfilo u ON "
                                    "u.ProfiloId = p.pkId WHERE p.Serie = '%s' AND p.Codice = '%s' ORDER BY u.PkId"),
            ("DEL_PROF_UTILIZZI", "DELETE FROM UtilizziProfilo WHERE ProfiloId IN (SELECT pkId FROM Profili "
                                  f"{BY_PROFILE})"),
            ("SET_PROF_FORMA", f"UPDATE Profili SET Forma = '%s' {BY_PROFILE}"),
            ("INS_PROF_USES", "INSERT INTO UtilizziProfilo (ProfiloId, Utilizzo) VALUES (%d, %d)"),
            ("GET_TIPI_FACCIATE", "SELECT tipo_facciata FROM TipiFacciate WHERE Chiave = '%s' ORDER BY PkId"),
            ("DEL_TIPI_FACCIATE", "DELETE FROM TipiFacciate WHERE Chiave = '%s'"),
            ("INS_TIPI_FACCIATE", "INSERT INTO TipiFacciate (tipo_facciata, Chiave) VALUES ('%s', '%s')"),
            ("IS_PROF_FACCIATA", "SELECT p.pkId FROM Profili p JOIN Serie s ON s.Serie = p.Serie "
                                 "WHERE p.Serie = '%s' AND p.Codice = '%s' AND s.Facciata <> 0"),
            # A facade series: marked so, or one that facade types are listed for.
            ("IS_SERIE_FACCIATA", "SELECT s.Serie FROM Serie s WHERE s.Serie = '%s' AND (s.Facciata <> 0 OR EXISTS "
                                  "(SELECT 1 FROM TipiFacciate t WHERE t.Chiave = '%s'))"),
            ("GET_MOM_INERZIA", f"SELECT {', '.join(INERTIA)} FROM MomentiInerzia WHERE Codice = '%s'"),
            ("UPD_MOM_INERZIA", f"UPDATE MomentiInerzia SET {', '.join(c + ' = %f' for c in INERTIA)} "
                                "WHERE Codice = '%s'"),
            ("INS_MOM_INERZIA", f"INSERT INTO MomentiInerzia ({', '.join(INERTIA)}, Codice) "
                                f"VALUES ({', '.join('%f' for _ in INERTIA)}, '%s')"),
            ("GET_MOM_INERZIA_SERR", f"SELECT {', '.join(INERTIA)} FROM MomentiInerziaSerr ORDER BY PkId"),
            ("GET_MOM_INERZIA_FRECCIA", "SELECT MinL, MaxL, FValue, Correction FROM FrecceMomInerzia "
                                        "WHERE Chiave = %d ORDER BY MinL, PkId"),
            ("INS_MOM_INERZIA_FRECCIA", "INSERT INTO FrecceMomInerzia (MinL, MaxL, FValue, Correction, Chiave) "
                                        "VALUES (%f, %f, %f, %f, %d)"),
            ("DEL_MOM_INERZIA_FRECCIA", "DELETE FROM FrecceMomInerzia WHERE Chiave = %d"),
        ],
        # The first, third and second parameter, in this order.
        "PRESSIONEVENTO.XML": [
            ("GET_CATESP_FROM_PARAM", "SELECT Codice, DistMare, AltSLM FROM CategorieEsposizione WHERE Zona = %d "
                                      "AND Rugosita = %d AND ClasseSito = %d ORDER BY DistMare, Codice"),
        ],
    }

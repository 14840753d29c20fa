"""Thermal transmittance: items of a design (TERMOTRASM.XML)."""

# The stored values of an item after its label, in the order the exports bind them: (column, kind).
ITEM_COLUMNS = [
    ("TrasmittanzaTermica", "R"), ("AreaVetri", "R"), ("AreaPannelli", "R"), ("AreaProfili", "R"),
    ("PerimetroVetri", "R"), ("PerimetroPannelli", "R"), ("TrasmTermicaVetriMedia", "R"),
    ("TrasmTermicaPannelliMedia", "R"), ("TrasmTermicaProfiliMedia", "R"), ("PsiVetriMedia", "R"),
    ("PsiPannelliMedia", "R"), ("NumeroVetri", "I"), ("NumeroPannelli", "I"), ("IdMateriale", "I"),
    ("Numeratore", "R"), ("Denominatore", "R"), ("Percentuale", "R"), ("TrasmTermicaVetriCustom", "R"),
    ("PsiVetriCustom", "R"), ("TrasmTermicaOvaline", "R"), ("TrasmTermicaDoghe", "R"),
    ("TrasmTermicaCassonetto", "R"), ("PsiOvaline", "R"), ("PsiDoghe", "R"), ("IdResistenzaTermica", "I"),
    ("ResistenzaTermica", "R"), ("PeriodoDiurno", "I"), ("PeriodoNotturno", "I"),
    ("FattoreSolareGVetri", "R"), ("FattoreSolareGVetriTotale", "R"), ("IdSchermaturaFattoreSolareG", "I"),
    ("IdSchermaturaPosizione", "I"), ("IdSchermaturaTrasparenza", "I"), ("IdSchermaturaColore", "I"),
    ("FlagSchermaturaAperta", "I"), ("Variante", "T40"), ("VarianteFacciata", "T40"),
    ("PsiMontantiProfili", "R"), ("PsiTraversiProfili", "R"), ("VitiDeltaTermica", "R"), ("AreaMontanti", "R"),
    ("AreaTraversi", "R"), ("PerimetroMontantiVetri", "R"), ("PerimetroTraversiVetri", "R"),
    ("PerimetroMontantiProfili", "R"), ("PerimetroTraversiProfili", "R"), ("TrasmTermicaMontantiMedia", "R"),
    ("TrasmTermicaTraversiMedia", "R"), ("PsiMontantiVetriMedia", "R"), ("PsiTraversiVetriMedia", "R"),
    ("TipoFacciata", "T15"),
]


def mark(kind):
    return {"R": "%f", "I": "%d"}.get(kind, "'%s'")


def queries(dialect):
    names = [c for c, _ in ITEM_COLUMNS]
    marks = [mark(k) for _, k in ITEM_COLUMNS]
    sets = ", ".join(f"{c} = {m}" for c, m in zip(names, marks))
    return {"TERMOTRASM.XML": [
        ("GET_TT_ITEM", f"SELECT Label, {', '.join(names)} FROM TermoTrasmItems "
                        "WHERE OwnerKey = '%s' AND Label LIKE '%s' ORDER BY Label"),
        ("INS_NEW_TT_ITEM", f"INSERT INTO TermoTrasmItems (Label, {', '.join(names)}, OwnerKey) "
                            f"VALUES ('%s', {', '.join(marks)}, '%s')"),
        ("UPD_TT_ITEM", f"UPDATE TermoTrasmItems SET {sets} WHERE Label = '%s' AND OwnerKey = '%s'"),
        ("REN_TT_ITEM", "UPDATE TermoTrasmItems SET Label = '%s' WHERE Label = '%s' AND OwnerKey = '%s'"),
        ("DEL_TT_ITEM", "DELETE FROM TermoTrasmItems WHERE OwnerKey = '%s' AND Label = '%s'"),
    ] + section_queries() + table_queries() + value_queries()}


PROFILES = [f"Serie{i:02d}, Codice{i:02d}" for i in range(1, 11)]


def section_queries():
    profiles = ", ".join(PROFILES)
    return [
        ("GET_TTIS_LIST", f"SELECT TrasmittanzaTermica, BStandardSerie, BinarioScorrevole, {profiles}, m_Formula, "
                          "q_Formula FROM TermoTrasmItemSections WHERE OwnerKey = '%s' AND Label = '%s' ORDER BY PkId"),
        ("GET_TTIS_NUMBER", "SELECT COUNT(*) AS nProfCombNumber FROM TermoTrasmItemSections WHERE OwnerKey = '%s' "
                            "AND Label = '%s'"),
        ("INS_TTIS", f"INSERT INTO TermoTrasmItemSections (TrasmittanzaTermica, BStandardSerie, {profiles}, m_Formula, "
                     "q_Formula, BinarioScorrevole, OwnerKey, Label) VALUES (%f, %d, " + ", ".join(["'%s'"] * 20) +
                     ", %f, %f, %d, '%s', '%s')"),
        ("DEL_TTIS", "DELETE FROM TermoTrasmItemSections WHERE OwnerKey = '%s' AND Label = '%s'"),
        # The profile matches as written or read backwards (a profile mounted the other way round).
        ("GET_FORMULA_UF", "SELECT Variante, m_formula, q_formula FROM FormuleUf WHERE Materiale = '%s' AND "
                           "(Serie = '%s' OR SerieAlternativa = '%s') AND TipoTelaio = %d AND (Profilo = '%s' OR "
                           "Profilo = '%s') AND TipoAnta = %d AND NumeroAnte = %d AND ConTaglioTermico = %d AND "
                           "Spessore = '%s' ORDER BY Variante"),
        # Forma -1 fits every form, -2 every form above 0; the thickness lies within its range.
        ("GET_TT_MONTANTI_TRAVERSI", "SELECT Variante, m_Formula, q_Formula, TrasmittanzaTermica FROM "
                                     "TermoTrasmMontantiTraversi WHERE Serie = '%s' AND Tipo = %d AND (Forma = %d OR "
                                     "(Forma = -1 AND %d >= 0) OR (Forma = -2 AND %d > 0)) AND %f BETWEEN SpessoreMin "
                                     "AND SpessoreMax AND (FormaMax IS NULL OR FormaMax >= %d) AND (FormaMin IS NULL "
                                     "OR FormaMin <= %d) AND %d >= 0 ORDER BY Variante"),
        ("GET_TT_MONTANTI_TRAVERSI_BY_SERIE_CODE", "SELECT Variante, TrasmittanzaTermica FROM "
                                                   "TermoTrasmMontantiTraversi WHERE Serie = '%s' AND Codice = '%s' AND "
                                                   "Tipo = %d AND Forma = %d ORDER BY Variante"),
    ]


SHADING_LISTS = [("GET_SCHERMATURA_COLORE_LIST", 1), ("GET_SCHERMATURA_FATTORESOLAREG_LIST", 2),
                 ("GET_SCHERMATURA_POSIZIONE_LIST", 3), ("GET_SCHERMATURA_TRASPARENZA_LIST", 4)]


def table_queries():
    q = [
        ("GET_LINEA_ESTETICA_TT_BY_SERIE_CODE", "SELECT LineaEstetica FROM TTProfili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_TAGLIO_TERMICO_PROF", "SELECT b_taglio_termico FROM TTProfili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_MATERIALE_BY_SERIE", "SELECT S.IdMateriale, M.Descrizione, M.KeyId FROM TTMaterialiSerie S LEFT JOIN "
                                   "TTMateriali M ON M.PkId = S.IdMateriale WHERE S.Serie = '%s'"),
        ("GET_MATERIALE_LIST", "SELECT KeyId, PkId FROM TTMateriali ORDER BY PkId"),
        ("GET_RSH_LIST", "SELECT KeyId, Rsh FROM TTResistenzeSchermo ORDER BY PkId"),
        ("GET_VARIANT_LIST", "SELECT Variante FROM TTVarianti ORDER BY Variante"),
        ("GET_UW_LIST", "SELECT Descrizione, TrasmTermica, UgMax FROM TTLimitiUw ORDER BY PkId"),
        ("INS_FACTOR", "INSERT INTO TTLimitiUw (Descrizione, TrasmTermica, UgMax) VALUES ('%s', %f, %f)"),
        ("UPD_MATERIALE_BY_SERIE", "UPDATE TTMaterialiSerie SET IdMateriale = %d WHERE Serie = '%s'"),
        ("GET_SCHERMATURA_TAURHO", "SELECT Trasmittanza, Riflettanza FROM TTSchermatureTauRho WHERE IdColore = %d "
                                   "AND IdTrasparenza = %d"),
    ]
    q += [(qid, f"SELECT KeyId, Valore FROM TTSchermature WHERE Lista = {n} ORDER BY PkId") for qid, n in SHADING_LISTS]
    return q


def profile_condition():
    """Ten positions, each series and code matching its pair of values (an empty value: an empty
    position)."""
    parts = []
    for i in range(1, 11):
        for col in (f"Serie{i:02d}", f"Codice{i:02d}"):
            parts.append(f"(COALESCE({col}, '') = '%s' OR (COALESCE({col}, '') = '' AND '%s' = ''))")
    return "(" + " AND ".join(parts) + ")"


def value_queries():
    glass = "Serie, Codice, Trattamento, TrasmittanzaTermica, TrasmittanzaLineare, Costo, Spessore"
    return [
        ("GET_PSIVETRI_LIST", "SELECT Descrizione, TrasmLineare FROM TTPsiVetri ORDER BY PkId"),
        ("GET_PSIVETRI", "SELECT TrasmLineare FROM TTPsiVetri WHERE Chiave = %d ORDER BY PkId"),
        ("GET_TTPANNELLI", "SELECT TrasmittanzaTermica, TrasmittanzaLineare FROM TTPannelli WHERE Serie = '%s' AND "
                           "Codice = '%s' AND Trattamento = ''"),
        ("GET_TTPANNELLI_TRATT", "SELECT TrasmittanzaTermica, TrasmittanzaLineare FROM TTPannelli WHERE Serie = '%s' "
                                 "AND Codice = '%s' AND Trattamento = '%s'"),
        # A combination as given or read backwards (each text twice: matched, or empty for no profile).
        ("GET_TTPROFILI", "SELECT TrasmittanzaTermica, Variante, m_Formula, q_Formula FROM TTProfiliCombinazioni "
                          f"WHERE ({profile_condition()} OR {profile_condition()}) AND Tipo = %d ORDER BY PkId"),
        ("GET_TTPROFILI_DEFAULT", "SELECT TrasmittanzaTermica, Variante, m_Formula, q_Formula FROM TTProfiliDefault "
                                  "WHERE Serie = '%s' OR (Serie = '*' AND '%s' <> '') ORDER BY PkId"),
        ("GET_TTVETRI", "SELECT TrasmittanzaTermica, VetroIsolante, Costo, Spessore FROM TTVetri WHERE Serie = '%s' "
                        "AND Codice = '%s' AND Trattamento = ''"),
        ("GET_TTVETRI_TRATT", "SELECT TrasmittanzaTermica, VetroIsolante, Costo, Spessore, BassoEmissivo, Intercalare "
                              "FROM TTVetri WHERE Serie = '%s' AND Codice = '%s' AND Trattamento = '%s'"),
        # The value is the thickest glass wanted, the key its group.
        ("GET_TTVETRIALL_TRATT", f"SELECT {glass} FROM TTVetri WHERE Spessore <= %f AND Chiave = %d AND "
                                 "BassoEmissivo = %d AND Intercalare = %d ORDER BY PkId"),
        ("GET_TTVETRIALL", f"SELECT {glass} FROM TTVetri WHERE Trattamento = '' AND Spessore <= %f AND Chiave = %d "
                           "ORDER BY PkId"),
        ("GET_TLINEARE_MONTANTI_TRAVERSI_SU_PROFILI", "SELECT PkId, KeyId, Trasmlineare FROM TTLineariSuProfili "
                                                      "ORDER BY PkId"),
        ("GET_TLINEARE_MONTANTI_TRAVERSI_SU_VETRI", "SELECT TrasmLineare FROM TTLineariSuVetri WHERE IdMateriale = %d "
                                                    "AND Flag1 = %d AND Flag2 = %d AND SpessoreMin <= %f AND "
                                                    "SpessoreMax >= %f"),
        ("GET_TLINEARE_VETRI", "SELECT TrasmLineare FROM TTLineariVetri WHERE IdMateriale = %d AND BassoEmissivo = %d "
                               "AND Intercalare = %d"),
    ]

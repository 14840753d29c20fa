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
    ] + section_queries()}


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

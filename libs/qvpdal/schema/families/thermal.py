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
    ]}

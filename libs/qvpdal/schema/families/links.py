"""Links of profiles and accessories: linked rows by filter, by style and by piece, accessory lists,
link edits, compatibility, default fixings of facades and styles (PROFILI.XML)."""

# Every link reader returns every column, so that a `_next` of one pair can read a listing that
# another pair of its slot opened. NULL gives the defaults the readers hand out.
LINK_COLUMNS = (
    "a.Utilizzo, COALESCE(a.Tipo, 1) AS Tipo, a.Marca, a.Serie, a.Codice, a.ItemDescr, a.Categoria, a.Classe, "
    "COALESCE(a.UnVend, 1) AS UnVend, a.NeedColor, a.NumBase, a.Opzionale, a.DimCalc, a.FormulaL, a.FormulaH, "
    "a.FormulaR, a.CorrMl, a.CorrMqL, a.CorrMqH, COALESCE(a.AngoloDX, 9000) AS AngoloDX, "
    "COALESCE(a.AngoloSX, 9000) AS AngoloSX, a.EreditaColore, a.Direzione, a.DimRif, a.Step, a.NumMax, "
    "a.LimInfRange, a.LimSupRange, a.Parametrica, a.FormulaR2, a.LimInfRange2, a.LimSupRange2, a.DimRif2, "
    "a.HaRegole, a.IdProf, a.IdAcc, a.Filtro, a.Descr, a.GruppoId, a.Lung, COALESCE(a.peso_min, -1) AS peso_min, "
    "COALESCE(a.peso_max, -1) AS peso_max, a.\"virtual\", a.IdProf2, p2.Serie AS SerieProf2, "
    "p2.Codice AS CodiceProf2, a.FormulaDist, a.DimRifDist")
FROM_LINKS = "FROM ProfiliAccessori a LEFT JOIN Profili p2 ON p2.pkId = a.IdProf2"
# The four filter values of a profile: kind (Tipo), direction, group, rules; -1 leaves one open.
FILTER = ("(f.v1 < 0 OR a.Tipo = f.v1) AND (f.v2 < 0 OR a.Direzione = f.v2) AND (f.v3 < 0 OR a.GruppoId = f.v3) "
          "AND (f.v4 < 0 OR a.HaRegole = f.v4)")


def values(names):
    return "(SELECT " + ", ".join(f"CAST(%d AS INTEGER) AS {n}" for n in names) + ") f"


def one_profile(kind):
    return (f"SELECT {LINK_COLUMNS} {FROM_LINKS}, {values(['id', 'v1', 'v2', 'v3', 'v4'])} "
            f"WHERE a.IdProf = f.id AND {kind} AND {FILTER}")


# Two profiles: the links of the first whose second profile is the other, in both directions; the
# value is the group (-1: any).
def two_profiles(kind):
    half = (f"SELECT {LINK_COLUMNS}, a.PkId AS Ordine {FROM_LINKS}, {values(['a1', 'b1', 'v', 'c1', 'd1'])} "
            f"WHERE ((a.IdProf = f.a1 AND a.IdProf2 = f.b1) OR (a.IdProf = f.d1 AND a.IdProf2 = f.c1)) "
            f"AND (f.v < 0 OR a.GruppoId = f.v) AND {kind}")
    second = half.replace("f.a1", "f.a2").replace("f.b1", "f.b2").replace("f.c1", "f.c2").replace("f.d1", "f.d2")
    second = second.replace("'a1', 'b1'", "").replace("AS a1, CAST(%d AS INTEGER) AS b1", "AS a2, CAST(%d AS INTEGER) AS b2")
    second = second.replace("AS c1, CAST(%d AS INTEGER) AS d1", "AS c2, CAST(%d AS INTEGER) AS d2")
    # The second half repeats the pair so that both directions come in one listing, each row once.
    return f"SELECT * FROM ({half} UNION {second}) u ORDER BY Ordine"


def queries(dialect):
    q = []
    for stem, kind in (("PROFILI_", "a.Tipo = 10"), ("", "COALESCE(a.Tipo, 1) <> 10")):
        q.append((f"GET_PROF_ACC_COLLEGATI_{stem}PIECE_BY_FLITRO", one_profile(kind) + " ORDER BY a.PkId"))
        q.append((f"GET_PROF_ACC_COLLEGATI_{stem}2PIECE_BY_FLITRO", two_profiles(kind)))
    q += [
        ("GET_PROF_ACC_COLLEGATI_PIECE_BY_FLITRO_ALL",
         f"SELECT * FROM ({one_profile('COALESCE(a.Tipo, 1) <> 10').replace('SELECT ' + LINK_COLUMNS, 'SELECT ' + LINK_COLUMNS + ', a.PkId AS Ordine', 1)} "
         f"UNION ALL {one_profile('a.Tipo = 10').replace('SELECT ' + LINK_COLUMNS, 'SELECT ' + LINK_COLUMNS + ', a.PkId AS Ordine', 1)}) u "
         "ORDER BY Ordine"),
        ("GET_PROF_ACC_COLLEGATI_2PIECE_BY_FLITRO_ALL", two_profiles("1 = 1")),
        ("GET_PROF_ACC_COLLEGATI_PIECE_STYLE", f"SELECT {LINK_COLUMNS} {FROM_LINKS} WHERE a.Stile = %d ORDER BY a.PkId"),
        ("GET_PROF_ACC_COLLEGATI_PIECE", f"SELECT {LINK_COLUMNS} {FROM_LINKS} WHERE a.IdProf = %d ORDER BY a.PkId"),
        # The defaults of a style for a facade, or those of the style alone when the facade has none.
        ("GET_PROF_ACC_COLLEGATI_PIECE_STYLE_DEFAULT",
         f"SELECT d.filtro_guid FROM StiliDefault d, {values(['s1', 'fa1', 's2', 'fa2'])} WHERE d.Stile = f.s1 AND "
         "(d.Facciata = f.fa1 OR (d.Facciata = 0 AND NOT EXISTS (SELECT 1 FROM StiliDefault x WHERE x.Stile = f.s2 "
         "AND x.Facciata = f.fa2))) ORDER BY d.PkId"),
        # The accessory list of a profile: NeedColor negated, Opzionale absolute, as the rule record wants.
        ("GET_PROF_ACC_COLLEGATI",
         f"SELECT {LINK_COLUMNS.replace('a.NeedColor', '-a.NeedColor AS NeedColor').replace('a.Opzionale', 'ABS(a.Opzionale) AS Opzionale')} "
         f"{FROM_LINKS} WHERE a.IdProf = %d ORDER BY a.PkId"),
        ("INS_ACC_PROF",
         "INSERT INTO ProfiliAccessori (Utilizzo, Tipo, NumBase, Opzionale, DimCalc, FormulaL, FormulaH, FormulaR, "
         "CorrMl, CorrMqL, CorrMqH, AngoloDX, AngoloSX, EreditaColore, Direzione, DimRif, Step, NumMax, LimInfRange, "
         "LimSupRange, Parametrica, FormulaR2, LimInfRange2, LimSupRange2, DimRif2, FormulaDist, DimRifDist, IdProf, "
         "IdAcc, Marca, Serie, Codice) VALUES ('%s', %d, %d, %d, %d, '%s', '%s', '%s', %f, %f, %f, %d, %d, %d, %d, "
         "%d, %f, %d, %f, %f, %d, '%s', %f, %f, %d, '%s', %d, %d, %d, '%s', '%s', '%s')"),
        ("DEL_ACC_PROF", "DELETE FROM ProfiliAccessori WHERE IdProf = %d AND IdAcc = %d"),
        ("COUNT_PROF_ACC_COLLEGATI",
         f"SELECT COUNT(*) AS NumAccApplicati FROM ProfiliAccessori a, {values(['id', 'k2', 'k3'])} "
         "WHERE a.IdProf = f.id AND (f.k2 < 0 OR a.Tipo = f.k2) AND (f.k3 < 0 OR a.GruppoId = f.k3)"),
        ("PROF_ACC_COMPAT", "SELECT ProfId, Tipo_Facciata FROM CompatProfAcc WHERE IdProf = %d AND IdAcc = %d "
                            "ORDER BY Regola, Posizione"),
        ("GET_FAC_DEFAULT_FISS",
         f"SELECT d.filtroguid, d.tipo, d.ordine FROM FissaggiDefault d, {values(['fa', 'pr', 'fa2', 'fa3'])} "
         "WHERE d.IdFacciata = f.fa AND (d.IdProf = f.pr OR (d.IdProf = 0 AND NOT EXISTS (SELECT 1 FROM "
         "FissaggiDefault x WHERE x.IdFacciata = f.fa2 AND x.IdProf = f.pr))) AND f.fa3 = f.fa ORDER BY d.ordine, d.PkId"),
        ("GET_STYLE_DEFAULT_FISS", "SELECT filtro_guid, tipo, ordine FROM StileFissaggi WHERE Stile = %d "
                                   "AND Facciata = %d ORDER BY ordine, PkId"),
        ("INS_FAC_DEFAULT_FISS", "INSERT INTO FissaggiDefault (filtroguid, IdFacciata, IdProf) VALUES ('%s', %d, %d)"),
        ("UP_FAC_DEFAULT_FISS",
         "UPDATE FissaggiDefault SET filtroguid = v.t FROM (SELECT CAST('%s' AS VARCHAR(254)) AS t, CAST(%d AS INTEGER) "
         "AS fa, CAST(%d AS INTEGER) AS pr, CAST(%d AS INTEGER) AS fa2, CAST(%d AS INTEGER) AS pr2) v "
         "WHERE FissaggiDefault.IdFacciata = v.fa AND FissaggiDefault.IdProf = v.pr AND v.fa2 = v.fa AND v.pr2 = v.pr"),
        ("DEL_FAC_DEFAULT_FISS", "DELETE FROM FissaggiDefault WHERE IdFacciata = %d AND IdProf = %d"),
        ("GET_COUNT_FISS_FILTRO_CHECK", "SELECT COUNT(*) AS ContFiss FROM FissaggiDefault WHERE IdFacciata = %d "
                                        "AND filtroguid = '%s'"),
    ]
    return {"PROFILI.XML": q}

"""The accessory catalogue: accessories of brands and series (Accessori, MarcheSerie; the brands
are Marche), their colours and treatments (AccessoriColori), classes of use, other classes and
linked accessories, the items that are not accessories (NonAccessori: Tipo 10 profiles, 11 glass,
12 panels), standard variables, filters, colours, colour types, treatments and stock codes.

Meaning of the values the exports pass (the Parts leave them to the query texts):
- the selection of the accessory lists is a brand, matched by LIKE ("%" every brand); the lists
  of gaskets, linear-metre, square-metre and piece accessories are those of UnMis 4, 2, 3, 1, and
  the glass, panel and profile lists those marked PerVetro, PerPannello, PerProfilo;
- the category list of ACCALLCATSPEC is a condition the export builds from the caller's codes;
- the standard variables: GET_VAR_EQ a name pattern, GET_VAR a name pattern and a group key,
  VAR_UPD_VAR_EQ the equivalent standard variable and the variable's key;
- the stock codes: value 1 to 3 the brand, series and code of a fitting (series and code of glass,
  panels and profiles), with treatment and colour ids (0 none) and a profile's length.
"""

ACC_ROW = ("Marca, Serie, Codice, Descrizione, Categoria, GruppoStampa, UnVend, FlagTratt, UnMis, Filtro, "
           "DescrFiltro, Sostituisci")
KEY3 = "Marca = '%s' AND Serie = '%s' AND Codice = '%s'"


def queries(dialect):
    acc = []
    for qid, where in (("ACCALL", "Marca LIKE '%s'"), ("ACCALLCATSPEC", "%s"),
                       ("ACCGASK", "UnMis = 4 AND Marca LIKE '%s'"), ("ACCML", "UnMis = 2 AND Marca LIKE '%s'"),
                       ("ACCMQ", "UnMis = 3 AND Marca LIKE '%s'"), ("ACCPIECE", "UnMis = 1 AND Marca LIKE '%s'")):
        acc.append((qid, f"SELECT {ACC_ROW}, TempoMontaggio, TempoLavorazione, virtual FROM Accessori "
                         f"WHERE {where} ORDER BY Marca, Serie, Codice"))
    for qid, flag in (("ACCGLASS", "PerVetro"), ("ACCPAN", "PerPannello"), ("ACCPROF", "PerProfilo")):
        acc.append((qid, "SELECT Serie, Codice, Descrizione AS Descr, GruppoStampa, Filtro, DescrFiltro, virtual "
                         f"FROM Accessori WHERE {flag} = 1 AND Marca LIKE '%s' ORDER BY Marca, Serie, Codice"))
    acc += [
        ("GET_ACC_ID", f"SELECT PkId AS pkId FROM Accessori WHERE {KEY3}"),
        ("GET_MARCASERIE_ID", "SELECT PkId AS pkId FROM MarcheSerie WHERE Marca = '%s' AND Serie = '%s'"),
        ("GET_ACC_LEVELID", f"SELECT LevelID, ClasseUso FROM Accessori WHERE {KEY3}"),
        ("GET_ACC_BRANDS", "SELECT Marca FROM Marche ORDER BY Marca"),
        ("GET_ACC_SERIES", "SELECT Serie FROM MarcheSerie WHERE Marca = '%s' ORDER BY Serie"),
        ("GET_ACC_BS", f"SELECT a.Marca AS Marca, a.Serie AS Serie, a.Codice AS Codice, a.Descrizione AS Descrizione, "
                       "a.Categoria AS Categoria, a.GruppoStampa AS GruppoStampa, a.UnVend AS UnVend, "
                       "a.FlagTratt AS FlagTratt, a.UnMis AS UnMis, a.Filtro AS Filtro, a.DescrFiltro AS DescrFiltro "
                       "FROM Accessori a JOIN MarcheSerie ms ON ms.Marca = a.Marca AND ms.Serie = a.Serie "
                       "WHERE a.Marca = '%s' AND a.Serie = '%s' AND ms.PkId = %d ORDER BY a.Codice"),
        ("GET_ACC_USA_UN_VEND", f"SELECT UsaUnVend FROM Accessori WHERE {KEY3}"),
        ("GET_CLASSE_USO_ACC", "SELECT ClasseUso, LevelId, MaxOrderLevel FROM ClassiUso ORDER BY LevelId, ClasseUso"),
        ("ACCSOSTITUISCI", f"SELECT Sostituisci FROM Accessori WHERE {KEY3}"),
        ("GET_FILTER_FROM_ID", "SELECT Descr, GruppoId FROM Filtri WHERE Codice = '%s'"),
        ("ACCCOL", "SELECT TrattSup, CodiceAccTrattato, Colore, CodiceAccCol, Descr, DefTratt, DefCol FROM "
                   f"AccessoriColori WHERE {KEY3} ORDER BY PkId"),
        ("ACCRAW", f"SELECT Costo_grezzo FROM Accessori WHERE {KEY3}"),
        ("GET_VAR_EQ", "SELECT variabile_standard_eq FROM VariabiliStandard WHERE nome LIKE '%s' ORDER BY PkId"),
        ("GET_VAR", "SELECT nome, descrizione, nozero, noedit, valore, predefinito, variabile_standard_eq FROM "
                    "VariabiliStandard WHERE nome LIKE '%s' AND IdGruppo = %d ORDER BY PkId"),
        ("VAR_UPD_VAR_EQ", "UPDATE VariabiliStandard SET variabile_standard_eq = '%s' WHERE PkId = %d"),
        ("GET_FST", f"SELECT CodiceAccTrattato FROM AccessoriColori WHERE {KEY3} AND TrattSup = '%s' ORDER BY PkId"),
        ("GET_FSTC", f"SELECT CodiceAccTrattato, CodiceAccCol FROM AccessoriColori WHERE {KEY3} AND TrattSup = '%s' "
                     "AND Colore = '%s' ORDER BY PkId"),
        ("GET_ACC_ALTRE_CLASSI", "SELECT AltraClasse FROM AccessoriAltreClassi WHERE IdAccessorio = %d ORDER BY PkId"),
        ("GET_ACC_SUBST", f"SELECT Sostituisci FROM Accessori WHERE {KEY3}"),
        ("GET_ACC_INFO", f"SELECT {ACC_ROW}, virtual FROM Accessori WHERE {KEY3}"),
        ("GET_NON_ACC_INFO", " UNION ALL ".join(
            f"SELECT Serie, Codice, Descrizione, GruppoStampa, Tipo AS UnMis, Filtro, DescrFiltro FROM NonAccessori "
            f"WHERE Tipo = {t} AND Serie = '%s' AND Codice = '%s'" for t in (10, 11, 12))),
        ("COUNT_ACC_COLLEGATI", "SELECT COUNT(*) AS NumAccCollegati FROM AccessoriCollegati WHERE IdAccessorio = %d"),
        ("GET_ACC_COLLEGATI", "SELECT Tipo, Marca, Serie, Codice, ItemDescr, Categoria, Classe, UnVend, NeedColor, "
                              "NumBase, Opzionale, DimCalc, FormulaL, FormulaH, FormulaR, CorrMl, CorrMqL, CorrMqH, "
                              "AngoloDX, AngoloSX, EreditaColore, Direzione, DimRif, Step, NumMax, LimInfRange, "
                              "LimSupRange, Parametrica, FormulaR2, LimInfRange2, LimSupRange2, DimRif2, FormulaDist, "
                              "DimRifDist, SostituisciPadre FROM AccessoriCollegati WHERE IdAccessorio = %d "
                              "ORDER BY PkId"),
    ]
    filters = [
        ("IS_APPL_FILTER", "SELECT 1 AS Applicato FROM Accessori WHERE Filtro <> '' UNION ALL "
                           "SELECT 1 AS Applicato FROM NonAccessori WHERE Tipo = 10 AND Filtro <> ''"),
        ("IS_APPL_FILTER_FIT", "SELECT 1 AS Applicato FROM Accessori WHERE Filtro <> ''"),
        ("IS_APPL_FILTER_PROF", "SELECT 1 AS Applicato FROM NonAccessori WHERE Tipo = 10 AND Filtro <> ''"),
        ("GET_FLT_DESCR", "SELECT Descr, GruppoId FROM Filtri WHERE Codice = '%s'"),
        ("GET_FLT_BYGROUP", "SELECT Codice, Descr FROM Filtri WHERE GruppoId = %d ORDER BY Codice"),
        ("APPL_FILTER_FIT", f"SELECT Filtro, DescrFiltro, TipoFiltro FROM Accessori WHERE {KEY3} AND Filtro <> ''"),
        ("APPL_FILTER_PROF", "SELECT Filtro, DescrFiltro, TipoFiltro FROM NonAccessori WHERE Tipo = 10 AND "
                             "Serie = '%s' AND Codice = '%s' AND Filtro <> ''"),
    ]
    colours = [
        ("GET_COL_ID_BYCODE", "SELECT PkId AS pkId FROM Colori WHERE Codice = '%s'"),
        ("GET_ST_ID_BYCODE", "SELECT PkId AS pkId FROM TrattamentiSup WHERE Codice = '%s'"),
        ("COLNAMES", "SELECT Codice, Descr, Tipo FROM Colori ORDER BY Codice"),
        ("COLTYPES", "SELECT Descr, Tipo FROM TipiColore ORDER BY Tipo, Descr"),
        ("GET_CLASSETRATT", "SELECT Nome FROM ClassiTrattamento WHERE Gruppo LIKE '%s' ORDER BY PkId"),
        ("GET_COLNAME_RGBTEXTURE", "SELECT RgbOrTexture FROM Colori WHERE Codice = '%s'"),
        ("GET_COLTYPE_RGBTEXTURE", "SELECT RgbOrTexture FROM TipiColore WHERE Descr = '%s'"),
        ("GET_CODICETRATT", "SELECT Codice AS CodiceTratt FROM TrattamentiSup WHERE Descr = '%s'"),
        ("GET_TDSC", "SELECT DescrExt FROM TrattamentiSup WHERE PkId = %d"),
    ]
    stock = []
    fit = "Tipo = 'FIT' AND Chiave1 = '%s' AND Chiave2 = '%s' AND Chiave3 = '%s'"
    two = "Tipo = '{t}' AND Chiave1 = '%s' AND Chiave2 = '%s'"
    prof = "Tipo = 'PROF' AND Chiave1 = '%s' AND Chiave2 = '%s' AND Lunghezza = %f"
    sel = "SELECT CodiceMag FROM CodiciMagazzino WHERE "
    stock += [
        ("GET_STOCKCODE_TCFIT", sel + fit + " AND IdTratt = %d AND IdColore = %d"),
        ("GET_STOCKCODE_TFIT", sel + fit + " AND IdTratt = %d AND IdColore = 0"),
        ("GET_STOCKCODE_RAWFIT", sel + fit + " AND IdTratt = 0 AND IdColore = 0"),
        ("GET_STOCKCODE_TGLA", sel + two.format(t="GLA") + " AND IdTratt = %d"),
        ("GET_STOCKCODE_GLA", sel + two.format(t="GLA") + " AND IdTratt = 0"),
        ("GET_STOCKCODE_TPAN", sel + two.format(t="PAN") + " AND IdTratt = %d"),
        ("GET_STOCKCODE_PAN", sel + two.format(t="PAN") + " AND IdTratt = 0"),
        ("GET_STOCKCODE_TCPROF", sel + prof + " AND IdTratt2 = %d AND IdTratt = %d AND IdColore2 = %d AND IdColore = %d"),
        ("GET_STOCKCODE_TPROF", sel + prof + " AND IdTratt2 = %d AND IdTratt = %d AND IdColore = 0 AND IdColore2 = 0"),
        ("GET_STOCKCODE_RAWPROF", sel + prof + " AND IdTratt = 0 AND IdTratt2 = 0 AND IdColore = 0 AND IdColore2 = 0"),
    ]
    sb400 = [("SB400", f"SELECT TrattSup, CodiceAccTrattato FROM AccessoriColori WHERE {KEY3} ORDER BY TrattSup, PkId")]
    return {"ACCESSORI.XML": acc, "FILTRI.XML": filters, "TRATTCOL.XML": colours, "STOCK.XML": stock,
            "SB400.XML": sb400}

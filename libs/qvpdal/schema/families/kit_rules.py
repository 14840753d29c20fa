"""Kit accessory rules (KIT.XML): the rules of a group's kits by the series of their item (panel,
profile or glass) and by the series of their accessory."""

TEXTS = {"FormulaL": 26, "FormulaH": 26, "KitRGB": 260, "FormulaDist": 28, "Codice": 31, "ItemDescr": 103}
# The rule's own columns, in the order the readers take them.
HEAD = ["Tipo", "Codice", "ItemDescr", "NumBase", "Opzionale", "DimCalc", "FormulaL", "FormulaH", "CorrMl", "CorrMqL",
        "CorrMqH", "AngoloDX", "AngoloSX", "EreditaColore", "Direzione", "Parametrica", "FormulaDist", "DimRifDist",
        "Step", "NumMax"]
RANGES = ["FormulaR", "DimRif", "LimInfRange", "LimSupRange"] + [
    f"{c}{n}" for n in range(2, 9) for c in ("FormulaR", "LimInfRange", "LimSupRange", "DimRif")]
IDS = [f"IdProfCode{n}" for n in range(1, 9)]
TAIL = ["DefFlg", "SerieProfFlg", "KitRGB", "IDItem", "condparam", "FlagTratt"]
# The kit data of the service reader, one row per kit.
EXTRAS = ["colore_coper", "colore_maniglia", "colore_ferr", "sicurezza", "l_vano_min", "l_vano_max", "h_vano_min",
          "h_vano_max", "peso_max", "macro_PkId", "valore_param", "codice_param"]


def select(series_columns, kit_columns, extras=False):
    cols = (["r.Gruppo", "r.NomeKit"] + [f"r.{c}" for c in ["Tipo"] + series_columns + HEAD[1:] + RANGES] +
            ["k.Descr AS KitDescr", "k.Apertura", "r.DefFlg", "k.Descrizione", "k.GrpType", "r.SerieProfFlg",
             "g.Descrizione AS GrpKitDescr", "r.KitRGB", "g.Tipo AS GrpKitType", "r.IDItem"] + kit_columns +
            ["r.condparam", "k.TipoAnta", "k.CodiceMacro"] + [f"r.{c}" for c in IDS] +
            (["r.FlagTratt"] + [f"x.{c}" for c in EXTRAS] if extras else []))
    return ("SELECT " + ", ".join(cols) + " FROM KitRegoleAccessori r LEFT JOIN Kits k ON k.Gruppo = r.Gruppo AND "
            "k.NomeKit = r.NomeKit LEFT JOIN KitGruppiDescrizioni g ON g.Gruppo = r.Gruppo" +
            (" LEFT JOIN KitDatiServizio x ON x.Gruppo = r.Gruppo AND x.NomeKit = r.NomeKit" if extras else ""))


def queries(dialect):
    return {"KIT.XML": [
        # The item's series is its panel, profile or glass series: one pair of texts for each.
        ("GET_KITNA", select(["SeriePan", "SerieProf", "SerieVetri"], ["k.Predefinito"]) +
         " WHERE (r.Gruppo = '%s' AND r.SeriePan = '%s') OR (r.Gruppo = '%s' AND r.SerieProf = '%s') OR "
         "(r.Gruppo = '%s' AND r.SerieVetri = '%s') ORDER BY r.NomeKit, r.PkId"),
        ("GET_KITSA", select(["Marca", "SerieAcc"], []) +
         " WHERE r.Gruppo = '%s' AND r.SerieAcc = '%s' ORDER BY r.NomeKit, r.PkId"),
        # The items of one kit, named by its name.
        ("KIT", select(["Marca", "SerieAcc", "SeriePan", "SerieProf", "SerieVetri"], ["k.Predefinito"]) +
         " WHERE r.NomeKit = '%s' ORDER BY r.PkId"),
        # The items of a kit of a group, with the kit's service data; the item's series is the first given.
        ("GET_KITSAT", select(["Marca", "SerieAcc"], [], True).replace(
            "r.SerieAcc,", "COALESCE(r.SerieAcc, r.SeriePan, r.SerieProf, r.SerieVetri) AS Serie,") +
         " WHERE r.Gruppo = '%s' AND r.NomeKit = '%s' ORDER BY r.PkId"),
    ]}

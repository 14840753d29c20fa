"""The `_first`/`_next` readers of the LDT accessory rows, one pair per kind and reading: the data
readers (dalGetLdtData<Kind>), the fitting-data readers (dalGetLdtFitData<Kind>) and the façade
readers of both. Every pair reads the rows of its kind from LdtAccessori; this one table gives, per
pair, its queries (with the values each binds, in order) and its columns, and from it come the
query texts of both dialects, the C++ descriptors (../../families/ldt_readers_table.inc), the
declarations (../../families/ldt_readers.h) and the exported names (../../exports/ldt_readers.list).

Values of a query, in order (each one placeholder unless said):
  Field           a text field of the row, compared with its own column
  Field>Column    a text field compared with another column (the unit anchors' first profile)
  %Column         the text "%" matched by LIKE against the column: every value
  agg0 / agg1     the constant 0 / 1 for Aggiunto (user rows / added rows)
  aggsel          the selection argument itself for Aggiunto
  sel             the selection argument, which selects nothing more
  pk              the row's PkId: the added copies of that row (CodCompatLink)
  flag            the flag argument as 1/0: 1 includes the disabled rows
  z               the constant 0: the lowest CodCompatLink
  mach            the row's Macchina, matched by LIKE ("%" is every machine)
  f1 / f2 / fT    the compatibility list as a condition on profile 1 / profile 2 / profile 1 of
                  the T-fixings (which also lets rows without a profile 1 and Direzione 1 pass)
  adj             the optional number of the AdjBlk readers (presence, presence, number; -1 is
                  none): three placeholders, a TipoNodo to match when one is given
Columns: Name, Name:0 (NULL reads as the number 0, the text "0"), Name:16 (a 16-bit value),
Column>Member (the column also fills another member).
"""

SIGS = {
    # name: (C++ parameters, argument of the list/filter, of the mode, of the flag)
    "filter": ("LdtAccessoryRow* row, const char* compatList, int32_t mode, uint8_t flag", 1, 2, 3),
    "value": ("LdtAccessoryRow* row, const char* compatList, int32_t mode, uint8_t flag, int32_t value", 1, 2, 3),
    "mode": ("LdtAccessoryRow* row, int32_t mode, uint8_t flag", None, 1, 2),
}

P = lambda *n: " ".join(f"SerieProfilo{i} CodiceProfilo{i}" for i in n)
ANY = lambda *n: " ".join(f"%SerieProfilo{i} %CodiceProfilo{i}" for i in n)
MSC = "Marca Serie Codice"
MSC2 = "Marca Serie Codice Marca2 Serie2 Codice2"
TAIL = "flag z mach"
U3 = "SerieProfilo1 CodiceProfilo1 SerieProfilo1>SerieProfilo2 CodiceProfilo1>CodiceProfilo2 " \
     "SerieProfilo1>SerieProfilo3 CodiceProfilo1>CodiceProfilo3"


def frame(keys, others="", anyp=None, ex=None, extra=""):
    """The four queries of the data readers of the first frame: user, added, filtered, all."""
    o = f"{others} {extra}".strip()
    q = {"USER": f"{keys} {o} agg0 {TAIL}",
         "ADDED": f"{anyp} {o} agg1 pk {TAIL}",
         "ALL": f"{keys} {o} {TAIL}"}
    if ex:
        q["ALL_EX"] = f"{ex} {o} {TAIL}"
    return q


def fit(keys, anyp, user_extra="agg0", added_keys=None):
    """The three queries of the fitting readers."""
    return {"USER": f"{keys} {user_extra} {TAIL}",
            "ADDED": f"{added_keys or anyp} agg1 pk {TAIL}",
            "ALL": f"{keys} {TAIL}"}


def sel(keys, anyp, others="", added_keys=None):
    """The three queries of the readers whose selection value goes into the text itself."""
    o = f" {others}" if others else ""
    return {"USER": f"{keys}{o} aggsel {TAIL}",
            "ADDED": f"{added_keys or anyp}{o} aggsel pk {TAIL}",
            "ALL": f"{keys}{o} {TAIL}"}


COLS = {
    "adjblk": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Ldt TipoNodo:16 "
              "Step Quantita Direzione Apertura SerieProfilo2 CodiceProfilo2 Ldt2 Step1 Quantita1 Offset1 "
              "PrioritaCerniera Disabled Macchina TipoLav Gammista Lk",
    "drain": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Step Quantita Ldt "
             "TipoNodo Apertura PrioritaCerniera Direzione Disabled Macchina TipoLav Gammista Lk",
    "overlap": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Ldt Ldt2 Quota Quota2 "
               "Step Quantita Disabled Macchina TipoLav Gammista Lk",
    "cj": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo1>SerieProfilo2 CodiceProfilo1>CodiceProfilo2 "
          "Marca Serie Codice Ldt Ldt2 Quota:0 Quota2:0 Quota3 Disabled Macchina TipoLav Gammista Lk",
    "hinge": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Marca Serie Codice Ldt "
             "Ldt2 Quota Quota2 Quota3 TipoNodo Apertura Direzione PrioritaCerniera Quota4 Disabled Macchina TipoLav "
             "Descrizione Gammista Lk",
    "hndl": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Ldt TipoNodo:16 Disabled "
            "Macchina TipoLav Descrizione Gammista Lk",
    "lock": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 SerieProfilo3 "
            "CodiceProfilo3 SerieProfilo4 CodiceProfilo4 Marca Serie Codice Marca2 Serie2 Codice2 Ldt Ldt2 Ldt3 Ldt4 "
            "Quota Quota2 TipoNodo Apertura Offset Disabled Macchina TipoLav Descrizione Gammista Lk",
    "three": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 SerieProfilo3 "
             "CodiceProfilo3 Marca Serie Codice Ldt Ldt2 Ldt3 Quota Quota2 Step Quantita TipoNodo Apertura Disabled "
             "Macchina TipoLav Gammista Lk",
    "reinf": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Ldt Quota Quota2 Step "
             "Quantita Lung Direzione Disabled Macchina TipoLav Gammista Lk",
    "sidearm": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Marca Serie Codice Ldt "
               "Ldt2 Quota Quota2 Offset Disabled Macchina TipoLav Gammista Lk",
    "sidecut": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Ldt Ldt2 Apertura "
               "TipoNodo Direzione Disabled Macchina TipoLav Gammista Lk",
    "tfix": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Marca Serie Codice Quantita "
            "Ldt Ldt2 TipoNodo Direzione Lung Offset Disabled Macchina TipoLav Gammista Lk",
    "vent": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Ldt Step Quantita "
            "TipoNodo Apertura Disabled Macchina TipoLav Gammista Lk",
    "ventfit": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Ldt TipoNodo "
               "Apertura Disabled Macchina TipoLav Gammista Lk",
    "facdrain": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Ldt Ldt2 HMIN HMAX "
                "HStep LMIN LMAX Tabella Tabella1 Quota Quota2 Quota3 Quota4 Step Step1 Quantita Quantita1 Offset "
                "Offset1 Disabled Macchina TipoLav Gammista Lk",
    "drnsht": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Ldt Disabled Macchina TipoLav Gammista Lk",
    "mlnanch": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Quota3:0 Ldt "
               "Disabled Macchina TipoLav Gammista Lk",
    "ofu": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Ldt Step Quantita "
           "TipoNodo Apertura Disabled Macchina TipoLav Gammista Lk",
    "ofufit": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Marca Serie Codice Quota:0 Quota2:0 Ldt TipoNodo "
              "Apertura Disabled Macchina TipoLav Gammista Lk",
    "prefix": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 Quota:0 Quota2:0 Step Ldt Disabled Macchina TipoLav "
              "Gammista Lk",
    "factfix": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 Marca Serie Codice Ldt "
               "Ldt2 Disabled Macchina TipoLav Gammista Lk",
    "unitanch": "PkId CodCompatLink SerieProfilo1 CodiceProfilo1 SerieProfilo2 CodiceProfilo2 SerieProfilo3 "
                "CodiceProfilo3 Marca Serie Codice Marca2 Serie2 Codice2 Ldt Ldt2 Ldt3 Offset Offset1 Disabled "
                "Macchina TipoLav Gammista Lk",
}

# export stem, query prefix, kind code, signature, through the recordset cache, queries, columns
READERS = [
    # The first frame: data readers with a compatibility list on profile 1.
    ("dalGetLdtDataAdjBlk", "GET_LDT_DATA_ADJBLK", 5, "value", True,
     frame(P(1), MSC, ANY(1), "f1", "adj"), "adjblk"),
    ("dalGetLdtDataDrain", "GET_LDT_DATA_DRAIN", 3, "filter", True, frame(P(1), MSC, ANY(1), "f1"), "drain"),
    ("dalGetLdtDataCentralOverlap", "GET_LDT_DATA_CENTRAL_OVERLAP", 11, "filter", True,
     frame(P(1, 2), "", ANY(1, 2), "f1"), "overlap"),
    ("dalGetLdtDataCj", "GET_LDT_DATA_CJ", 4, "filter", True, frame(P(1), MSC, ANY(1), "f1"), "cj"),
    ("dalGetLdtDataHinge", "GET_LDT_DATA_HINGE", 6, "filter", True, frame(P(1, 2), MSC, ANY(1, 2), "f1"), "hinge"),
    ("dalGetLdtDataHndl", "GET_LDT_DATA_HNDL", 2, "filter", True, frame(P(1), MSC, ANY(1), "f1"), "hndl"),
    # The second frame.
    ("dalGetLdtDataLock", "GET_LDT_DATA_LOCK", 7, "filter", True, frame(P(1, 2), MSC2, ANY(1, 2), "f1"), "lock"),
    ("dalGetLdtDataLockingPoint", "GET_LDT_DATA_LOCKING_POINT", 10, "filter", True,
     frame(P(1, 2, 3), MSC, ANY(1, 2, 3), "f1"), "three"),
    ("dalGetLdtDataOthers", "GET_LDT_DATA_OTHERS", 99, "filter", True,
     frame(P(1, 2, 3), MSC, ANY(1, 2, 3), "f1"), "three"),
    ("dalGetLdtDataReinforcement", "GET_LDT_DATA_REINFORCEMENT", 12, "mode", True,
     frame(P(1, 2), "", ANY(1, 2)), "reinf"),
    ("dalGetLdtDataSideArm", "GET_LDT_DATA_SIDEARM", 13, "filter", True,
     frame(P(1, 2), MSC, ANY(1, 2), "f1"), "sidearm"),
    ("dalGetLdtDataSideCut", "GET_LDT_DATA_SIDECUT", 8, "filter", True,
     frame(P(1, 2), "", ANY(1, 2), "f1 f2"), "sidecut"),
    ("dalGetLdtDataTfix", "GET_LDT_DATA_TFIX", 1, "filter", True, frame(P(1, 2), MSC, ANY(1, 2), "fT f2"), "tfix"),
    ("dalGetLdtDataVentilation", "GET_LDT_DATA_VENTILATION", 9, "filter", True,
     frame(P(1), MSC, ANY(1), "f1"), "vent"),
    ("dalGetLdtFitDataAdjBlk", "GET_LDT_FIT_DATA_ADJBLK", 5, "mode", False, fit(P(1), ANY(1)), "adjblk"),
    ("dalGetLdtFitDataCj", "GET_LDT_FIT_DATA_CJ", 4, "mode", False, fit(P(1), ANY(1)), "cj"),
    ("dalGetLdtFitDataDrain", "GET_LDT_FIT_DATA_DRAIN", 3, "mode", False, fit(P(1), ANY(1)), "drain"),
    ("dalGetLdtFitDataHinge", "GET_LDT_FIT_DATA_HINGE", 6, "mode", False, fit(P(1, 2), ANY(1, 2)), "hinge"),
    ("dalGetLdtFitDataHndl", "GET_LDT_FIT_DATA_HNDL", 2, "mode", False, fit(P(1), ANY(1)), "hndl"),
    ("dalGetLdtFitDataLock", "GET_LDT_FIT_DATA_LOCK", 7, "mode", False, fit(P(1, 2), ANY(1, 2)), "lock"),
    # Fitting reads whose selection value goes into the text.
    ("dalGetLdtFitDataLockingPoint", "GET_LDT_FIT_DATA_LOCKING_POINT", 10, "mode", False,
     {"USER": f"{P(1, 2, 3)} agg0 sel {TAIL}", "ADDED": f"{ANY(1, 2, 3)} agg1 sel pk {TAIL}",
      "ALL": f"{P(1, 2, 3)} {TAIL}"}, "three"),
    ("dalGetLdtFitDataOthers", "GET_LDT_FIT_DATA_OTHERS", 99, "mode", False,
     {"USER": f"{P(1, 2, 3)} agg0 sel {TAIL}", "ADDED": f"{ANY(1, 2, 3)} agg1 sel pk {TAIL}",
      "ALL": f"{P(1, 2, 3)} {TAIL}"}, "three"),
    ("dalGetLdtFitDataSideArm", "GET_LDT_FIT_DATA_SIDEARM", 13, "mode", False, sel(P(1, 2), ANY(1, 2)), "sidearm"),
    # The added side cuts and T-fixings are those of the row's own profiles.
    ("dalGetLdtFitDataSideCut", "GET_LDT_FIT_DATA_SIDECUT", 8, "mode", False,
     sel(P(1, 2), None, added_keys=P(1, 2)), "sidecut"),
    ("dalGetLdtFitDataTfix", "GET_LDT_FIT_DATA_TFIX", 1, "mode", False,
     sel(P(1, 2), None, added_keys=P(1, 2)), "tfix"),
    ("dalGetLdtFitDataVentilation", "GET_LDT_FIT_DATA_VENTILATION", 9, "mode", False,
     sel(P(1), ANY(1)), "ventfit"),
    # Façade data (through the cache) and fitting data (directly).
    ("dalGetLdtDataFacDrain", "GET_LDT_DATA_FAC_DRAIN", 105, "mode", True, sel(P(1, 2), ANY(1, 2)), "facdrain"),
    ("dalGetLdtFitDataFacDrain", "GET_LDT_FIT_DATA_FAC_DRAIN", 105, "mode", False,
     sel(P(1, 2), ANY(1, 2)), "facdrain"),
    ("dalGetLdtDataFacDrnSht", "GET_LDT_DATA_FAC_DRN_SHT", 102, "mode", True, sel(P(1), ANY(1)), "drnsht"),
    ("dalGetLdtFitDataFacDrnSht", "GET_LDT_FIT_DATA_FAC_DRN_SHT", 102, "mode", False, sel(P(1), ANY(1)), "drnsht"),
    ("dalGetLdtDataFacMlnAnch", "GET_LDT_DATA_FAC_MLN_ANCH", 100, "mode", True, sel(P(1), ANY(1), MSC), "mlnanch"),
    ("dalGetLdtFitDataFacMlnAnch", "GET_LDT_FIT_DATA_FAC_MLN_ANCH", 100, "mode", False,
     sel(P(1), ANY(1)), "mlnanch"),
    ("dalGetLdtDataFacOthersForUnit", "GET_LDT_DATA_FAC_OTHERS_FOR_UNIT", 107, "filter", True,
     dict(sel(P(1), ANY(1), MSC), ALL_EX=f"f1 {MSC} {TAIL}"), "ofu"),
    ("dalGetLdtFitDataFacOthersForUnit", "GET_LDT_FIT_DATA_FAC_OTHERS_FOR_UNIT", 107, "mode", False,
     sel(P(1), ANY(1)), "ofufit"),
    ("dalGetLdtDataFacPreFix", "GET_LDT_DATA_FAC_PRE_FIX", 101, "mode", True, sel(P(1), ANY(1)), "prefix"),
    ("dalGetLdtFitDataFacPreFix", "GET_LDT_FIT_DATA_FAC_PRE_FIX", 101, "mode", False, sel(P(1), ANY(1)), "prefix"),
    ("dalGetLdtDataFacTfix", "GET_LDT_DATA_FAC_TFIX", 103, "mode", True, sel(P(1, 2), ANY(1, 2), MSC), "factfix"),
    ("dalGetLdtFitDataFacTfix", "GET_LDT_FIT_DATA_FAC_TFIX", 103, "mode", False,
     sel(P(1, 2), None, added_keys=P(1, 2)), "factfix"),
    ("dalGetLdtDataFacUnitAnch", "GET_LDT_DATA_FAC_UNIT_ANCH", 106, "mode", True,
     sel(U3, ANY(1, 2, 3), MSC2), "unitanch"),
    ("dalGetLdtFitDataFacUnitAnch", "GET_LDT_FIT_DATA_FAC_UNIT_ANCH", 106, "mode", False,
     sel(U3, ANY(1, 2, 3)), "unitanch"),
]
ORDER = ["USER", "ADDED", "ALL_EX", "ALL"]
REAL = {"Lung", "Offset", "Step", "Offset1", "Step1", "LMIN", "LMAX", "LStep", "HMIN", "HMAX", "HStep"}
INT = {"PkId", "Quantita", "TipoNodo", "Direzione", "Apertura", "TipoLav", "CodCompatLink", "PrioritaCerniera",
       "Disabled", "Quantita1", "Lk"}


def qcol(c):
    return '"Offset"' if c == "Offset" else c


def columns(key):
    """(column, member, kind, flag) of a column list."""
    out = []
    for tok in COLS[key].split():
        flag = ""
        if ":" in tok:
            tok, flag = tok.split(":")
        column, member = tok.split(">") if ">" in tok else (tok, tok)
        kind = "R" if column in REAL else "I" if column in INT else "T"
        out.append((column, member, kind, flag))
    return out


def condition(tok):
    """SQL of one value token, and how many placeholders it takes."""
    if tok.startswith("%"):
        return f"{qcol(tok[1:])} LIKE '%s'"
    fixed = {"agg0": "Aggiunto = %d", "agg1": "Aggiunto = %d", "aggsel": "Aggiunto = %d", "sel": "%d >= 0",
             "pk": "CodCompatLink = %d", "flag": "(%d = 1 OR Disabled = 0)", "z": "CodCompatLink >= %d",
             "mach": "Macchina LIKE '%s'", "f1": "%s", "f2": "%s", "fT": "%s",
             "adj": "(%d = 0 OR (%d = 1 AND TipoNodo = %d))"}
    if tok in fixed:
        return fixed[tok]
    field, column = tok.split(">") if ">" in tok else (tok, tok)
    return f"{qcol(column)} = '%s'"


def queries(dialect):
    out = []
    for stem, prefix, code, _sig, _cache, qs, cols in READERS:
        names = []
        for column, _m, _k, _f in columns(cols):
            if column not in names:
                names.append(column)
        select = ", ".join(qcol(c) for c in names)
        for suffix in ORDER:
            if suffix not in qs:
                continue
            conds = " AND ".join(condition(t) for t in qs[suffix].split())
            # SQLite, without statistics, would rather walk the machine index (a LIKE with
            # case_sensitive_like is a range to it): keep to the kind's profile index, or for the
            # added rows to the index of the row they are copies of.
            hint = ""
            if dialect == "sqlite":
                hint = " INDEXED BY LdtAccessori_" + ("Link" if suffix == "ADDED" else "Kind")
            out.append((f"{prefix}_{suffix}",
                        f"SELECT {select} FROM LdtAccessori{hint} WHERE TipoLav = {code} AND {conds} ORDER BY PkId"))
    return {"LDT.XML": out}


def cxx_val(tok, sig):
    _, listArg, modeArg, flagArg = SIGS[sig]
    if tok.startswith("%"):
        return ['ConstText("%")']
    fixed = {"agg0": ["ConstInt(0)"], "agg1": ["ConstInt(1)"], "aggsel": [f"ArgInt({modeArg})"],
             "sel": [f"ArgInt({modeArg})"], "pk": ["DAL_FI(LdtAccessoryRow, PkId, 0)"],
             "flag": [f"ArgFlag({flagArg})"], "z": ["ConstInt(0)"], "mach": ["DAL_FT(LdtAccessoryRow, Macchina, 0)"],
             "f1": [f"ArgCondition({listArg}, CompatibilityCondition, 1)"],
             "f2": [f"ArgCondition({listArg}, CompatibilityCondition, 2)"],
             "fT": [f"ArgCondition({listArg}, CompatibilityCondition, 3)"],
             "adj": ["ArgOptional(4)", "ArgOptional(4)", "ArgOptionalValue(4)"]}
    if tok in fixed:
        return fixed[tok]
    field = tok.split(">")[0]
    return [f"DAL_FT(LdtAccessoryRow, {field}, 0)"]


def cxx_col(column, member, kind, flag):
    flags = "kNullIsZero" if flag == "0" else "0"
    if kind == "T":
        return f'DAL_CT(LdtAccessoryRow, {member}, 0, "{column}", {flags})'
    if kind == "R":
        return f'DAL_CR(LdtAccessoryRow, {member}, 0, "{column}", 0)'
    macro = "DAL_CI16" if flag == "16" else "DAL_CI"
    return f'{macro}(LdtAccessoryRow, {member}, 0, "{column}", 0)'


def cxx():
    table = ["// Generated by libs/qvpdal/schema/make_queries.py from schema/families/ldt_readers.py: the",
             "// descriptors of the LDT readers (user, added, filtered, all, next), the values of each query",
             "// in the order its placeholders take them.", ""]
    xs = []
    decls = ["#pragma once",
             "// The readers of the LDT accessory rows, one `_first`/`_next` pair per kind and reading (data,",
             "// fitting data, façade data). `mode`: 0 user rows, 1 added rows, other all rows; `compatList`:",
             "// entries \"series|code\" separated by ':' (a list without entries reads as none); `flag` 1",
             "// includes the disabled rows; `value` of the AdjBlk data: a node type to match, -1 none.",
             "// Results: 1 a row, 0 no further row (the reading is closed), -1 failure or missing query.",
             "// A delivered row overwrites the key members it carries: set them again before the next `_first`.",
             "// Generated by libs/qvpdal/schema/make_queries.py from schema/families/ldt_readers.py.",
             '#include "libs/qvpdal/qvpdal.h"', "",
             "// The one record of every kind, under the names its callers know it by.",
             "typedef LdtAccessoryRow LdtDataRow;", "typedef LdtAccessoryRow LdtRecord;", "",
             "#ifdef __cplusplus", 'extern "C" {', "#endif", ""]
    names = ["# The LDT readers: data, fitting data and facade pairs (generated from schema/families/ldt_readers.py)."]
    for n, (stem, prefix, _code, sig, cache, qs, cols) in enumerate(READERS):
        table.append(f"constexpr Col kCols{n}[] = {{{', '.join(cxx_col(*c) for c in columns(cols))}}};")
        descs = []
        for suffix in ORDER:
            if suffix not in qs:
                descs.append("Missing()")
                continue
            vals = [v for t in qs[suffix].split() for v in cxx_val(t, sig)]
            table.append(f"constexpr Val kVals{n}{suffix}[] = {{{', '.join(vals)}}};")
            descs.append(f'First("{stem}_first", "{prefix}_{suffix}", FamilySlot({n}), '
                         f'{"OpenVia::Cache" if cache else "OpenVia::Direct"}, kVals{n}{suffix}, kCols{n})')
        descs.append(f'Next("{stem}_next", FamilySlot({n}), kCols{n})')
        table.append(f"constexpr Descriptor kReader{n}[5] = {{{', '.join(descs)}}};")
        xs.append(f"  X({sig.capitalize()}, {stem}, kReader{n})")
        decls.append(f"DAL_EXPORT int32_t {stem}_first({SIGS[sig][0]});")
        decls.append(f"DAL_EXPORT int32_t {stem}_next(LdtAccessoryRow* row, int32_t stop);")
        names += [f"{stem}_first", f"{stem}_next"]
    table.append("")
    table.append("#define LDT_READERS(X) \\")
    table.append(" \\\n".join(xs))
    decls += ["", "#ifdef __cplusplus", "}  // extern \"C\"", "#endif"]
    return {"../families/ldt_readers_table.inc": "\n".join(table) + "\n",
            "../families/ldt_readers.h": "\n".join(decls) + "\n",
            "../exports/ldt_readers.list": "\n".join(names) + "\n"}

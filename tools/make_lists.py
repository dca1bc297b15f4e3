#!/usr/bin/env python3
"""Writes the register's five printed lists, with their queries, report datasets and the PDF
export component, into their windows' stored descriptions (after the windows' own components).
Run from the repository root after changing a layout here, then let the reports write their
readable XML copies into resources/reports:

    python3 tools/make_lists.py
    VELMORA_WRITE_REPORTS=1 wine build/win/test_app.exe --gtest_filter='*ReportFile*'

The logo is the main window's own picture, read from its stored description."""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FORMS = os.path.join(ROOT, "resources", "forms")

BLUE = "clBlue"
BRANDING = "VELMORA \u2013 Bureau de poste"
# A stored empty script: "begin", an empty line and "end.".
SCRIPT = ["begin", "", "end."]
BUTTONS = ("[pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, "
           "pbEdit, pbNavigator, pbExportQuick]")


def logo_hex():
    with open(os.path.join(FORMS, "unit1_main_window.form"), encoding="latin-1") as f:
        text = f.read()
    m = re.search(r"object Image1: TImage.*?Picture\.Data = \{(.*?)\}", text, re.S)
    return "".join(m.group(1).split())


# ---- report objects: (class, name, properties, children); property values are already in the
# stored-description syntax, except texts (lists of lines) which both writers quote themselves.

def obj(cls, name, props, children=()):
    return (cls, name, props, list(children))


def fnt(px, bold=False, underline=False, color=None, name="Arial"):
    style = [s for s, on in (("fsBold", bold), ("fsUnderline", underline)) if on]
    props = {"Font.Charset": "DEFAULT_CHARSET", "Font.Color": color or "clBlack",
             "Font.Height": str(-px), "Font.Name": repr_text(name),
             "Font.Style": "[" + ", ".join(style) + "]", "ParentFont": "False"}
    return props


def num(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return s if s not in ("-0", "") else "0"


def box(left, top, width=None, height=None):
    p = {"Left": num(left), "Top": num(top)}
    if width is not None:
        p["Width"] = num(width)
    if height is not None:
        p["Height"] = num(height)
    return p


def memo(name, text, left, top, width=94.49, height=18.9, font=None, sys=False, extra=None):
    p = box(left, top, width, height)
    if font:
        p.update(font)
    if extra:
        p.update(extra)
    p["Memo"] = text if isinstance(text, list) else [text]
    return obj("TfrxSysMemoView" if sys else "TfrxMemoView", name, p)


def line(name, left, top, width):
    p = box(left, top, width, 0)
    return obj("TfrxLineView", name, p)


def frame(name, left, width, height, top=0, white=False):
    p = box(left, top, width, height)
    if white:
        p["Fill.BackColor"] = "clWhite"
    return obj("TfrxShapeView", name, p)


def picture(name, left, top, width, height):
    p = box(left, top, width, height)
    p["Picture.Data"] = ("hex", logo_hex())
    return obj("TfrxPictureView", name, p)


def band(cls, name, top, height, children, extra=None):
    p = {"FillType": "ftBrush", "Height": num(height), "Top": num(top), "Width": "718.11"}
    if extra:
        p.update(extra)
    return obj(cls, name, p, children)


def report(name, dataset, dataset_name, bands):
    page_children = []
    top = 18.9
    for b in bands:
        cls, bname, props, children = b
        props["Top"] = num(top)
        top += float(props["Height"]) + 20
        page_children.append(b)
    page = obj("TfrxReportPage", "Page1",
               {"PaperWidth": "210", "PaperHeight": "297", "PaperSize": "9", "LeftMargin": "10",
                "RightMargin": "10", "TopMargin": "10", "BottomMargin": "10"}, page_children)
    data = obj("TfrxDataPage", "Data", {"Height": "1000", "Width": "1000"})
    props = {"Version": repr_text("5.4.6"), "DotMatrixReport": "False",
             "IniFile": repr_text("\\Software\\Kestrel Reports"),
             "PreviewOptions.Buttons": BUTTONS, "PreviewOptions.Zoom": "1",
             "PrintOptions.Printer": repr_text("Default"), "PrintOptions.PrintOnSheet": "0",
             "ScriptLanguage": repr_text("PascalScript"), "ScriptText": SCRIPT,
             "Datasets": ("datasets", dataset, dataset_name), "Variables": "<>", "Style": "<>"}
    return obj("TfrxReport", name, props, [data, page])


# ---- stored-description text

def repr_text(s):
    """A text as the stored description writes it: printable ASCII quoted, the rest as #n."""
    out, quoted = [], False
    for ch in s:
        if 32 <= ord(ch) < 127:
            if not quoted:
                out.append("'")
                quoted = True
            out.append("''" if ch == "'" else ch)
        else:
            if quoted:
                out.append("'")
                quoted = False
            out.append("#%d" % ord(ch))
    if quoted:
        out.append("'")
    return "".join(out) or "''"


def dfm_lines(node, indent):
    cls, name, props, children = node
    pad = "  " * indent
    out = ["%sobject %s: %s" % (pad, name, cls)]
    for key, value in props.items():
        if isinstance(value, list):
            out.append("%s  %s.Strings = (" % (pad, key))
            for i, l in enumerate(value):
                out.append("%s    %s%s" % (pad, repr_text(l), ")" if i == len(value) - 1 else ""))
        elif isinstance(value, tuple) and value[0] == "hex":
            out.append("%s  %s = {" % (pad, key))
            data = value[1]
            chunks = [data[i:i + 64] for i in range(0, len(data), 64)]
            for i, c in enumerate(chunks):
                out.append("%s    %s%s" % (pad, c, "}" if i == len(chunks) - 1 else ""))
        elif isinstance(value, tuple) and value[0] == "params":
            if not value[1]:
                out.append("%s  Parameters = <>" % pad)
                continue
            out.append("%s  Parameters = <" % pad)
            for i, (pname,) in enumerate(value[1]):
                out.append("%s    item" % pad)
                out.append("%s      Name = %s" % (pad, repr_text(pname)))
                out.append("%s      Attributes = [paNullable]" % pad)
                out.append("%s      DataType = ftWideString" % pad)
                out.append("%s      Size = 510" % pad)
                out.append("%s      Value = Null" % pad)
                out.append("%s    end%s" % (pad, ">" if i == len(value[1]) - 1 else ""))
        elif isinstance(value, tuple) and value[0] == "datasets":
            out.append("%s  Datasets = <" % pad)
            out.append("%s    item" % pad)
            out.append("%s      DataSet = %s" % (pad, value[1]))
            out.append("%s      DataSetName = %s" % (pad, repr_text(value[2])))
            out.append("%s    end>" % pad)
        else:
            out.append("%s  %s = %s" % (pad, key, value))
    for c in children:
        out.extend(dfm_lines(c, indent + 1))
    out.append("%send" % pad)
    return out


def write_form(form, reports, extra_components):
    path = os.path.join(FORMS, form)
    with open(path, encoding="latin-1") as f:
        text = f.read()
    # What an earlier run wrote starts at the first component written here.
    cut = text.find("\n  object %s: " % extra_components[0][1])
    kept = text[:cut] if cut >= 0 else text.rstrip("\n")[:-len("end")]
    lines = kept.rstrip("\n").split("\n")
    body = []
    for c in extra_components:
        body.extend(dfm_lines(c, 1))
    for r in reports:
        body.extend(dfm_lines(r, 1))
    with open(path, "w", encoding="latin-1", newline="\n") as f:
        f.write("\n".join(lines + body + ["end"]) + "\n")

# ---- queries and datasets

def query(name, sql, params=(), left=0, top=0):
    p = {"Connection": "DataModule3.ADOConnection1", "CursorType": "ctStatic"}
    p["Parameters"] = ("params", params)
    p["SQL"] = sql
    p["Left"] = str(left)
    p["Top"] = str(top)
    return obj("TADOQuery", name, p)


def dataset(name, user_name, query_name, left=0, top=0):
    return obj("TfrxDBDataset", name,
               {"UserName": repr_text(user_name), "CloseDataSource": "False",
                "DataSet": query_name, "BCDToCurrency": "False", "Left": str(left),
                "Top": str(top)})


# ---- the lists

def branding(name, left, top):
    return memo(name, ["APP  VELM", BRANDING], left, top, 142.49, 30.9, fnt(12, bold=True))


def dated_list(name, ds, title, field_title, field, header, summary_text, footer_name,
               summary_px=13, white_cells=False):
    """Reports 1 and 2: entries between two dates; `header` gives the objects that differ."""
    h = header
    cells = [(1, 53.49), (53.56, 98.65), (152.05, 233.57), (386, 147.86), (533.97, 173.86)]
    titles = [(0, 53.67), (53.56, 98.65), (151.55, 233.57), (385, 148.86), (533.97, 173.86)]
    col_titles = [("Memo12", "N\u00b0", 3), ("Memo3", "N\u00b0 Enreg", 57.34),
                  ("Memo5", "Nom et Pr\u00e9nom", 155.33), ("Memo4", "N\u00b0 CCP", 393),
                  ("Memo6", field_title, 541.53)]
    data = [("SysMemo4", "[LINE#]", 4, True), (ds + "id", '[%s."id"]' % ds, 57, False),
            (ds + "nom_prenom", '[%s."nom_prenom"]' % ds, 156, False),
            (ds + "n_ccp", '[%s."n_ccp"]' % ds, 393, False),
            (ds + field, '[%s."%s"]' % (ds, field), 537, False)]
    bold15 = fnt(15, bold=True)
    title17 = fnt(17, bold=True, color=BLUE)
    page_header = band("TfrxPageHeader", "PageHeader1", 0, h["height"], [
        line("Line1", 9, 1.1, 702),
        picture("Picture1", *h["logo"]),
        memo("SysMemo1", "[DATE]", h["date"][0], h["date"][1], 90.71, sys=True),
        memo("Memo11", "DOVEROD AZEZI", h["brand"][0], h["brand"][1], 245.67, font=bold15),
        memo("Memo13", "", h["office"][0], h["office"][1], h["office"][2], font=bold15),
        memo(h["code_label"][0], "CODE POSTAL :", h["code_label"][1], h["code_label"][2], 120.49,
             font=bold15),
        memo(h["code"][0], "", h["code"][1], h["code"][2], h["code"][3], font=bold15),
        line("Line2", 9, h["line2"], 702),
        memo("Memo1", title, h["title"][0], h["title"][1], h["title"][2], font=title17),
        memo("Memo9", "", h["from"][0], h["title"][1], h["from"][1], font=title17),
        memo("Memo2", "ET", h["and"], h["title"][1], 26.46, font=title17),
        memo("Memo10", "", h["to"][0], h["title"][1], h["to"][1], font=title17),
    ])
    column_header = band("TfrxColumnHeader", "ColumnHeader1", 0, 29.57,
                         [frame("Shape%d" % (i + 1), l, w, 24.57) for i, (l, w) in enumerate(titles)]
                         + [memo(n, t, l, 2.45, 90, font=bold15) for n, t, l in col_titles])
    master = band("TfrxMasterData", "MasterData1", 0, 27.86,
                  [frame("Shape%d" % (i + 6), l, w, 24.57, white=white_cells and i < 2)
                   for i, (l, w) in enumerate(cells)]
                  + [memo(n, t, l, 2.45, 140 if l == 156 else 90, sys=s) for n, t, l, s in data],
                  {"DataSetName": repr_text(ds), "RowCount": "0"})
    summary = band("TfrxReportSummary", "ReportSummary1", 0, 45.35, [
        memo("Memo8", summary_text, 1.56, 7.56, 207.87, font=bold15),
        memo("SysMemo3", "[COUNT(MasterData1)]", 213.11, 8.56, 94.49, sys=True,
             font=fnt(summary_px)),
    ])
    footer = band("TfrxPageFooter", "PageFooter1", 0, 49.46, [
        memo("SysMemo2", "[PAGE#] / [TOTALPAGES#]", 297.81, 3, 180.49, sys=True),
        branding(footer_name, 1, 15.57),
    ])
    return report(name, "frxDBDataset" + ("1" if ds == "Nbr_carnets_saisies" else "2"), ds,
                  [page_header, column_header, master, summary, footer])


def date_params():
    return [("date1",), ("date2",)]


def main_window_lists():
    saisies = dated_list(
        "Rapport_nbr_carnets_saisies", "Nbr_carnets_saisies", "LISTE DES CARNETS SAISIES ENTRE",
        "Date Saisie", "date_saisi_carnet",
        {"height": 137.96, "logo": (7.56, 4.34, 94.49, 86.93), "date": (614.62, 21.56),
         "brand": (107.39, 32.68), "office": (107, 54.1, 451.49),
         "code_label": ("Memo7", 107, 76.1), "code": ("Memo14", 230, 75.1, 109.49),
         "line2": 102.1, "title": (107.39, 113.27, 321.26), "from": (428.65, 94.49),
         "and": 526.91, "to": (560.93, 94.49)},
        "Nombre des carnets saisies :", "Memo15")
    components = [
        query("carnets_saisies",
              ["SELECT *", "FROM carnet",
               " WHERE  ( date_saisi_carnet BETWEEN :date1  AND  :date2 )",
               "ORDER BY date_saisi_carnet DESC"], date_params(), 1000, 16),
        dataset("frxDBDataset1", "Nbr_carnets_saisies", "carnets_saisies", 1000, 72),
        obj("TfrxPDFExport", "frxPDFExport1", {
            "UseFileCache": "True", "ShowProgress": "True", "OverwritePrompt": "False",
            "DataOnly": "False", "PrintOptimized": "False", "Outline": "False",
            "Background": "True", "HTMLTags": "True", "Quality": "95", "Transparency": "False",
            "Author": repr_text("VELMORA"), "Subject": repr_text("Listes VELMORA"),
            "ProtectionFlags": "[ePrint, eModify, eCopy, eAnnot]", "HideToolbar": "False",
            "HideMenubar": "False", "HideWindowUI": "False", "FitWindow": "False",
            "CenterWindow": "False", "PrintScaling": "False", "PdfA": "False",
            "FileName": repr_text("C:\\Users\\Public\\Documents\\VELMORA.pdf"),
            "Left": "1000", "Top": "128"}),
    ]
    return components, [saisies]


def main():
    components, reports = main_window_lists()
    write_form("unit1_main_window.form", reports, components)


if __name__ == "__main__":
    main()

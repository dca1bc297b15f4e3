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
# The footers' branding line: short enough to stand whole on one line of the 142.49-wide footer
# memos in 12 px bold, under the memo's "APP  VELM".
BRANDING = "VELMORA \u2013 Guichet"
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
    found = [text.find("\n  object %s: " % c[1]) for c in extra_components + reports]
    cut = min([f for f in found if f >= 0], default=-1)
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

def branding(name, left, top, extra=None):
    return memo(name, ["APP  VELM", BRANDING], left, top, 142.49, 30.9, fnt(12, bold=True),
                extra=extra)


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
                         + [memo(n, t, l, 2.45, w - (l - c) - 2, font=bold15)
                            for (n, t, l), (c, w) in zip(col_titles, titles)])
    master = band("TfrxMasterData", "MasterData1", 0, 27.86,
                  [frame("Shape%d" % (i + 6), l, w, 24.57, white=white_cells and i < 2)
                   for i, (l, w) in enumerate(cells)]
                  + [memo(n, t, l, 2.45, w - (l - c) - 2, sys=sy)
                     for (n, t, l, sy), (c, w) in zip(data, cells)],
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


def table(names_texts, lefts, top, cells, font):
    """Column titles, each as wide as its cell from where it starts."""
    return [memo(n, t, l, top, w - (l - c) - 2, font=font)
            for (n, t), l, (c, w) in zip(names_texts, lefts, cells)]


def not_delivered_list():
    """Report 3: checkbooks not yet delivered."""
    bold15 = fnt(15, bold=True)
    cells = [(112, 56.49), (168, 90.49), (258, 243.49), (501, 126.49)]
    header = band("TfrxPageHeader", "PageHeader2", 0, 145.27, [
        line("Line1", 11, 2.1, 703),
        picture("Picture2", 11, 5.1, 89.49, 93.9),
        memo("SysMemo4", "[DATE]", 641.58, 8.1, 75.59, sys=True),
        memo("Memo9", "DOVEROD AZEZI", 108, 45.1, 245.67, font=bold15),
        memo("Memo2", "", 108, 65.1, 422.49, font=bold15),
        memo("Memo3", "CODE POSTAL :", 108, 85.1, 120.49, font=bold15),
        memo("Memo4", "", 240, 85.1, 120.49, font=bold15),
        line("Line2", 11, 108.1, 703),
        memo("Memo11", "LISTE DES CARNETS", 220.82, 114.81, 321.26, 24.46,
             font=fnt(17, bold=True, underline=True, color=BLUE), extra={"HAlign": "haCenter"}),
    ])
    column_header = band("TfrxColumnHeader", "ColumnHeader2", 0, 28.95,
                         [frame("Shape%d" % (i + 1), l, w, 22.9, white=True)
                          for i, (l, w) in enumerate(cells)]
                         + table([("Memo6", "N\u00b0"), ("Memo7", "N\u00b0 Enreg"),
                                  ("Memo8", "Nom et Pr\u00e9nom"), ("Memo10", "Date Saisie")],
                                 [115, 171, 264, 505], 2, cells, bold15))
    ds = "carnetsNonLivree"
    master = band("TfrxMasterData", "MasterData2", 0, 25.95,
                  [frame("Shape%d" % (i + 5), l, w, 22.9) for i, (l, w) in enumerate(cells)]
                  + [memo("SysMemo5", "[LINE#]", 116, 2, 50, sys=True),
                     memo(ds + "id", '[%s."id"]' % ds, 172, 2, 80),
                     memo(ds + "nom_prenom", '[%s."nom_prenom"]' % ds, 262, 2, 235),
                     memo(ds + "date_saisi_carnet", '[%s."date_saisi_carnet"]' % ds, 505, 2, 120)],
                  {"DataSetName": repr_text(ds), "RowCount": "0"})
    summary = band("TfrxReportSummary", "ReportSummary2", 0, 27.17, [
        memo("Memo1", "Nombre des carnets :", 6, 7, 158.74, font=bold15),
        memo("SysMemo3", "[COUNT(MasterData2)]", 165.74, 8.28, 94.49, sys=True, font=fnt(15)),
    ])
    footer = band("TfrxPageFooter", "PageFooter2", 0, 41.68, [
        memo("SysMemo6", "[PAGE#] / [TOTALPAGES#]", 299, 3.03, 120, sys=True),
        branding("Memo5", 112, 11.03),
    ], fnt(15))
    return report("Rapport_carnetsNonLivree", "frxDBDataset3", ds,
                  [header, column_header, master, summary, footer])


def telephone_list():
    """Report 4: telephone numbers of holders with pending checkbooks."""
    bold13 = fnt(13, bold=True)
    cells = [(3, 76.49), (79, 248.49), (327, 161.49), (488, 185.49)]
    ds = "Liste_Num_Tel"
    header = band("TfrxPageHeader", "PageHeader1", 0, 63.9, [
        memo("Memo5", " NUM\u00c9ROS T\u00c9LEPHONES DES CLIENTS", 171.31, 31, 375.49,
             font=fnt(19, bold=True, color=BLUE)),
        memo("SysMemo3", "[DATE]", 602, 2, 94.49, sys=True),
    ])
    column_header = band("TfrxColumnHeader", "ColumnHeader1", 0, 25.9,
                         [frame("Shape%d" % (i + 1), l, w, 21.9) for i, (l, w) in enumerate(cells)]
                         + table([("Memo1", "N\u00b0"), ("Memo2", "NOM ET PRENOM"),
                                  ("Memo3", "N\u00b0 CCP"),
                                  ("Memo4", "NUM\u00c9RO T\u00c9LEPHONE")],
                                 [7, 83, 333, 493], 2, cells, bold13))
    master = band("TfrxMasterData", "MasterData1", 0, 24.9,
                  [frame("Shape%d" % (i + 5), l, w, 21.9) for i, (l, w) in enumerate(cells)]
                  + [memo("SysMemo2", "[LINE#]", 7, 2, 60, sys=True),
                     memo(ds + "nom_prenom", '[%s."nom_prenom"]' % ds, 83, 2, 240),
                     memo(ds + "n_ccp", '[%s."n_ccp"]' % ds, 331, 2, 150),
                     memo(ds + "n_tel", '[%s."n_tel"]' % ds, 491, 2, 175,
                          extra={"DisplayFormat.FormatStr": repr_text("0000 00 00 00"),
                                 "DisplayFormat.Kind": "fkNumeric"})],
                  {"DataSetName": repr_text(ds), "RowCount": "0"})
    summary = band("TfrxReportSummary", "ReportSummary1", 0, 39.68, [
        memo("Memo6", "NOMBRE DES CARNETS :", 2, 11.31, 158, font=fnt(12, bold=True)),
        memo("SysMemo1", "[COUNT(MasterData1)]", 161, 11.45, 94.49, sys=True),
    ])
    footer = band("TfrxPageFooter", "PageFooter1", 0, 42.68, [
        memo("SysMemo4", "[PAGE#] of [TOTALPAGES#]", 305, 0.96, 163.49, sys=True, font=fnt(12)),
        memo("Memo7", BRANDING, 3, 20.96, 250, font=fnt(12, bold=True)),
    ])
    return report("Rapport_Liste_Num_Tel", "frxDBDataset4", ds,
                  [header, column_header, master, summary, footer])


def gold_card_list():
    """Report 5: gold cards not yet delivered, in Arabic, right to left."""
    right = {"HAlign": "haRight", "RTLReading": "True"}
    bold15 = fnt(15, bold=True)
    bold16 = fnt(16, bold=True)
    cells = [(95, 209.49), (304, 215.49), (519, 109.49), (628, 80.49)]
    ds = "frxDBDataset1"
    header = band("TfrxPageHeader", "PageHeader1", 0, 158.68, [
        line("Line1", 10, 2.1, 705),
        picture("Picture1", 629, 11.1, 74.49, 85.9),
        memo("SysMemo1", "[DATE]", 9, 28.1, 94.49, sys=True, font=fnt(15), extra=right),
        memo("Memo1", "ruve rivoraz ", 406, 37.1, 216.49, font=bold16, extra=right),
        memo("Memo9", "", 225, 59.1, 397.49, font=bold16, extra=right),
        memo("Memo10", " : \u0631\u0645\u0632 \u0627\u0644\u0645\u0643\u062a\u0628", 544, 81.1,
             78.49, font=bold16, extra=right),
        memo("Memo11", "", 416, 81.1, 127.49, font=bold16, extra=right),
        line("Line2", 10, 112.1, 705),
        memo("Memo3", "\u0642\u0627\u0626\u0645\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062a "
             "\u0627\u0644\u0630\u0647\u0628\u064a\u0629", 287.81, 124.39, 220.49, 24.9,
             font=fnt(21, bold=True, underline=True, color=BLUE),
             extra={"HAlign": "haCenter", "RTLReading": "True"}),
    ])
    titles = [("Memo4", "\u0627\u0644\u0625\u0633\u0645"), ("Memo5", "\u0627\u0644\u0644\u0642\u0628"),
              ("Memo6", "  \u0631\u0642\u0645 \u0627\u0644\u062a\u0633\u062c\u064a\u0644"),
              ("Memo8", "\u0627\u0644\u0631\u0642\u0645")]
    column_header = band("TfrxColumnHeader", "ColumnHeader1", 0, 26.68,
                         [frame("Shape%d" % (i + 1), l, w, 22.68) for i, (l, w) in enumerate(cells)]
                         + [memo(n, t, l, 2, w - (l - c) - 4, font=bold15, extra=right)
                            for (n, t), l, (c, w) in zip(titles, [115, 319, 529, 634], cells)])
    master = band("TfrxMasterData", "MasterData1", 0, 25.68,
                  [frame("Shape%d" % (i + 5), l, w, 22.68) for i, (l, w) in enumerate(cells)]
                  + [memo(ds + "F_Name", '[%s."F_Name"]' % ds, 98, 2, 202, extra=right),
                     memo(ds + "L_Name", '[%s."L_Name"]' % ds, 313, 2, 202, extra=right),
                     memo(ds + "N_Id", '[%s."N_Id"]' % ds, 523, 2, 102, extra=right),
                     memo("SysMemo2", "[LINE#]", 634, 2, 70, sys=True, font=fnt(15), extra=right)],
                  {"DataSetName": repr_text(ds), "RowCount": "0"})
    summary = band("TfrxReportSummary", "ReportSummary1", 0, 43.68, [
        memo("SysMemo3", "[COUNT(MasterData1)]", 529, 12.05, 94.49, sys=True, font=bold15,
             extra=right),
        memo("Memo7", ": \u0639\u062f\u062f \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062a", 625,
             11.05, 86, font=fnt(16, bold=True, underline=True), extra=right),
    ])
    footer = band("TfrxPageFooter", "PageFooter1", 0, 62.68, [
        line("Line3", 7, 2.24, 704.88),
        line("Line4", 7, 59.24, 704.88),
        # Read left to right: right to left, the Latin "1 of 1" would show as "of 1 1".
        memo("SysMemo4", "[PAGE#] of [TOTALPAGES#]", 269, 5.02, 94.49, 17.9, sys=True,
             font=fnt(15, color="8947848"), extra={"HAlign": "haRight"}),
        branding("Memo2", 95, 22.24, extra=right),
    ])
    return report("Liste_golden_cards", "frxDBDataset1", ds,
                  [header, column_header, master, summary, footer])


def pdf_export():
    return obj("TfrxPDFExport", "frxPDFExport1", {
        "UseFileCache": "True", "ShowProgress": "True", "OverwritePrompt": "False",
        "DataOnly": "False", "PrintOptimized": "False", "Outline": "False",
        "Background": "True", "HTMLTags": "True", "Quality": "95", "Transparency": "False",
        "Author": repr_text("VELMORA"), "Subject": repr_text("Listes VELMORA"),
        "ProtectionFlags": "[ePrint, eModify, eCopy, eAnnot]", "HideToolbar": "False",
        "HideMenubar": "False", "HideWindowUI": "False", "FitWindow": "False",
        "CenterWindow": "False", "PrintScaling": "False", "PdfA": "False",
        "FileName": repr_text("C:\\Users\\Public\\Documents\\VELMORA.pdf"),
        "Left": "1000", "Top": "16"})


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
    livrees = dated_list(
        "Rapport_nbr_carnets_livrees", "Nbr_carnets_livrees", "LISTE DES CARNETS LIVRES ENTRE",
        "Date Livraison", "date_livrer_carnet",
        {"height": 143.16, "logo": (11.34, 1, 94.49, 98.27), "date": (609.06, 18),
         "brand": (113.39, 41.12), "office": (113, 62.1, 472.49),
         "code_label": ("Memo14", 113, 83.1), "code": ("Memo15", 233, 83.1, 132.49),
         "line2": 107.1, "title": (113.17, 117.27, 317.48), "from": (434.43, 105.83),
         "and": 540.25, "to": (574.27, 113.39)},
        "Nombre des carnets livr\u00e9s:", "Memo7", summary_px=15, white_cells=True)
    components = [
        pdf_export(),
        query("carnets_saisies",
              ["SELECT *", "FROM carnet",
               " WHERE  ( date_saisi_carnet BETWEEN :date1  AND  :date2 )",
               "ORDER BY date_saisi_carnet DESC"], date_params(), 1056, 16),
        dataset("frxDBDataset1", "Nbr_carnets_saisies", "carnets_saisies", 1112, 16),
        query("carnets_livrees",
              ["SELECT *", "FROM carnet",
               " WHERE   ( qte_carnet=0 and date_livrer_carnet BETWEEN :date1  AND  :date2 )",
               "ORDER BY date_livrer_carnet DESC"], date_params(), 1056, 72),
        dataset("frxDBDataset2", "Nbr_carnets_livrees", "carnets_livrees", 1112, 72),
        query("carnetsNonLivree", ["SELECT *", "", "FROM carnet", " WHERE   qte_carnet <> 0",
                                   "ORDER BY id "], (), 1056, 128),
        dataset("frxDBDataset3", "carnetsNonLivree", "carnetsNonLivree", 1112, 128),
        query("Liste_Num_Tel", ["SELECT n_ccp, nom_prenom, qte_carnet, n_tel", "FROM carnet",
                                "WHERE  qte_carnet <> 0", "ORDER BY nom_prenom"], (), 1056, 184),
        dataset("frxDBDataset4", "Liste_Num_Tel", "Liste_Num_Tel", 1112, 184),
    ]
    return components, [saisies, livrees, not_delivered_list(), telephone_list()]


def gold_card_window_list():
    components = [
        query("Golden_Cards_Not_Livred", ["SELECT * ", "FROM golden_cards",
                                          "WHERE Status ='NON LIVR\u00c9E'", "ORDER BY L_Name"],
              (), 1056, 16),
        dataset("frxDBDataset1", "frxDBDataset1", "Golden_Cards_Not_Livred", 1112, 16),
    ]
    return components, [gold_card_list()]


def main():
    components, reports = main_window_lists()
    write_form("unit1_main_window.form", reports, components)
    components, reports = gold_card_window_list()
    write_form("unit11_gold_cards.form", reports, components)


if __name__ == "__main__":
    main()

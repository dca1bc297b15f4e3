// The printed lists driven from their buttons over a scratch register: each click opens the
// modal preview, whose prepared pages are read before it is closed.
#include "app/register_windows.h"

#include <algorithm>
#include <cstdlib>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>

#include <usp10.h>

#include "app/list_buttons.h"
#include "app/printed_lists.h"
#include "app/unit11_gold_cards.h"
#include "app/spreadsheet_server.h"
#include "app/unit14_installation.h"
#include "base/strutils.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewPages.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/frxPrintDialog_win.h"
#include "report_output/print_queue_win_support.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/metafile.h"
#include "ui/pngimage.h"

namespace {

// One prepared page: the texts of its memos by the name of the object they were printed from,
// in print order, the page count put in as drawing puts it.
struct TPrintedPage {
  std::vector<std::pair<String, String>> Memos;
  std::vector<String> Texts(StringView name) const {
    std::vector<String> texts;
    for (const auto& [n, t] : Memos)
      if (n == name) texts.push_back(t);
    return texts;
  }
  String Text(StringView name) const {
    std::vector<String> texts = Texts(name);
    return texts.size() == 1 ? texts[0] : u"<" + IntToStr(int(texts.size())) + u" memos>";
  }
};

std::vector<TPrintedPage> PreparedPages(TfrxReport* report) {
  std::vector<TPrintedPage> pages;
  auto* store = dynamic_cast<TfrxPreviewPages*>(report->PreviewPages());
  if (store == nullptr) return pages;
  for (int i = 0; i < store->Count(); ++i) {
    TPrintedPage page;
    for (TfrxComponent* obj : store->GetPage(i)->AllObjects())
      if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(obj))
        page.Memos.emplace_back(memo->Name(), StringReplace(Trim(memo->Memo()->Text()),
                                                            u"[TotalPages#]",
                                                            IntToStr(store->Count()), {}));
    pages.push_back(std::move(page));
  }
  return pages;
}

// A list printed on the test run's queue: the job the queue received, and the preview's pages.
struct TPrintedJob {
  std::string PostScript;
  int PreviewPages = 0;
};

class PrintedLists : public RegisterWindows {
 protected:
  explicit PrintedLists(const std::vector<TCarnetRow>& rows) : RegisterWindows(rows) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  // Clicks `button` and, inside the modal preview it opens, waits for the report to be prepared
  // and reads its pages; the preview is closed then.
  std::vector<TPrintedPage> PrintFrom(TControl* button, TfrxReport* report,
                                      const std::function<void(TfrxPreviewForm&)>& inside = {}) {
    std::vector<TPrintedPage> pages;
    bool maximized = false;
    WhenPreviewPrepared(report, [&](TfrxPreviewForm& preview) {
      maximized = preview.WindowState() == wsMaximized;
      pages = PreparedPages(report);
      if (inside) inside(preview);
      preview.Close();
    });
    Harness.Click(button);
    Harness.Check();
    EXPECT_TRUE(maximized);
    return pages;
  }

  // Prints the list from its preview's print button, the print dialog answered with OK on the
  // queue it proposes.
  TPrintedJob PrintOnTheQueue(TForm* window, const char16_t* button, TfrxReport* report) {
    TPrintedJob job;
    ClearPrintQueueFile();
    if (window == Form11) Form11->Show();
    PrintFrom(FindComponentAs<TControl>(window, button), report, [&](TfrxPreviewForm& preview) {
      ASSERT_TRUE(preview.PrintB->Visible());
      job.PreviewPages = report->PreviewPages()->Count();
      Harness.WhenModal<TfrxPrintDialog>([](TfrxPrintDialog& dialog) {
        ASSERT_EQ(dialog.PrintersCB->Text(), PrintQueueName());
        dialog.OkB->Click();
      });
      preview.PrintB->Click();
    });
    if (window == Form11) Form11->Close();
    job.PostScript = WaitForPrintJob();
    return job;
  }
};

// A day count `minutes` after midnight of the day `day` falls on.
double At(TDateTime day, int minutes) { return StartOfDay(day) + minutes / (24.0 * 60); }

const TDateTime kStart = Now();  // before the windows are built, as the program's start-up

TCarnetRow WithPhone(TCarnetRow row, const char16_t* phone) {
  row.Phone = phone;
  return row;
}

// Entries on both sides of the range's first day and after start-up today, entered and
// delivered; a delivered entry is delivered a day after it was entered.
std::vector<TCarnetRow> RegisterRows() {
  // Today, after start-up but before midnight.
  const double later = kStart + (EndOfDay(kStart) - kStart) / 2;
  return {
      WithPhone(Pending(1111111, u"O'BRIEN ANNE", At(kStart - 10, 600)), u"0555123456"),  // 1
      WithPhone(Pending(2222222, u"B\u00C9LA\u00CFD \u00C9LISE", later), u"0661000001"),  // 2
      WithPhone(Pending(3333333, u"HADDAD SAMIRA", At(kStart - 30, 5)), u"0770000002"),     // 3
      WithPhone(Pending(4444444, u"ZERROUK FARID", At(kStart - 31, 1439)), u"0550000003"),  // 4
      Delivered(5555555, u"KACI LEILA", At(kStart - 5, 720)),                               // 5
      Delivered(6666666, u"D'ANJOU \u00C9RIC", later - 1),  // 6: delivered after start-up
      Delivered(7777777, u"ABED OMAR", At(kStart - 31, 5)),  // 7: delivered on the first day
      Delivered(8888888, u"SAIDI NORA", At(kStart - 32, 1439)),  // 8: delivered the day before
  };
}

class AllLists : public PrintedLists {
 protected:
  AllLists() : PrintedLists(RegisterRows()) {
    Register.AddGoldCards({
        {u"\u0628\u0646 \u0639\u0644\u064A", u"\u0623\u062D\u0645\u062F", u"6280 1"},  // 1
        DeliveredCard(u"HADDAD", u"Samira", u"6280 2"),                                    // 2
        {u"BENSALAH", u"Karim", u"6280 3"},                                                 // 3
    });
  }
};

const String kArabicTitle = u"\u0642\u0627\u0626\u0645\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062A "
                            u"\u0627\u0644\u0630\u0647\u0628\u064A\u0629";

TEST_F(AllLists, EachButtonPrintsItsRowsWithTheOfficeAndTheCount) {
  const String office = Form14->ComboBox1->Text(), code = Form14->Edit2->Text();
  const String from = DateToStr(Form1->DateTimePicker1->DateTime());
  const String to = DateToStr(Form1->DateTimePicker2->DateTime());
  using TTexts = std::vector<std::pair<const char16_t*, String>>;
  const struct {
    const char* Name;
    TForm* Window;
    const char16_t* Button;
    TfrxReport* Report;
    TTexts Header;                 // memo, text
    const char16_t* RowMemo;       // the column that tells the rows apart
    std::vector<String> Rows;
    const char16_t* LineMemo;
    const char16_t* CountMemo;
    const char16_t* PageMemo;
    String PageText;
  } cases[] = {
      {"entered", Form1, u"SpeedButton6", Form1->Rapport_nbr_carnets_saisies,
       {{u"Memo13", office}, {u"Memo14", code}, {u"Memo9", from}, {u"Memo10", to},
        {u"Memo1", u"LISTE DES CARNETS SAISIES ENTRE"}, {u"Memo6", u"Date Saisie"}},
       u"Nbr_carnets_saisiesnom_prenom",
       {u"B\u00C9LA\u00CFD \u00C9LISE", u"D'ANJOU \u00C9RIC", u"KACI LEILA", u"O'BRIEN ANNE",
        u"HADDAD SAMIRA"}, u"SysMemo4", u"SysMemo3",
       u"SysMemo2", u"1 / 1"},
      {"delivered", Form1, u"SpeedButton9", Form1->Rapport_nbr_carnets_livrees,
       {{u"Memo13", office}, {u"Memo15", code}, {u"Memo9", from}, {u"Memo10", to},
        {u"Memo1", u"LISTE DES CARNETS LIVRES ENTRE"}, {u"Memo6", u"Date Livraison"},
        {u"Memo8", u"Nombre des carnets livr\u00E9s:"}},
       u"Nbr_carnets_livreesid", {u"6", u"5", u"7"}, u"SysMemo4", u"SysMemo3", u"SysMemo2",
       u"1 / 1"},
      {"pending", Form1, u"SpeedButton11", Form1->Rapport_carnetsNonLivree,
       {{u"Memo2", office}, {u"Memo4", code}, {u"Memo11", u"LISTE DES CARNETS"},
        {u"Memo8", u"Nom et Pr\u00E9nom"}},
       u"carnetsNonLivreeid", {u"1", u"2", u"3", u"4"}, u"SysMemo5", u"SysMemo3", u"SysMemo6",
       u"1 / 1"},
      {"telephones", Form1, u"SpeedButton8", Form1->Rapport_Liste_Num_Tel,
       {{u"Memo5", u"NUM\u00C9ROS T\u00C9LEPHONES DES CLIENTS"}, {u"Memo4", u"NUM\u00C9RO T\u00C9LEPHONE"}},
       u"Liste_Num_Teln_tel", {u"0661 00 00 01", u"0770 00 00 02", u"0555 12 34 56", u"0550 00 00 03"},
       u"SysMemo2", u"SysMemo1", u"SysMemo4", u"1 of 1"},
      {"gold cards", Form11, u"SpeedButton2", Form11->Liste_golden_cards,
       {{u"Memo9", Form14->ComboBox2->Text()}, {u"Memo11", Form14->Edit4->Text()},
        {u"Memo3", kArabicTitle}},
       u"frxDBDataset1L_Name", {u"BENSALAH", u"\u0628\u0646 \u0639\u0644\u064A"}, u"SysMemo2",
       u"SysMemo3", u"SysMemo4", u"1 of 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Window == Form11) Form11->Show();
    std::vector<TPrintedPage> pages =
        PrintFrom(FindComponentAs<TControl>(c.Window, c.Button), c.Report);
    if (c.Window == Form11) Form11->Close();
    ASSERT_EQ(pages.size(), 1u);
    for (const auto& [memo, text] : c.Header) EXPECT_EQ(pages[0].Text(memo), text) << StringToUtf8(memo);
    EXPECT_EQ(pages[0].Texts(c.RowMemo), c.Rows);
    std::vector<String> lines;
    for (size_t i = 1; i <= c.Rows.size(); ++i) lines.push_back(IntToStr(int(i)));
    EXPECT_EQ(pages[0].Texts(c.LineMemo), lines);
    EXPECT_EQ(pages[0].Text(c.CountMemo), IntToStr(int(c.Rows.size())));
    EXPECT_EQ(pages[0].Text(c.PageMemo), c.PageText);
  }
}

// The width `text` takes drawn shaped (right to left unless told otherwise) in `face` at the size
// and weight of `font`.
int ShapedWidth(const String& face, const TFont& font, const String& text, bool rightToLeft = true) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT handle = CreateFontW(-std::abs(font.Height()), 0, 0, 0,
                             font.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, Wide(face));
  HGDIOBJ old = SelectObject(dc, handle);
  SCRIPT_STRING_ANALYSIS analysis = nullptr;
  int width = -1;
  if (SUCCEEDED(ScriptStringAnalyse(dc, Wide(text), int(text.size()), int(text.size()) * 3 / 2 + 16,
                                    -1, SSA_GLYPHS | (rightToLeft ? SSA_RTL : 0), 0, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &analysis))) {
    width = ScriptString_pSize(analysis)->cx;
    ScriptStringFree(&analysis);
  }
  SelectObject(dc, old);
  DeleteObject(handle);
  DeleteDC(dc);
  return width;
}

// The Arabic texts, which Arial lacks, are measured as they are drawn and exported: shaped, in the
// face linked to Arial (DejaVu Sans under Wine), the bold ones in its bold face.
TEST_F(AllLists, TheGoldCardListsArabicTextsAreMeasuredAsDrawn) {
  Form11->Show();
  PrintFrom(FindComponentAs<TControl>(Form11, u"SpeedButton2"), Form11->Liste_golden_cards,
            [&](TfrxPreviewForm&) {
              auto* store = dynamic_cast<TfrxPreviewPages*>(Form11->Liste_golden_cards->PreviewPages());
              ASSERT_NE(store, nullptr);
              int arabic = 0;
              for (TfrxComponent* obj : store->GetPage(0)->AllObjects()) {
                auto* memo = dynamic_cast<TfrxCustomMemoView*>(obj);
                if (memo == nullptr) continue;
                const String text = Trim(memo->Memo()->Text());
                if (std::none_of(text.begin(), text.end(),
                                 [](Char c) { return c >= 0x0600 && c <= 0x06FF; }))
                  continue;
                ++arabic;
                // Leading spaces take room too (they stand at the right, read right to left).
                const int width =
                    ShapedWidth(u"DejaVu Sans", *memo->Font(), TrimRight(memo->Memo()->Text()));
                ASSERT_GT(width, 0) << StringToUtf8(text);
                EXPECT_NEAR(memo->CalcWidth(), width + 2 * memo->GapX(), 2)
                    << StringToUtf8(memo->Name()) << " " << StringToUtf8(text);
              }
              EXPECT_GE(arabic, 10);  // title, office, code label, column titles, count, names
            });
  Form11->Close();
}

// The gold-card list over the demonstration register's cards and cards with Arabic and mixed names.
class GoldCardNames : public PrintedLists {
 protected:
  GoldCardNames() : PrintedLists({}) {
    Register.AddGoldCards({
        DeliveredCard(u"BENALI", u"Ahmed", u"6280 7030 1122 3344"),
        {u"HADDAD", u"Samira", u"6280 7030 5566 7788"},
        {u"KACI", u"Leila", u"6280 7030 9900 1122"},
        {u"\u0628\u0646 \u0639\u0644\u064A", u"\u0623\u062D\u0645\u062F", u"6280 7030 4411 2200"},
        {u"\u0645\u0646\u0635\u0648\u0631\u064A", u"\u0641\u0627\u0637\u0645\u0629 \u0627\u0644\u0632\u0647\u0631\u0627\u0621",
         u"6280 7030 7788 0011"},
        {u"BOUZID", u"\u0644\u0637\u064A\u0641\u0629", u"6280 7030 3300 4455"},
        {u"\u062D\u062F\u0627\u062F Karim", u"Nadia \u0646\u0627\u062F\u064A\u0629", u"6280 7030 6600 7711"},
    });
  }

  // Runs `inside` with the gold-card list's store of prepared pages, its preview open.
  void WithGoldCardPages(const std::function<void(TfrxPreviewPages&)>& inside) {
    Form11->Show();
    PrintFrom(FindComponentAs<TControl>(Form11, u"SpeedButton2"), Form11->Liste_golden_cards,
              [&](TfrxPreviewForm&) {
                auto* store = dynamic_cast<TfrxPreviewPages*>(Form11->Liste_golden_cards->PreviewPages());
                ASSERT_NE(store, nullptr);
                inside(*store);
              });
    Form11->Close();
  }
};

bool HasArabic(StringView text) {
  return std::any_of(text.begin(), text.end(), [](Char c) { return c >= 0x0600 && c <= 0x06FF; });
}

// The font's default glyph (the box drawn for a character it lacks).
WORD DefaultGlyph(const LOGFONTW& face) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&face);
  HGDIOBJ old = SelectObject(dc, font);
  SCRIPT_CACHE cache = nullptr;
  SCRIPT_FONTPROPERTIES properties{};
  properties.cBytes = sizeof properties;
  WORD glyph = 0;
  if (SUCCEEDED(ScriptGetFontProperties(dc, &cache, &properties))) glyph = properties.wgDefault;
  ScriptFreeCache(&cache);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return glyph;
}

// The text records of a metafile: characters, or glyphs of the font selected at the time.
struct TTextRecord {
  bool Glyphs = false;
  std::vector<WORD> Codes;
  LOGFONTW Font{};
};

struct TTextRecords {
  std::map<DWORD, LOGFONTW> Fonts;
  LOGFONTW Selected{};
  std::vector<TTextRecord> Records;
};

int CALLBACK CollectTextRecords(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto& state = *reinterpret_cast<TTextRecords*>(data);
  if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
    auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
    state.Fonts[font->ihFont] = font->elfw.elfLogFont;
  } else if (record->iType == EMR_SELECTOBJECT) {
    auto found = state.Fonts.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
    if (found != state.Fonts.end()) state.Selected = found->second;
  } else if (record->iType == EMR_EXTTEXTOUTW) {
    auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    auto* codes = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
    state.Records.push_back({(text->emrtext.fOptions & ETO_GLYPH_INDEX) != 0,
                             std::vector<WORD>(codes, codes + text->emrtext.nChars), state.Selected});
  }
  return 1;
}

std::vector<TTextRecord> TextRecordsOf(HENHMETAFILE metafile) {
  TTextRecords state;
  EnumEnhMetaFile(nullptr, metafile, CollectTextRecords, &state, nullptr);
  return std::move(state.Records);
}

// Every Arabic text of the prepared page is drawn as shaped glyphs of a face that has them: no
// record draws Arabic characters one by one, and no glyph drawn is a font's box.
TEST_F(GoldCardNames, ThePagesArabicIsDrawnJoinedWithoutBoxes) {
  WithGoldCardPages([&](TfrxPreviewPages& store) {
    int arabicMemos = 0;
    for (TfrxComponent* obj : store.GetPage(0)->AllObjects())
      if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(obj); memo != nullptr && HasArabic(memo->Memo()->Text()))
        ++arabicMemos;
    EXPECT_GE(arabicMemos, 14);  // title, office, code label, column titles, count label, names

    TMetafile metafile;
    metafile.SetMMWidth(21000);
    metafile.SetMMHeight(29700);
    {
      TMetafileCanvas canvas(&metafile, nullptr);
      store.DrawPage(0, &canvas, 1, 1, 0, 0);
    }
    int glyphRecords = 0;
    for (const TTextRecord& record : TextRecordsOf(metafile.Handle())) {
      if (!record.Glyphs) {
        EXPECT_FALSE(HasArabic(String(record.Codes.begin(), record.Codes.end())))
            << StringToUtf8(String(record.Codes.begin(), record.Codes.end()));
        continue;
      }
      ++glyphRecords;
      const WORD box = DefaultGlyph(record.Font);
      for (WORD glyph : record.Codes) EXPECT_NE(glyph, box) << StringToUtf8(FromWide(record.Font.lfFaceName));
    }
    EXPECT_GE(glyphRecords, arabicMemos);
  });
}

// The blue title drawn on a bitmap is as wide as the PDF export writes it, shaped in the face linked
// to the memo's font.
TEST_F(GoldCardNames, TheTitleIsAsWideOnScreenAsInThePdf) {
  WithGoldCardPages([&](TfrxPreviewPages& store) {
    auto* title = dynamic_cast<TfrxCustomMemoView*>(store.GetPage(0)->FindObject(u"Memo3"));
    ASSERT_NE(title, nullptr);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(800, 400);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect{0, 0, 800, 400});
    store.DrawPage(0, bitmap->Canvas(), 1, 1, 0, 0);
    // The title is the page's only blue.
    int left = INT_MAX, right = -1;
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x)
        if (bitmap->Canvas()->Pixels(x, y) == clBlue) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "no blue title drawn";
    const int onScreen = right - left + 1;

    TFont linked;
    linked.Assign(title->Font());
    linked.SetName(u"DejaVu Sans");
    TfrxPDFFont pdfFont(linked);
    // The line drawn: the first the layout makes of the title.
    const String drawn = title->WrapText(true);
    pdfFont.RemapString(Trim(drawn.substr(0, drawn.find(u'\r'))), true);
    const double inPdf = title->Font()->Size() * pdfFont.LastRemappedStrWidth / 0.75 / 1000;
    EXPECT_NEAR(onScreen, inPdf, inPdf * 0.04);
  });
}

// The bold office name is in the face linked to Arial, whose final yeh has its dots lower than the
// gap under the line. At 100 % and 200 % the screen draws the glyphs the PDF writes, and shows as
// much of them as the PDF, which clips the memo widened by its frame: the dots included.
TEST_F(GoldCardNames, TheBoldOfficeNameShowsOnScreenAsInThePdf) {
  WithGoldCardPages([&](TfrxPreviewPages& store) {
    auto* office = dynamic_cast<TfrxCustomMemoView*>(store.GetPage(0)->FindObject(u"Memo9"));
    ASSERT_NE(office, nullptr);
    const String name = Trim(office->Memo()->Text());
    ASSERT_EQ(name, u"\u0645\u0643\u062A\u0628 \u0627\u0644\u0628\u0631\u064A\u062F "
                    u"\u0627\u0644\u0645\u0631\u0643\u0632\u064A");
    TFont linked;
    linked.Assign(office->Font());
    linked.SetName(u"DejaVu Sans");
    TfrxPDFFont pdfFont(linked);
    const std::vector<std::uint16_t>& written = pdfFont.RemapString(name, true).Glyphs;
    for (Extended zoom : {1.0L, 2.0L}) {
      SCOPED_TRACE(zoom);
      TMetafile metafile;
      metafile.SetMMWidth(21000);
      metafile.SetMMHeight(29700);
      {
        TMetafileCanvas canvas(&metafile, nullptr);
        office->Draw(&canvas, zoom, zoom, 0, 0);
      }
      std::vector<std::uint16_t> drawn;
      for (const TTextRecord& record : TextRecordsOf(metafile.Handle()))
        if (record.Glyphs) drawn.insert(drawn.end(), record.Codes.begin(), record.Codes.end());
      EXPECT_EQ(drawn, written);

      // The memo as drawn, against its text drawn unclipped and cut to the PDF's clip.
      const Extended f = office->Frame()->Width();
      const TRect pdfClip = Rect(int(Round(zoom * (office->AbsLeft() - f))), int(Round(zoom * (office->AbsTop() - f))),
                                 int(Round(zoom * (office->AbsLeft() + office->Width() + f))),
                                 int(Round(zoom * (office->AbsTop() + office->Height() + f))));
      auto inkOf = [&](bool clipped) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(int(800 * zoom), int(120 * zoom));
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
        office->SetClipped(clipped);
        office->Draw(bitmap.Canvas(), zoom, zoom, 0, 0);
        office->SetClipped(true);
        std::vector<TPoint> ink;
        for (int y = pdfClip.Top; y < pdfClip.Bottom; ++y)
          for (int x = pdfClip.Left; x < pdfClip.Right; ++x)
            if (bitmap.Canvas()->Pixels(x, y) != clWhite) ink.push_back({x, y});
        return ink;
      };
      const std::vector<TPoint> shown = inkOf(true), whole = inkOf(false);
      EXPECT_FALSE(whole.empty());
      EXPECT_TRUE(shown == whole) << shown.size() << " of " << whole.size() << " pixels of ink shown";
    }
  });
}

// The page as the preview draws it at 100 %, against the picture looked at when its drawing was
// mended (Arabic joined, no boxes), the date fixed. With VELMORA_WRITE_REFERENCES naming a folder
// the page is written there as a BMP file instead (to be made the PNG reference).
TEST_F(GoldCardNames, ThePageLooksAsItsReferencePicture) {
  WithGoldCardPages([&](TfrxPreviewPages& store) {
    TfrxReportPage* page = store.GetPage(0);
    auto* date = dynamic_cast<TfrxCustomMemoView*>(page->FindObject(u"SysMemo1"));
    ASSERT_NE(date, nullptr);
    date->Memo()->SetText(u"15/12/2026");
    TBitmap drawn;
    drawn.SetPixelFormat(pf32bit);
    drawn.SetSize(794, 560);
    drawn.Canvas()->Brush()->SetColor(clWhite);
    drawn.Canvas()->FillRect(TRect{0, 0, drawn.Width(), drawn.Height()});
    store.DrawPage(0, drawn.Canvas(), 1, 1, 0, 0);
    if (const char* folder = std::getenv("VELMORA_WRITE_REFERENCES")) {
      drawn.SaveToFile(FromWide(WinePath(folder).c_str()) + u"\\gold_card_list_page.bmp");
      return;
    }
    TPngImage png;
    png.LoadFromFile(u"" VELMORA_TEST_DATA "/references/gold_card_list_page.png");
    TBitmap reference;
    reference.Assign(&png);
    reference.SetPixelFormat(pf32bit);
    ASSERT_EQ(reference.Width(), drawn.Width());
    ASSERT_EQ(reference.Height(), drawn.Height());
    // Glyphs may land a pixel apart where the system's rasterizer rounds otherwise.
    int differing = 0;
    for (int y = 0; y < drawn.Height(); ++y) {
      const Byte* a = drawn.ScanLine(y);
      const Byte* b = reference.ScanLine(y);
      for (int x = 0; x < drawn.Width(); ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(a[4 * x + c] - b[4 * x + c]) > 64) {
            ++differing;
            break;
          }
    }
    EXPECT_LE(differing, drawn.Width() * drawn.Height() / 500);
  });
}

// The footers' branding memo shows all of its lines whole: the engine wraps none of them, they fit
// the memo's height, and each, drawn in the memo's font, fits between its gaps.
TEST_F(AllLists, TheFootersBrandingLineStandsWholeInItsMemo) {
  const struct {
    TForm* Window;
    const char16_t* Button;
    TfrxReport* Report;
    const char16_t* Memo;
  } lists[] = {
      {Form1, u"SpeedButton6", Form1->Rapport_nbr_carnets_saisies, u"Memo15"},
      {Form1, u"SpeedButton9", Form1->Rapport_nbr_carnets_livrees, u"Memo7"},
      {Form1, u"SpeedButton11", Form1->Rapport_carnetsNonLivree, u"Memo5"},
      {Form1, u"SpeedButton8", Form1->Rapport_Liste_Num_Tel, u"Memo7"},
      {Form11, u"SpeedButton2", Form11->Liste_golden_cards, u"Memo2"},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(StringToUtf8(list.Report->Name()));
    if (list.Window == Form11) Form11->Show();
    PrintFrom(FindComponentAs<TControl>(list.Window, list.Button), list.Report, [&](auto&) {
      auto* store = dynamic_cast<TfrxPreviewPages*>(list.Report->PreviewPages());
      ASSERT_NE(store, nullptr);
      TfrxCustomMemoView* memo = nullptr;
      for (TfrxComponent* obj : store->GetPage(0)->AllObjects())
        if (obj->Name() == list.Memo) memo = dynamic_cast<TfrxCustomMemoView*>(obj);
      ASSERT_NE(memo, nullptr);
      const String text = TrimRight(memo->Memo()->Text());
      EXPECT_NE(text.find(u"VELMORA \u2013 "), String::npos) << StringToUtf8(text);
      EXPECT_EQ(TrimRight(memo->WrapText(true)), text);
      EXPECT_LE(memo->CalcHeight(), memo->Height());
      for (int i = 0; i < memo->Memo()->Count(); ++i) {
        const String line = memo->Memo()->Strings(i);
        EXPECT_LE(ShapedWidth(u"Arial", *memo->Font(), line, false) + 2 * memo->GapX(),
                  memo->Width())
            << StringToUtf8(line);
      }
    });
    if (list.Window == Form11) Form11->Close();
  }
}

// The first page as the preview draws it at 100 %, into "<report>-preview.bmp" of `folder`.
void SavePreviewPage(TfrxReport* report, const std::wstring& folder) {
  auto* store = dynamic_cast<TfrxPreviewPages*>(report->PreviewPages());
  ASSERT_NE(store, nullptr);
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(794, 1123);  // A4 at 96 pixels an inch
  page.Canvas()->Brush()->SetColor(clWhite);
  page.Canvas()->FillRect(TRect{0, 0, page.Width(), page.Height()});
  store->DrawPage(0, page.Canvas(), 1, 1, 0, 0);
  page.SaveToFile(FromWide(folder.c_str()) + u"\\" + report->Name() + u"-preview.bmp");
}

// Each list exported from its preview through the PDF button and its dialogs, with and without
// embedded fonts (list 1 also as PDF/A and protected by a user password), into the folder
// VELMORA_LISTS_CHECK_DIR names; the host script tests/app/printed_lists_check.py judges the files.
// List 3's page is also kept as its preview draws it at 100 %, for the checker to find the same
// lines of its date cells there as in the file.
TEST_F(AllLists, ListsExportToPdfForTheChecker) {
  const char* kept = std::getenv("VELMORA_LISTS_CHECK_DIR");
  if (kept == nullptr) GTEST_SKIP() << "VELMORA_LISTS_CHECK_DIR names no folder";
  const std::wstring folder = WinePath(kept);
  std::filesystem::create_directories(folder);
  struct TRun {
    const char* Kind;
    bool Embedded, PdfA;
    const char16_t* UserPassword = u"";
  };
  const struct {
    TForm* Window;
    const char16_t* Button;
    TfrxReport* Report;
    std::vector<TRun> Runs;
  } lists[] = {
      {Form1, u"SpeedButton6", Form1->Rapport_nbr_carnets_saisies,
       {{"plain", false, false}, {"embedded", true, false}, {"pdfa", true, true},
        {"protected", true, false, u"liste1"}}},
      {Form1, u"SpeedButton9", Form1->Rapport_nbr_carnets_livrees,
       {{"plain", false, false}, {"embedded", true, false}}},
      {Form1, u"SpeedButton11", Form1->Rapport_carnetsNonLivree,
       {{"plain", false, false}, {"embedded", true, false}}},
      {Form1, u"SpeedButton8", Form1->Rapport_Liste_Num_Tel,
       {{"plain", false, false}, {"embedded", true, false}}},
      {Form11, u"SpeedButton2", Form11->Liste_golden_cards,
       {{"plain", false, false}, {"embedded", true, false}}},
  };
  for (const auto& list : lists)
    for (const TRun& run : list.Runs) {
      SCOPED_TRACE(StringToUtf8(list.Report->Name()) + " " + run.Kind);
      const String file = FromWide(folder.c_str()) + u"\\" + list.Report->Name() + u"-" +
                          Utf8ToString(run.Kind) + u".pdf";
      DeleteFileW(Wide(file));
      if (list.Window == Form11) Form11->Show();
      PrintFrom(FindComponentAs<TControl>(list.Window, list.Button), list.Report,
                [&](TfrxPreviewForm& preview) {
                  ASSERT_TRUE(preview.PdfB->Visible());
                  Harness.AnswerFileDialog(true, file);
                  Harness.WhenModal<TfrxPDFExportDialog>([&](TfrxPDFExportDialog& dialog) {
                    dialog.EmbeddedCB->SetChecked(run.Embedded);
                    dialog.PDFACB->SetChecked(run.PdfA);
                    // The owner password defaults to the user's and stays with the component.
                    dialog.OwnPassE->SetText(u"");
                    dialog.UserPassE->SetText(run.UserPassword);
                    dialog.OkB->Click();
                  });
                  preview.PdfB->Click();
                  if (list.Report == Form1->Rapport_carnetsNonLivree && !run.Embedded)
                    SavePreviewPage(list.Report, folder);
                });
      if (list.Window == Form11) Form11->Close();
      EXPECT_TRUE(FileExists(file));
    }
}

// A4 sheets only, as the lists' pages are.
void ExpectA4Sheets(const std::string& job) {
  EXPECT_NE(job.find("[595 842]"), std::string::npos);
  EXPECT_EQ(job.find("[612 792]"), std::string::npos);
  EXPECT_EQ(job.find("%%PageMedia: Letter"), std::string::npos);
}

// Named for the CTest test that holds the print queue (its suite begins with "PrintQueue").
class PrintQueueLists : public AllLists {
 protected:
  void SetUp() override {
    if (PrintQueueName().empty()) GTEST_SKIP() << "no print queue in this test run";
    AllLists::SetUp();
  }
};

TEST_F(PrintQueueLists, EachListPrintsItsPreviewsPagesOnA4) {
  for (const TListButton& list : ListButtons()) {
    SCOPED_TRACE(StringToUtf8(list.Report->Name()));
    const TPrintedJob job = PrintOnTheQueue(list.Window, list.Button, list.Report);
    ASSERT_FALSE(job.PostScript.empty()) << "no job reached the queue";
    EXPECT_EQ(job.PreviewPages, 1);
    EXPECT_EQ(PostScriptPageCount(job.PostScript), job.PreviewPages);
    ExpectA4Sheets(job.PostScript);
  }
}

std::vector<TCarnetRow> HundredRows() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 100; ++i)
    rows.push_back(Pending(1000000 + i, u"CLIENT " + IntToStr(i), At(kStart - 1, i)));
  return rows;
}

class HundredEntries : public PrintedLists {
 protected:
  HundredEntries() : PrintedLists(HundredRows()) {}
};

TEST_F(HundredEntries, TwentyNineRowsFitAPage) {
  std::vector<TPrintedPage> pages =
      PrintFrom(FindComponentAs<TControl>(Form1, u"SpeedButton6"), Form1->Rapport_nbr_carnets_saisies);
  ASSERT_EQ(pages.size(), 4u);
  const size_t rows[] = {29, 29, 29, 13};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pages[i].Texts(u"SysMemo4").size(), rows[i]) << "page " << i + 1;
    EXPECT_EQ(pages[i].Text(u"SysMemo2"), IntToStr(int(i + 1)) + u" / 4");
    EXPECT_EQ(pages[i].Text(u"Memo6"), u"Date Saisie") << "column header on every page";
  }
  EXPECT_EQ(pages[3].Texts(u"SysMemo4").back(), u"100");
  EXPECT_EQ(pages[3].Text(u"SysMemo3"), u"100");
}

class PrintQueueHundredEntries : public HundredEntries {
 protected:
  void SetUp() override {
    if (PrintQueueName().empty()) GTEST_SKIP() << "no print queue in this test run";
    HundredEntries::SetUp();
  }
};

TEST_F(PrintQueueHundredEntries, TheFourPagesOfTheListLandInTheQueue) {
  const TPrintedJob job = PrintOnTheQueue(Form1, u"SpeedButton6",
                                          Form1->Rapport_nbr_carnets_saisies);
  EXPECT_EQ(job.PreviewPages, 4);
  EXPECT_EQ(PostScriptPageCount(job.PostScript), 4);
  ExpectA4Sheets(job.PostScript);
}

class EmptyRegister : public PrintedLists {
 protected:
  EmptyRegister() : PrintedLists({}) {}
};

TEST_F(EmptyRegister, AnEmptyListIsOnePageWithACountOfNothing) {
  std::vector<TPrintedPage> pages =
      PrintFrom(FindComponentAs<TControl>(Form1, u"SpeedButton6"), Form1->Rapport_nbr_carnets_saisies);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Text(u"Memo13"), Form14->ComboBox1->Text());
  EXPECT_EQ(pages[0].Text(u"Memo6"), u"Date Saisie");
  EXPECT_TRUE(pages[0].Texts(u"SysMemo4").empty());
  EXPECT_EQ(pages[0].Text(u"SysMemo3"), u"0");
  EXPECT_EQ(pages[0].Text(u"SysMemo2"), u"1 / 1");
}

// The report XML kept beside each window holds the stored report's objects as they are stored. With
// VELMORA_WRITE_REPORTS set the files are written instead (after a layout change).
void ExpectSameAsItsFile(TfrxReport* stored) {
  const String path = String(u"" VELMORA_RESOURCES "/reports/") + stored->Name() + u".fr3";
  const std::string name = StringToUtf8(stored->Name());
  if (std::getenv("VELMORA_WRITE_REPORTS") != nullptr) {
    stored->SaveToFile(path);
    return;
  }
  TfrxReport copy(nullptr);
  ASSERT_TRUE(copy.LoadFromFile(path, true)) << name;
  const std::vector<TfrxComponent*> objects = stored->AllObjects();
  ASSERT_EQ(copy.AllObjects().size(), objects.size()) << name;
  for (TfrxComponent* obj : objects) {
    TfrxComponent* twin = copy.FindObject(obj->Name());
    ASSERT_NE(twin, nullptr) << name << ": " << StringToUtf8(obj->Name());
    EXPECT_EQ(twin->AllDiff(nullptr), obj->AllDiff(nullptr)) << name;
  }
}

TEST_F(EmptyRegister, EachListsReportFileIsTheStoredReport) {
  auto* logo = dynamic_cast<TfrxPictureView*>(Form1->Rapport_nbr_carnets_saisies->FindObject(u"Picture1"));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->PictureWidth(), 164);
  EXPECT_EQ(logo->PictureHeight(), 190);
  for (TfrxReport* report : {Form1->Rapport_nbr_carnets_saisies, Form1->Rapport_nbr_carnets_livrees,
                             Form1->Rapport_carnetsNonLivree, Form1->Rapport_Liste_Num_Tel,
                             Form11->Liste_golden_cards})
    ExpectSameAsItsFile(report);
}

// The gold-card list's bands and objects where its layout puts them; a measure left out (0) is
// not given by the layout and not checked.
TEST_F(EmptyRegister, TheGoldCardListsObjectsStandWhereItsLayoutPutsThem) {
  const struct {
    const char16_t* Name;
    double Left, Top, Width, Height;
  } objects[] = {
      {u"PageHeader1", 0, 0, 0, 158.68},
      {u"Line1", 10, 2.1, 705, 0},
      {u"Picture1", 629, 11.1, 74.49, 85.9},
      {u"SysMemo1", 9, 28.1, 0, 0},
      {u"Memo1", 406, 37.1, 216.49, 0},
      {u"Memo9", 225, 59.1, 397.49, 0},
      {u"Memo10", 544, 81.1, 78.49, 0},
      {u"Memo11", 416, 81.1, 127.49, 0},
      {u"Line2", 10, 112.1, 705, 0},
      {u"Memo3", 287.81, 124.39, 220.49, 24.9},
      {u"ColumnHeader1", 0, 0, 0, 26.68},
      {u"Shape1", 95, 0, 209.49, 22.68},
      {u"Shape2", 304, 0, 215.49, 22.68},
      {u"Shape3", 519, 0, 109.49, 22.68},
      {u"Shape4", 628, 0, 80.49, 22.68},
      {u"Memo4", 115, 0, 0, 0},
      {u"Memo5", 319, 0, 0, 0},
      {u"Memo6", 529, 0, 0, 0},
      {u"Memo8", 634, 0, 0, 0},
      {u"MasterData1", 0, 0, 0, 25.68},
      {u"Shape5", 95, 0, 209.49, 22.68},
      {u"Shape6", 304, 0, 215.49, 22.68},
      {u"Shape7", 519, 0, 109.49, 22.68},
      {u"Shape8", 628, 0, 80.49, 22.68},
      {u"frxDBDataset1F_Name", 98, 0, 0, 0},
      {u"frxDBDataset1L_Name", 313, 0, 0, 0},
      {u"frxDBDataset1N_Id", 523, 0, 0, 0},
      {u"SysMemo2", 634, 0, 0, 0},
      {u"ReportSummary1", 0, 0, 0, 43.68},
      {u"SysMemo3", 529, 12.05, 0, 0},
      {u"Memo7", 625, 11.05, 0, 0},
      {u"PageFooter1", 0, 0, 0, 62.68},
      {u"Line3", 7, 2.24, 704.88, 0},
      {u"Line4", 7, 59.24, 704.88, 0},
      {u"SysMemo4", 269, 5.02, 94.49, 17.9},
      {u"Memo2", 95, 22.24, 0, 0},
  };
  for (const auto& o : objects) {
    TfrxComponent* obj = Form11->Liste_golden_cards->FindObject(o.Name);
    ASSERT_NE(obj, nullptr) << StringToUtf8(o.Name);
    SCOPED_TRACE(StringToUtf8(o.Name));
    const bool band = dynamic_cast<TfrxBand*>(obj) != nullptr;
    if (!band) {
      EXPECT_NEAR(obj->Left(), o.Left, 0.005);
      if (o.Top != 0) {
        EXPECT_NEAR(obj->Top(), o.Top, 0.005);
      }
    }
    if (o.Width != 0) {
      EXPECT_NEAR(obj->Width(), o.Width, 0.005);
    }
    if (o.Height != 0) {
      EXPECT_NEAR(obj->Height(), o.Height, 0.005);
    }
  }
}

// The gold-card list reads from right to left: every text stands at the right of its memo but
// the title, which is centred. The page number's Latin words keep their own order.
TEST_F(EmptyRegister, EveryGoldCardTextIsRightAlignedButTheCentredTitle) {
  int memos = 0;
  for (TfrxComponent* obj : Form11->Liste_golden_cards->AllObjects()) {
    auto* memo = dynamic_cast<TfrxCustomMemoView*>(obj);
    if (memo == nullptr) continue;
    ++memos;
    SCOPED_TRACE(StringToUtf8(memo->Name()));
    EXPECT_EQ(memo->HAlign(), memo->Name() == u"Memo3" ? haCenter : haRight);
    EXPECT_EQ(memo->RTLReading(), memo->Name() != u"SysMemo4");
  }
  EXPECT_GT(memos, 0);
}

TEST(PrintedListDays, TheRangeRunsFromMidnightToTheDaysLastMillisecond) {
  const TDateTime moment = EncodeDate(2026, 12, 12) + EncodeTime(18, 20, 0, 0);
  EXPECT_EQ(StartOfDay(moment), EncodeDate(2026, 12, 12));
  EXPECT_EQ(EndOfDay(moment), EncodeDate(2026, 12, 12) + EncodeTime(23, 59, 59, 999));
}

}  // namespace

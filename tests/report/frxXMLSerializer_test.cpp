// Report XML: a tree written and read back byte for byte, reading that collects its errors and
// goes on, inherited objects written with their differences only, single-object strings, and
// copying objects through it.
#include "report/frxXMLSerializer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/formatsettings.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxFill.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report_test_objects.h"
#include "test_util.h"

namespace {

// Two pages; View1 on the first holds a nested view and refers to View3 on the second, which
// comes later in the file.
struct TSampleReport {
  TfrxReport Report{nullptr};
  // Pointers into the report's tree, kept so tests can change objects or compare against them.
  TfrxTestPage* Page1;
  TfrxTestView* View1;
  TfrxTestView* View2;
  TfrxTestPage* Page2;
  TfrxTestView* View3;

  TSampleReport() {
    // The test classes must be registered so that reading can create them by class name.
    RegisterReportTestObjects();
    // The data page comes first, which is why a copy reads back three pages.
    MakeNamed<TfrxDataPage>(&Report, u"Data");
    Page1 = MakeNamed<TfrxTestPage>(&Report, u"Page1");
    Page1->SetBounds(0, 0, 210, 297.5);
    View1 = MakeNamed<TfrxTestView>(Page1, u"View1");
    // Fractions such as 20.25 and 0.1 check that floats survive the text exactly.
    View1->SetBounds(10, 20.25, 100, 0.1);
    TFont bold;
    bold.SetName(u"Courier New");
    bold.SetStyle({fsBold});
    View1->SetFont(&bold);
    // CRLFs, '&', quotes and angle brackets all become numeric entities in the attribute, and the
    // trailing line break is not written.
    View1->SetMemoText(u"one\r\ntwo & \"three\"\r\nthree <3>\r\n");
    View1->FShape = tsSquare;
    // The set is written as one number, 5 here.
    View1->FOptions = {toShadow, toGlow};
    View1->Lines()->SetText(u"alpha\r\nbeta\r\n");
    View1->Frame()->FWidth = 2.5;
    View1->FCaption = u"Caf\u00E9";
    // Extra is stored inside the PropData attribute rather than as an attribute of its own.
    View1->FExtra = 7;
    View2 = MakeNamed<TfrxTestView>(View1, u"View2");
    Page2 = MakeNamed<TfrxTestPage>(&Report, u"Page2");
    View3 = MakeNamed<TfrxTestView>(Page2, u"View3");
    // View3 comes later in the file than View1, so reading must resolve this reference once View3
    // exists.
    View1->FLink = View3;
  }
};

std::string Saved(TfrxComponent& object) {
  TMemoryStream stream;
  object.SaveToStream(stream);
  // The stream's bytes exactly as written, so saves can be compared byte for byte.
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The opening tag of the root element, attributes included.
std::string RootTag(const std::string& xml, const std::string& name) {
  // Names are passed with a trailing space so that a longer element name with the same start is
  // not matched; with no '>' after the start, the rest of the text is returned.
  size_t start = xml.find("<" + name);
  return start == std::string::npos ? std::string() : xml.substr(start, xml.find('>', start) - start);
}

void Load(TfrxComponent& object, std::string xml) {
  // The declaration is added when missing so that each case can give only the elements.
  if (!xml.starts_with("<?xml")) xml.insert(0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  TMemoryStream stream;
  stream.WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
  // Rewinds before reading, since writing left the position at the end.
  stream.SetPosition(0);
  object.LoadFromStream(stream);
}

TEST(ReportXML, ATreeReadBackIsWrittenTheSame) {
  TSampleReport sample;
  std::string xml = Saved(sample.Report);
  ASSERT_NE(RootTag(xml, "TfrxReport "), "") << xml;
  // The report's own element carries no Name.
  EXPECT_EQ(RootTag(xml, "TfrxReport ").find(" Name="), std::string::npos) << xml;
  EXPECT_NE(RootTag(xml, "TfrxReport ").find(" PreviewOptions.Zoom=\"1\""), std::string::npos)
      << "the options are nested properties";
  // The bold style is written as a number.
  EXPECT_NE(xml.find("Font.Style=\"1\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Text=\"one&#13;&#10;two &#38; &#34;three&#34;&#13;&#10;three &#60;3&#62;\""),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("Lines.Text=\"alpha&#13;&#10;beta\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Shape=\"tsSquare\" Options=\"5\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Link=\"View3\""), std::string::npos) << xml;
  // Pinned exactly as written; the damaged-data case below alters its last two characters.
  EXPECT_NE(xml.find("PropData=\"0545787472610207\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TfrxTestPage Name=\"Page2\" Left=\"0\""), std::string::npos) << xml;

  TfrxReport copy(nullptr);
  Load(copy, xml);
  // The error text is shown if reading reported anything.
  EXPECT_EQ(copy.Errors().Count(), 0) << StringToUtf8(copy.Errors().Text());
  ASSERT_EQ(copy.PagesCount(), 3);
  auto view1 = dynamic_cast<TfrxTestView*>(copy.FindObject(u"View1"));
  ASSERT_NE(view1, nullptr);
  // The link points at the copy's View3, not the sample's.
  EXPECT_EQ(view1->FLink, copy.FindObject(u"View3"));
  EXPECT_EQ(view1->FExtra, 7);
  // Three memo lines from the text, its trailing break gone.
  EXPECT_EQ(view1->FMemo.Count(), 3);
  EXPECT_EQ(view1->FOptions, (TfrxTestOptions{toShadow, toGlow}));
  EXPECT_EQ(view1->Height(), 0.1L);
  EXPECT_EQ(view1->Font()->Name(), u"Courier New");
  EXPECT_EQ(copy.FindObject(u"View2")->Parent(), view1);
  // Saving the copy must give the very same bytes.
  EXPECT_EQ(Saved(copy), xml);

  // The file is kept for the check by xmllint and ElementTree.
  if (const char* dir = std::getenv("VELMORA_REPORT_XML_CHECK_DIR")) {
    // Only when the environment variable is set is the document written out for checking by
    // outside XML parsers.
    std::filesystem::create_directories(dir);
    std::ofstream(std::filesystem::path(dir) / "report.xml", std::ios::binary) << xml;
  }
}

TEST(ReportXML, FloatsWrittenWithADecimalCommaReadWithAPoint) {
  TSampleReport sample;
  std::string withPoint = Saved(sample.Report);
  std::string withComma;
  {
    TFormatSettings comma = UsFormatSettings();
    comma.DecimalSeparator = u',';
    // The scope makes the comma the separator until the block ends, so the copy below is saved
    // with the default point.
    TFormatSettingsScope scope(comma);
    withComma = Saved(sample.Report);
  }
  // Writing follows the current decimal separator.
  EXPECT_NE(withComma.find("Top=\"20,25\""), std::string::npos);
  TfrxReport copy(nullptr);
  Load(copy, withComma);
  // Reading takes the comma, and the copy saved again with the point equals the first save.
  EXPECT_EQ(Saved(copy), withPoint);
}

struct TReadCase {
  const char* what;
  const char* xml;
  const char16_t* errors;  // the Errors lines, joined by "|"
  // Runs after loading to check what the case is about.
  std::function<void(TfrxReport&)> check;
};

String Joined(const TStrings& lines) {
  String result;
  // Lines are joined by '|' with none before the first, so no errors give an empty string.
  for (int i = 0; i < lines.Count(); ++i) result += (i > 0 ? u"|" : u"") + lines[i];
  return result;
}

TfrxTestView* View(TfrxReport& report, StringView name) {
  // Null when the name is missing or names an object of another class.
  return dynamic_cast<TfrxTestView*>(report.FindObject(name));
}

TEST(ReportXML, ReadingCollectsErrorsAndLoadsTheRest) {
  // Registered here as well, since no sample report is made in this test.
  RegisterReportTestObjects();
  const TReadCase cases[] = {
      {"an unknown class is skipped with its subtree",
       R"(<TfrxReport><TfrxNoSuch Name="X"><TfrxTestView Name="Inner"/></TfrxNoSuch>)"
       R"(<TfrxTestPage Name="Page1"/></TfrxReport>)",
       u"Cannot find class TfrxNoSuch",
       [](TfrxReport& r) {
         EXPECT_EQ(r.FindObject(u"Inner"), nullptr);
         EXPECT_NE(r.FindObject(u"Page1"), nullptr);
       }},
      {"a bad integer keeps the old value, later attributes apply",
       R"(<TfrxReport><TfrxTestView Name="View1" Tag="12a" Caption="after"/></TfrxReport>)",
       u"'12a' is not a valid integer value",
       [](TfrxReport& r) {
         EXPECT_EQ(View(r, u"View1")->Tag(), 0);
         EXPECT_EQ(View(r, u"View1")->FCaption, u"after");
       }},
      {"enumerations by identifier and by number",
       R"(<TfrxReport><TfrxTestView Name="View1" Shape="tsSquare"/>)"
       R"(<TfrxTestView Name="View2" Shape="1"/></TfrxReport>)",
       u"",
       [](TfrxReport& r) {
         EXPECT_EQ(View(r, u"View1")->FShape, tsSquare);
         EXPECT_EQ(View(r, u"View2")->FShape, tsCircle);
       }},
      {"an unknown identifier is an error",
       R"(<TfrxReport><TfrxTestView Name="View1" Shape="tsOval"/></TfrxReport>)",
       u"Invalid property element: tsOval", [](TfrxReport&) {}},
      {"names that are no properties are ignored",
       R"(<TfrxReport><TfrxTestView Name="View1" Frame.NoSuch="1" NoSuch="2" Frame.Width="3"/>)"
       R"(</TfrxReport>)",
       u"", [](TfrxReport& r) { EXPECT_EQ(View(r, u"View1")->Frame()->FWidth, 3); }},
      {"a reference forward in the file is resolved",
       R"(<TfrxReport><TfrxTestView Name="View1" Link="View2"/><TfrxTestView Name="View2"/>)"
       R"(</TfrxReport>)",
       u"", [](TfrxReport& r) { EXPECT_EQ(View(r, u"View1")->FLink, r.FindObject(u"View2")); }},
      {"prepared-page bounds and memo text",
       R"(<TfrxReport><TfrxTestView Name="View1" l="1,5" t="2" w="3" h="4" x="a&#13;&#10;b"/>)"
       R"(</TfrxReport>)",
       u"",
       [](TfrxReport& r) {
         TfrxTestView* v = View(r, u"View1");
         EXPECT_EQ(v->Left(), 1.5L);
         EXPECT_EQ(v->Height(), 4);
         EXPECT_EQ(v->FMemo.Count(), 2);
       }},
      {"damaged data gives one error and the other attributes apply",
       R"(<TfrxReport><TfrxTestView Name="View1" PropData="05457874726102ZZ" Caption="after"/>)"
       R"(</TfrxReport>)",
       u"Error reading View1.Extra: Stream read error",
       [](TfrxReport& r) { EXPECT_EQ(View(r, u"View1")->FCaption, u"after"); }},
  };
  // Each case reads into a fresh report, so errors from one case never reach the next.
  for (const TReadCase& c : cases) {
    TfrxReport report(nullptr);
    Load(report, c.xml);
    EXPECT_EQ(Joined(report.Errors()), c.errors) << c.what;
    c.check(report);
  }
}

TEST(ReportXML, AStreamThatIsNoDocumentRaises) {
  TfrxTestPage page(nullptr);
  // Reading a plain page raises when the document is broken.
  EXPECT_EQ(ErrorOf([&] { Load(page, "<?xml version=\"1.0\"?><TfrxTestPage><unclosed"); }),
            u"TfrxInvalidXMLException: Invalid file format");
  // The report itself collects the error and keeps going.
  TfrxReport report(nullptr);
  // ErrorOf gives "(no exception)" when nothing was thrown.
  EXPECT_EQ(ErrorOf([&] { Load(report, "<?xml version=\"1.0\"?><TfrxReport><unclosed"); }),
            u"(no exception)");
  // The message goes into Errors as a single line instead.
  EXPECT_EQ(StringToUtf8(report.Errors().Text()), "Invalid file format\r\n");
}

// A report read over objects from an ancestor report.
class TfrxInheritedReport : public TfrxReport {
  VELMORA_CLASS(TfrxInheritedReport, TfrxReport)

 public:
  explicit TfrxInheritedReport(TComponent* owner) : TfrxReport(owner) {}
  // Must be set before any reading or writing looks up ancestor objects.
  TfrxReport* FAncestorReport = nullptr;
  TfrxComponent* FindAncestorObject(StringView name) override {
    // Every ancestor lookup is answered by name from FAncestorReport.
    return FAncestorReport->FindObject(name);
  }
};

TEST(ReportXML, InheritedObjectsHoldOnlyWhatDiffers) {
  TSampleReport ancestor;
  TfrxInheritedReport report(nullptr);
  report.FAncestorReport = &ancestor.Report;
  // The copy is read from the ancestor's own text, then every object in it is marked inherited, so
  // only the later changes differ.
  Load(report, Saved(ancestor.Report));
  for (TfrxComponent* c : report.AllObjects()) c->SetAncestor(true);
  View(report, u"View2")->FCaption = u"changed";
  View(report, u"View3")->FLink = nullptr;  // cleared where the ancestor holds one
  // Changed after the copy was read, so the ancestor now holds a link where the copy holds none.
  ancestor.View3->FLink = ancestor.View1;

  std::string xml = Saved(report);
  // Inherited objects are written as inherited elements named after the object; Page1 and View1
  // are open tags because they hold inherited children.
  EXPECT_NE(xml.find("<inherited Name=\"Page1\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<inherited Name=\"View1\">"), std::string::npos) << xml;
  EXPECT_NE(RootTag(xml, "TfrxInheritedReport "), "") << xml;
  EXPECT_NE(xml.find("<inherited Name=\"View2\" Caption=\"changed\"/>"), std::string::npos) << xml;
  // A reference cleared against an ancestor that holds one is written as nil.
  EXPECT_NE(xml.find("<inherited Name=\"View3\" Link=\"nil\"/>"), std::string::npos) << xml;

  // Read over the ancestor's objects, "nil" clears the reference the ancestor holds; a name
  // that resolves to nothing leaves it.
  TfrxReport over(nullptr);
  // This text includes View3's link to View1 set above, so View3 starts with a link.
  Load(over, Saved(ancestor.Report));
  for (TfrxComponent* c : over.AllObjects()) c->SetAncestor(true);
  ASSERT_NE(View(over, u"View3")->FLink, nullptr);
  Load(over, R"(<TfrxReport><inherited Name="Page1"><inherited Name="View1" Link="Nobody"/>)"
             R"(</inherited><inherited Name="Page2"><inherited Name="View3" Link="nil"/>)"
             R"(</inherited></TfrxReport>)");
  EXPECT_EQ(View(over, u"View3")->FLink, nullptr);
  // "Nobody" names nothing, so View1 keeps its link to View3.
  EXPECT_EQ(View(over, u"View1")->FLink, over.FindObject(u"View3"));
}

TEST(ReportXML, SingleObjectStrings) {
  TSampleReport sample;
  TMemoryStream stream;
  TfrxXMLSerializer serializer(&stream);
  serializer.SetOwner(&sample.Report);
  // Writes View2 alone, with no declaration and no Name, including the values a new view keeps.
  serializer.WriteComponent(sample.View2);
  std::string written(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_EQ(written,
            "<TfrxTestView Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Lines.Text=\"\" "
            "Frame.Width=\"1\"/>");

  stream.SetPosition(0);
  // Reads from the start of what was just written, creating a new view under Page2.
  TfrxComponent* read = serializer.ReadComponent(sample.Page2);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Parent(), sample.Page2);
  // Text of only blanks gives no object.
  EXPECT_EQ(serializer.ReadComponentStr(sample.Page2, u"  "), nullptr);
  // A class name that is not registered raises EClassNotFound.
  EXPECT_EQ(ErrorOf([&] { serializer.ReadComponentStr(sample.Page2, u"TfrxNoSuch l=\"1\""); }),
            u"EClassNotFound: Class TfrxNoSuch not found");

  // Pending references stay for the caller when it fixes them up itself.
  TfrxComponent* linked =
      serializer.ReadComponentStr(sample.Page2, u"TfrxTestView Link=\"View1\"", true);
  // With true as the third argument the Link reference is not resolved but kept pending: one
  // entry, naming the new object and the text View1.
  std::vector<TfrxFixupItem> fixups;
  serializer.CopyFixupList(&fixups);
  ASSERT_EQ(fixups.size(), 1u);
  EXPECT_EQ(fixups[0].Obj, linked);
  EXPECT_EQ(fixups[0].Value, u"View1");
}

TEST(ReportXML, AssignCopiesPropertiesAndAssignAllTheSubtree) {
  TSampleReport sample;
  TfrxReport other(nullptr);
  auto target = MakeNamed<TfrxTestView>(&other, u"Target");
  // Assign copies the values but keeps the target's own name and none of the source's children.
  target->Assign(sample.View1);
  EXPECT_EQ(target->Name(), u"Target");
  EXPECT_EQ(target->FCaption, u"Caf\u00E9");
  EXPECT_EQ(target->FExtra, 7);
  EXPECT_TRUE(target->Objects().empty());

  auto all = MakeNamed<TfrxTestView>(&other, u"All");
  // AssignAll also copies the children, here View2.
  all->AssignAll(sample.View1);
  ASSERT_EQ(all->Objects().size(), 1u);
  EXPECT_EQ(all->Objects()[0]->Name(), u"View2");
  EXPECT_EQ(all->FShape, tsSquare);

  // With no reference every stored value is listed, with no leading space.
  EXPECT_EQ(sample.View2->AllDiff(nullptr),
            u"Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Lines.Text=\"\" Frame.Width=\"1\"");
  TfrxTestView reference(nullptr);
  sample.View2->SetTag(3);
  EXPECT_EQ(sample.View2->AllDiff(&reference),
            u"Tag=\"3\" Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Lines.Text=\"\""
            u" Frame.Width=\"1\"  Tag=\"3\"");
  // Diff against a new view lists only Tag, with a leading space.
  EXPECT_EQ(sample.View2->Diff(&reference), u" Tag=\"3\"");
}

// A memo with every value it stores changed from what a new memo holds, and a font of its own:
// it copies itself member by member.
TfrxMemoView* EveryValueChanged(TfrxComponent* parent, const String& name) {
  auto memo = MakeNamed<TfrxMemoView>(parent, name);
  // Walks every property the memo class publishes and changes each by its kind, so every one
  // differs from a new memo.
  for (const TPropInfo* prop : TfrxMemoView::StaticClass()->Properties()) {
    // A style, a dataset and another fill kind are what the walk alone copies.
    if (!prop->IsWritable() || SameText(prop->Name(), u"Name") ||
        SameText(prop->Name(), u"Style") || SameText(prop->Name(), u"DataSetName") ||
        SameText(prop->Name(), u"FillType"))
      continue;
    switch (prop->Kind()) {
      case tkEnumeration: {
        const auto names = static_cast<std::int64_t>(prop->PropType()->EnumNames().size());
        // The next identifier, wrapping to the first after the last.
        prop->SetOrd(memo, (prop->GetOrd(memo) + 1) % names);
        break;
      }
      // Toggling the lowest bit adds or removes the set's first member.
      case tkSet: prop->SetOrd(memo, prop->GetOrd(memo) ^ 1); break;
      // Integers grow by 7 and floats by 3.25; strings get text made from the property's name.
      case tkInteger: case tkInt64: prop->SetOrd(memo, prop->GetOrd(memo) + 7); break;
      case tkFloat: prop->SetFloat(memo, prop->GetFloat(memo) + 3.25L); break;
      case tkString: prop->SetStr(memo, u"Value" + prop->Name()); break;
      // Other kinds, such as object properties, are left to the lines below.
      default: break;
    }
  }
  // Values the walk leaves alone are changed one by one.
  memo->SetText(u"[x]");
  memo->Font()->SetStyle({fsBold});
  memo->Frame()->SetTyp({ftLeft, ftTop});
  memo->Frame()->TopLine()->SetColor(clGreen);
  memo->DisplayFormat()->SetFormatStr(u"%d");
  memo->Hyperlink()->SetKind(hkPageNumber);
  memo->SetExpressionDelimiters(u"");  // not stored: the copy keeps its default
  return memo;
}

// The engine copies objects with CopyObject where it once wrote and read their text; the copies
// must come out as the text made them, also where the copy's class differs and names decide.
TEST(ReportXML, CopyObjectGivesWhatTheTextGives) {
  TSampleReport sample;
  // The memo sits on Page1 so its names and references resolve within the sample report.
  auto memo = MakeNamed<TfrxMemoView>(sample.Page1, u"Memo1");
  // Quotes, '&', angle brackets and a CRLF exercise the escaping on the text path.
  memo->SetText(u"a \"quoted\" & <tagged>\r\nsecond line");
  memo->SetFillType(ftGradient);
  // After SetFillType(ftGradient) the fill is the gradient kind, which this cast relies on.
  static_cast<TfrxGradientFill*>(memo->Fill())->SetEndColor(clRed);
  memo->Frame()->LeftLine()->SetWidth(0.1 + 0.2);  // digits the text would round
  memo->Frame()->BottomLine()->SetColor(clBlue);
  memo->Highlights()->Add()->SetCondition(u"Value > 1");
  memo->Highlights()->Add()->SetCondition(u"Value > 2");  // two or more: defined data
  memo->DisplayFormat()->SetFormatStr(u"%2.2f");
  memo->Hyperlink()->SetValue(u"[x]");
  memo->SetTagStr(u"tag");
  // FlowTo refers to the memo itself, a reference both copies must carry.
  memo->SetFlowTo(memo);
  // Every stored value changed: the memo copies itself and must give what the text gives.
  TfrxMemoView* plain = EveryValueChanged(sample.Page1, u"Memo2");
  TfrxMemoView probe(nullptr);
  // The member-by-member path must accept this memo, or the case using it would not reach that
  // path.
  EXPECT_TRUE(probe.CopyStoredFrom(plain));

  struct TCopyCase {
    const char* what;
    TfrxComponent* source;
    TClass targetClass;
  };
  // Target classes both the same as and different from the source's, so that property names decide
  // which values are taken.
  const TCopyCase cases[] = {
      {"test view: lines, reference, defined data", sample.View1, TfrxTestView::StaticClass()},
      {"memo: fill, frame lines, highlights, format", memo, TfrxMemoView::StaticClass()},
      {"memo member by member: every stored value changed", plain, TfrxMemoView::StaticClass()},
      {"memo into a test view", memo, TfrxTestView::StaticClass()},
      {"test view into a memo", sample.View1, TfrxMemoView::StaticClass()},
  };
  for (const TCopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh serializers for each case with the same owner, so errors and pending references start
    // empty and resolve against the sample report.
    TfrxXMLSerializer byText(nullptr), direct(nullptr);
    byText.SetOwner(&sample.Report);
    direct.SetOwner(&sample.Report);
    // Targets are made with no owner and freed by the unique_ptrs.
    std::unique_ptr<TfrxComponent> viaText(
        static_cast<TfrxComponent*>(c.targetClass->CreateInstance(nullptr)));
    std::unique_ptr<TfrxComponent> copied(
        static_cast<TfrxComponent*>(c.targetClass->CreateInstance(nullptr)));
    // The text way: the source to XML and back into the target.
    byText.XMLToObj(byText.ObjToXML(c.source), viaText.get());
    direct.CopyObject(c.source, copied.get());

    // Both copies are compared through the text they write, so anything either way got differently
    // shows here.
    EXPECT_EQ(direct.ObjToXML(copied.get()), byText.ObjToXML(viaText.get()));
    EXPECT_EQ(Joined(direct.Errors()), Joined(byText.Errors()));
    std::vector<TfrxFixupItem> waitingText, waitingDirect;
    byText.CopyFixupList(&waitingText);
    direct.CopyFixupList(&waitingDirect);
    ASSERT_EQ(waitingDirect.size(), waitingText.size());
    for (size_t i = 0; i < waitingText.size(); ++i) {
      // Pending references of the direct copy must name the copy, in the same order, for the same
      // property and with the same text.
      EXPECT_EQ(waitingDirect[i].Obj, copied.get());
      EXPECT_EQ(waitingDirect[i].PropInfo, waitingText[i].PropInfo);
      EXPECT_EQ(waitingDirect[i].Value, waitingText[i].Value);
    }
  }
  // Nothing was left out of the copy by both ways alike.
  TfrxMemoView copy(nullptr);
  TfrxXMLSerializer serializer(nullptr);
  // A serializer with no owner is enough for this memo.
  serializer.CopyObject(memo, &copy);
  // Checked against the source itself, since both ways could lose the same value.
  EXPECT_EQ(copy.Highlights()->Count(), 2);
  EXPECT_EQ(copy.Frame()->LeftLine()->Width(), memo->Frame()->LeftLine()->Width());
  EXPECT_EQ(copy.Text(), memo->Text());
  ASSERT_NE(ClassCast<TfrxGradientFill>(copy.Fill()), nullptr);
  EXPECT_EQ(static_cast<TfrxGradientFill*>(copy.Fill())->EndColor(), clRed);
}

// A cross-tab fills the copies of one row again for the cells of the next, each time from the
// object as it is then: a copy filled again must hold what a new copy gets, whatever it held.
TEST(ReportXML, CopyObjectAgainGivesWhatANewCopyGets) {
  TSampleReport sample;
  TfrxMemoView* changed = EveryValueChanged(sample.Page1, u"Changed");
  changed->SetExpressionDelimiters(u"<,>");
  changed->SetDataSetName(u"Elsewhere");  // no such dataset: the name alone is stored
  // Follows its parent's font, no format, no text, delimiters not stored.
  auto plain = MakeNamed<TfrxMemoView>(sample.Page1, u"Plain");
  plain->SetExpressionDelimiters(u"");
  struct TAgainCase {
    const char* what;
    TfrxMemoView* first;
    TfrxMemoView* then;
  };
  // Each case copies twice onto one target and compares it with a single copy of the second
  // source.
  for (const TAgainCase& c : {TAgainCase{"every value, then none", changed, plain},
                              TAgainCase{"none, then every value", plain, changed},
                              TAgainCase{"every value twice", changed, changed}}) {
    SCOPED_TRACE(c.what);
    TfrxXMLSerializer serializer(nullptr);
    serializer.SetOwner(&sample.Report);
    TfrxMemoView again(nullptr), fresh(nullptr);
    // Both targets sit under Page2, so again and fresh have the same parent.
    again.SetParent(sample.Page2);
    fresh.SetParent(sample.Page2);
    // The first copy must go through this path too, not only the second.
    ASSERT_TRUE(serializer.CopyObjectAgain(c.first, &again));
    ASSERT_TRUE(serializer.CopyObjectAgain(c.then, &again));
    serializer.CopyObject(c.then, &fresh);
    EXPECT_EQ(serializer.ObjToXML(&again), serializer.ObjToXML(&fresh));
    // Equal text could hide values that are not stored, so text, delimiters and format count are
    // compared as well.
    EXPECT_EQ(again.Text(), fresh.Text());
    EXPECT_EQ(again.ExpressionDelimiters(), fresh.ExpressionDelimiters());
    EXPECT_EQ(again.FormatCount(), fresh.FormatCount());
  }

  // A memo only the walk copies leaves the copy as it was.
  auto highlighted = MakeNamed<TfrxMemoView>(sample.Page1, u"Highlighted");
  highlighted->Highlights()->Add()->SetCondition(u"Value > 1");
  // This serializer has no owner, unlike those in the cases above.
  TfrxXMLSerializer serializer(nullptr);
  TfrxMemoView again(nullptr);
  again.SetParent(sample.Page2);
  ASSERT_TRUE(serializer.CopyObjectAgain(changed, &again));
  // The text before the call, to show that the refused copy changed nothing.
  const String before = serializer.ObjToXML(&again);
  EXPECT_FALSE(serializer.CopyObjectAgain(highlighted, &again));
  EXPECT_EQ(serializer.ObjToXML(&again), before);
}

}  // namespace

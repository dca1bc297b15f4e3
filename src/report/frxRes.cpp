// The report engine's text table: registration, lookup, string-table files, the language list
// and the help topics.
#include "report/frxRes.h"

#include "base/classinfo.h"
#include "base/codepages.h"
#include "base/files.h"
#include "base/strutils.h"
#include "report/frxChm.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"
#include "script/fs_messages.h"

namespace {

// Help compares ClassName case-insensitively with the sender's class name, and appends Page to the
// help file path as a topic.
struct THelpTopic {
  const char16_t* ClassName;
  const char16_t* Page;
};

// Help scans every entry and keeps the last match. A class not listed opens the help file with no
// topic.
constexpr THelpTopic kHelpTopics[] = {
    {u"TfrxDesignerForm", u"Designer.htm"},
    {u"TfrxOptionsEditor", u"Designer_options.htm"},
    {u"TfrxReportEditorForm", u"Report_options.htm"},
    {u"TfrxPageEditorForm", u"Page_options.htm"},
    {u"TfrxCrossEditorForm", u"Cross_tab_reports.htm"},
    {u"TfrxChartEditorForm", u"Diagrams.htm"},
    {u"TfrxSyntaxMemo", u"Script.htm"},
    {u"TfrxDialogPage", u"Dialogue_forms.htm"},
    {u"TfrxDialogComponent", u"Data_access_components.htm"},
    {u"TfrxVarEditorForm", u"Variables.htm"},
    {u"TfrxHighlightEditorForm", u"Conditional_highlighting.htm"},
    {u"TfrxSysMemoEditorForm", u"Inserting_aggregate_function.htm"},
    {u"TfrxFormatEditorForm", u"Values_formatting.htm"},
    {u"TfrxGroupEditorForm", u"Report_with_groups.htm"},
    {u"TfrxPictureEditorForm", u"Picture_object.htm"},
    {u"TfrxMemoEditorForm", u"Text_object.htm"},
    {u"TfrxSQLEditorForm", u"TfrxADOQuery.htm"},
};

// ReportResources builds the instance on demand and FreeReportResources resets it. The next
// ReportResources call then builds a fresh one, which rescans the language files and starts with
// no texts.
std::unique_ptr<TfrxResources>& Instance() {
  static std::unique_ptr<TfrxResources> instance;
  return instance;
}

// Only one leading "!" goes, so "!!Print" becomes "!Print"; an empty text stays empty.
String WithoutBang(String text) {
  if (!text.empty() && text.front() == u'!') text.erase(0, 1);
  return text;
}

}  // namespace

// Only the language list is filled here. The text table stays empty until tables are registered.
TfrxResources::TfrxResources() { ScanLanguageFiles(); }

// The key is upper-cased, so "obShape" and "OBSHAPE" find the same entry. A missing key falls back
// to itself: Get("Cancel") with nothing registered returns "Cancel".
String TfrxResources::Get(StringView strName) const {
  auto found = FNames.find(AnsiUpperCase(strName));
  return WithoutBang(found != FNames.end() ? FValues[found->second] : String(strName));
}

void TfrxResources::AddW(const String& ref, const String& str) {
  // emplace leaves an existing mapping untouched, so a repeated key overwrites its text at the old
  // index and FValues gains no unreachable entries.
  auto [entry, added] = FNames.emplace(AnsiUpperCase(ref), FValues.size());
  if (added)
    FValues.push_back(str);
  else
    FValues[entry->second] = str;
}

void TfrxResources::AddStrings(StringView str) {
  TStringList lines;
  lines.SetText(String(str));
  for (int i = 0; i < lines.Count(); ++i) {
    const String& line = lines[i];
    // The split is at the first "=", so "a=b=c" registers key "a" with text "b=c"; spaces around
    // either part are kept.
    size_t equals = line.find(u'=');
    if (equals == String::npos) continue;
    String key = line.substr(0, equals), text = line.substr(equals + 1);
    if (!key.empty() && !text.empty()) Add(key, text);
  }
}

void TfrxResources::AddXML(std::string_view str) {
  TMemoryStream stream;
  stream.WriteBuffer(str.data(), static_cast<std::int64_t>(str.size()));
  // Rewinding to 0 lets the XML reader start at the first byte just written.
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TfrxResources::LoadFromStream(TStream& stream) {
  TfrxXMLDocument document;
  document.LoadFromStream(stream);
  TfrxXMLItem& root = document.Root();
  if (root.Name() == u"Resources") {
    FCP = static_cast<std::uint32_t>(StrToInt(root.Prop(u"CodePage")));
    for (int i = 0; i < root.Count(); ++i) {
      TfrxXMLItem* item = root[i];
      // Children other than StrRes are skipped without error.
      if (item->Name() != u"StrRes") continue;
      String text = DecodeXMLText(item->Prop(u"Text"));
      // The old form held UTF-8 as 8-bit characters of the system's code page.
      if (document.OldVersion()) text = Utf8ToString(StringToAnsi(text));
      AddW(item->Prop(u"Name"), text);
    }
  }
  // This runs even when the root was not "Resources", so script messages are refreshed from the
  // texts already registered.
  UpdateScriptResources();
}

void TfrxResources::UpdateScriptResources() const {
  // Each message's text is written through its pointer; a key with no registered text gives the
  // key itself, by Get's fallback.
  for (const TfsMessage& message : ScriptMessages()) *message.Text = Get(message.Key);
}

void TfrxResources::LoadFromFile(const String& fileName) {
  if (!FileExists(fileName)) return;
  // fmShareDenyNone lets other programs keep the file open while it is read.
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(stream);
}

// The language list, the code page and the script messages keep their values; the messages keep
// the texts copied earlier until the next LoadFromStream.
void TfrxResources::Clear() {
  FNames.clear();
  FValues.clear();
}

void TfrxResources::ScanLanguageFiles() {
  FLanguages.Clear();
  for (const String& file : ListDirectory(GetModuleFolder(), u"*.frc")) {
    String name = LowerCase(ExtractFileName(file));
    // For example "ENGLISH.FRC" becomes "english.frc", then "English.frc", and after the erase
    // below "English".
    if (!name.empty()) name[0] = UpperCase(name.substr(0, 1))[0];
    size_t ext = name.find(u".frc");
    if (ext != String::npos) name.erase(ext, 4);
    FLanguages.Add(name);
  }
  FLanguages.Sort();
}

void TfrxResources::Help(const TObject* sender) const {
  String topic;
  if (sender != nullptr) {
    for (const THelpTopic& entry : kHelpTopics)
      if (SameText(sender->ClassName(), entry.ClassName)) topic = String(u"::/") + entry.Page;
  }
  ShowHtmlHelp(nullptr, GetModuleFolder() + FHelpFile + topic);
}

TfrxResources& ReportResources() {
  if (!Instance()) Instance() = std::make_unique<TfrxResources>();
  return *Instance();
}

void FreeReportResources() { Instance().reset(); }

// ResourceStringById(42) looks up the key "42".
String ResourceStringById(int id) { return ReportResources().Get(IntToStr(id)); }

// The report engine's texts by key, its help and its language list: one instance for the
// process (ReportResources), filled from XML string tables registered at start-up.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/stringlist.h"
#include "base/streams.h"
#include "base/ustring.h"

class TObject;

class TfrxResources {
 public:
  TfrxResources();
  TfrxResources(const TfrxResources&) = delete;
  TfrxResources& operator=(const TfrxResources&) = delete;

  // The text registered under `strName` (keys ignore case), else `strName` itself; either way a
  // leading "!" is dropped.
  String Get(StringView strName) const;
  // Registers a text; a key registered again gets the later text in place.
  void AddW(const String& ref, const String& str);
  void Add(const String& ref, const String& str) { AddW(ref, str); }
  // Lines of key=text; a line without "=" or with an empty key or text is skipped.
  void AddStrings(StringView str);
  // A UTF-8 string table, as the built-in ones are held.
  void AddXML(std::string_view str);
  // Reads a string table: a root "Resources" with its "CodePage" and children "StrRes" with
  // "Name" and "Text"; any other root registers nothing. A table in the old form (version 1.0
  // without "standalone") holds UTF-8 bytes as 8-bit characters, which are decoded here. Then
  // the script compiler's messages are taken from the table, whatever its root.
  void LoadFromStream(TStream& stream);
  // Copies the script compiler's messages from the table, each under the key of its name.
  void UpdateScriptResources() const;
  // A missing file is ignored.
  void LoadFromFile(const String& fileName);
  void Clear();

  // Opens the help file beside the executable, at the page of the sender's class when the help
  // table has one, else at its table of contents.
  void Help(const TObject* sender) const;

  std::uint32_t CP() const { return FCP; }
  const String& HelpFile() const { return FHelpFile; }
  // Names of the language files (*.frc) beside the executable, sorted.
  const TStringList& Languages() const { return FLanguages; }

 private:
  void ScanLanguageFiles();

  std::unordered_map<String, size_t> FNames;  // upper-cased key -> index into FValues
  std::vector<String> FValues;
  TStringList FLanguages;
  String FHelpFile = u"ReportUser.chm";
  std::uint32_t FCP = 0;
};

// The process's one instance, made on first use and freed at the report engine's shut-down.
TfrxResources& ReportResources();
// The text under `key` in the process's table, as the dialogs label their controls.
inline String Res(StringView key) { return ReportResources().Get(key); }
void FreeReportResources();
// Get of the decimal text of `id`.
String ResourceStringById(int id);

// INI files: TCustomIniFile (typed reads and writes over string values), TMemIniFile (the whole
// file in memory until UpdateFile) and TIniFile (every call goes to the file on disk).
#pragma once

#include <memory>

#include "base/datetime.h"
#include "base/exceptions.h"
#include "base/typinfo.h"
#include "base/ustring.h"

class TStream;
class TStrings;
class TEncoding;
class TIniContent;

VELMORA_EXCEPTION(EIniFileException, Exception);

// Sections and keys are found ignoring case (as the locale folds it); the first of duplicates
// counts. Reads of an absent key, or of text that does not convert, give the default.
class TCustomIniFile : public TObject {
  VELMORA_CLASS(TCustomIniFile, TObject)

 public:
  explicit TCustomIniFile(String fileName) : FFileName(std::move(fileName)) {}

  const String& FileName() const { return FFileName; }

  virtual String ReadString(const String& section, const String& ident,
                            const String& defaultValue) const = 0;
  virtual void WriteString(const String& section, const String& ident, const String& value) = 0;
  // Decimal, or hexadecimal after "$" or "0x".
  virtual int ReadInteger(const String& section, const String& ident, int defaultValue) const;
  virtual void WriteInteger(const String& section, const String& ident, int value);
  // Any integer other than 0 is true; written as "1" and "0".
  bool ReadBool(const String& section, const String& ident, bool defaultValue) const;
  void WriteBool(const String& section, const String& ident, bool value);
  // In the locale's number format.
  double ReadFloat(const String& section, const String& name, double defaultValue) const;
  void WriteFloat(const String& section, const String& name, double value);
  // In the locale's short date and long time formats.
  TDateTime ReadDate(const String& section, const String& name, TDateTime defaultValue) const;
  TDateTime ReadDateTime(const String& section, const String& name, TDateTime defaultValue) const;
  TDateTime ReadTime(const String& section, const String& name, TDateTime defaultValue) const;
  void WriteDate(const String& section, const String& name, TDateTime value);
  void WriteDateTime(const String& section, const String& name, TDateTime value);
  void WriteTime(const String& section, const String& name, TDateTime value);
  // Bytes as hexadecimal text. Reading writes them at the stream's position, leaves the position
  // at their start and returns their count; writing takes the stream from its position to its end.
  int ReadBinaryStream(const String& section, const String& name, TStream& value) const;
  void WriteBinaryStream(const String& section, const String& name, TStream& value);

  virtual bool SectionExists(const String& section) const = 0;
  virtual bool ValueExists(const String& section, const String& ident) const = 0;
  // The names of the section's keys.
  virtual void ReadSection(const String& section, TStrings& strings) const = 0;
  virtual void ReadSections(TStrings& strings) const = 0;
  // The section's keys as name=value lines.
  virtual void ReadSectionValues(const String& section, TStrings& strings) const = 0;
  virtual void EraseSection(const String& section) = 0;
  virtual void DeleteKey(const String& section, const String& ident) = 0;
  // Makes the changes permanent where they are not already.
  virtual void UpdateFile() = 0;

 private:
  String FFileName;
};

// The file is read once, when the object is made (a missing file is an empty INI), and written
// by UpdateFile only. Comments, blank lines and lines outside any section are kept in place.
class TMemIniFile : public TCustomIniFile {
  VELMORA_CLASS(TMemIniFile, TCustomIniFile)

 public:
  explicit TMemIniFile(const String& fileName);
  ~TMemIniFile() override;

  String ReadString(const String& section, const String& ident,
                    const String& defaultValue) const override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  bool SectionExists(const String& section) const override;
  bool ValueExists(const String& section, const String& ident) const override;
  void ReadSection(const String& section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(const String& section, TStrings& strings) const override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  // Writes the file atomically in the encoding it was read in (a new file: UTF-8), switching to
  // UTF-8 when that encoding cannot hold the text. Raises EFCreateError when it cannot.
  void UpdateFile() override;

  void Clear();
  // The lines of the file as it would be written.
  void GetStrings(TStrings& list) const;
  void SetStrings(const TStrings& list);

 private:
  std::unique_ptr<TIniContent> FContent;
};

// Each read loads the file afresh and each change rewrites it at once, atomically, so several
// objects (and programs) on one file see each other's changes and a failed write loses nothing.
// A file that cannot be written raises EIniFileException "Unable to write to <file>".
class TIniFile : public TCustomIniFile {
  VELMORA_CLASS(TIniFile, TCustomIniFile)

 public:
  explicit TIniFile(const String& fileName) : TCustomIniFile(fileName) {}

  String ReadString(const String& section, const String& ident,
                    const String& defaultValue) const override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  bool SectionExists(const String& section) const override;
  bool ValueExists(const String& section, const String& ident) const override;
  void ReadSection(const String& section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(const String& section, TStrings& strings) const override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  void UpdateFile() override {}

 private:
  TIniContent Load() const;
  void Save(const TIniContent& content);
};

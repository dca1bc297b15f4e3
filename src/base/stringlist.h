// String lists: the abstract TStrings (lines with attached objects; line-break, comma and
// delimited text forms; name=value pairs; loading and saving in an encoding) and TStringList,
// which stores them and can keep them sorted.
#pragma once

#include <functional>
#include <vector>

#include "base/codepages.h"
#include "base/exceptions.h"
#include "base/persistent.h"
#include "base/streams.h"
#include "base/ustring.h"

class TStrings;
class TStringList;

using TStringsNotifyEvent = std::function<void(TStrings& sender)>;

// Persistent, so that stored descriptions carry the lines of a memo, a list or a query's SQL text
// (a "Strings" list of their own) and published string-list properties assign them.
class TStrings : public TPersistent {
  VELMORA_CLASS(TStrings, TPersistent)

 public:
  TStrings() = default;

  int Count() const { return GetCount(); }
  String Strings(int index) const { return Get(index); }
  String operator[](int index) const { return Get(index); }
  void SetStrings(int index, const String& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* object) { PutObject(index, object); }

  // Returns the index the line got (in a sorted list, its sorted place).
  int Add(const String& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const String& s, TObject* object);
  void AddStrings(const TStrings& strings);
  // Replaces the lines, objects and text-form settings with those of `source`.
  void Assign(const TStrings& source);
  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  void Insert(int index, const String& s) { InsertObject(index, s, nullptr); }
  virtual void InsertObject(int index, const String& s, TObject* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);

  // -1 when absent. Comparison as CompareStrings (ignoring case unless a list says otherwise).
  virtual int IndexOf(const String& s) const;
  int IndexOfName(const String& name) const;
  int IndexOfObject(const TObject* object) const;

  // Change notifications wait until the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  // Every line followed by CR LF. Setting splits at CR, LF and CR LF; a final break adds no line.
  String Text() const;
  void SetText(const String& text);
  // DelimitedText with ',' and '"', blanks separating too.
  String CommaText() const;
  void SetCommaText(const String& text);
  // Lines joined by Delimiter; a line holding the delimiter, the quote character or (unless
  // StrictDelimiter) a blank or control character is quoted.
  String DelimitedText() const;
  void SetDelimitedText(const String& text);
  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char delimiter) { FDelimiter = delimiter; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char quoteChar) { FQuoteChar = quoteChar; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool strict) { FStrictDelimiter = strict; }

  // Lines of the form name=value (the separator is settable).
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char separator) { FNameValueSeparator = separator; }
  String Names(int index) const;  // empty when the line has no separator
  String Values(const String& name) const;
  // An empty value deletes the line; a new name adds a line.
  void SetValues(const String& name, const String& value);
  String ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const String& value);

  // Loading reads from the stream's position to its end and decodes as
  // TEncoding::GetBufferEncoding decides; Encoding() then tells what was found.
  void LoadFromStream(TStream& stream, const TEncoding* encoding = nullptr);
  void LoadFromFile(const String& fileName, const TEncoding* encoding = nullptr);
  // Saving uses the given encoding, else the one found by the last load, else DefaultEncoding
  // (UTF-8, so that no character is lost); the byte-order mark is written when WriteBOM is set.
  void SaveToStream(TStream& stream, const TEncoding* encoding = nullptr) const;
  void SaveToFile(const String& fileName, const TEncoding* encoding = nullptr) const;
  const TEncoding* Encoding() const { return FEncoding; }
  const TEncoding* DefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(const TEncoding* encoding) { FDefaultEncoding = encoding; }
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool writeBOM) { FWriteBOM = writeBOM; }

 protected:
  virtual int GetCount() const = 0;
  virtual String Get(int index) const = 0;
  virtual void Put(int index, const String& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* object);
  // Negative, zero or positive; by the locale ignoring case here.
  virtual int CompareStrings(const String& a, const String& b) const;
  // Called when the first BeginUpdate starts and the last EndUpdate ends.
  virtual void SetUpdateState(bool updating);
  int UpdateCount() const { return FUpdateCount; }

 private:
  String DelimitedTextWith(Char delimiter, Char quoteChar, bool strict) const;
  void SetDelimitedTextWith(const String& text, Char delimiter, Char quoteChar, bool strict);

  int FUpdateCount = 0;
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  bool FStrictDelimiter = false;
  Char FNameValueSeparator = u'=';
  const TEncoding* FEncoding = nullptr;
  const TEncoding* FDefaultEncoding = TEncoding::UTF8();
  bool FWriteBOM = true;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Negative, zero or positive as the line at index1 sorts before, with or after that at index2.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

// Errors: EStringListError "List index out of bounds (%d)", "String list does not allow
// duplicates" (Duplicates = dupError), "Operation not allowed on sorted list" (placing a line
// at a chosen index while Sorted).
class TStringList : public TStrings {
  VELMORA_CLASS(TStringList, TStrings)

 public:
  int AddObject(const String& s, TObject* object) override;
  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;
  int IndexOf(const String& s) const override;

  // Bisection in a sorted list: whether `s` is present, and in `index` its first position or
  // the position where it would be inserted.
  bool Find(const String& s, int& index) const;
  // Both keep equal lines in their order; neither does anything while Sorted.
  void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);  // true sorts the list
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);  // re-sorts a sorted list

  const TStringsNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TStringsNotifyEvent handler) { FOnChange = std::move(handler); }
  const TStringsNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TStringsNotifyEvent handler) { FOnChanging = std::move(handler); }

 protected:
  int GetCount() const override { return static_cast<int>(FList.size()); }
  String Get(int index) const override;
  void Put(int index, const String& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  int CompareStrings(const String& a, const String& b) const override;
  void SetUpdateState(bool updating) override;
  virtual void Changing();
  virtual void Changed();

 private:
  struct TItem {
    String FString;
    TObject* FObject;
  };

  void CheckIndex(int index, int limit) const;
  void CheckUnsorted() const;
  void InsertItem(int index, const String& s, TObject* object);
  template <typename Less>
  void SortBy(Less less);

  std::vector<TItem> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  TStringsNotifyEvent FOnChange;
  TStringsNotifyEvent FOnChanging;
};

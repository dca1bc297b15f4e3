// TDataSet: a cursor over records held in memory, with fields, field definitions, navigation,
// bookmarks, searching, filtering and the events and data-link notifications that data-aware
// controls follow. Descendants say where the records come from.
#pragma once

#include <memory>
#include <vector>

#include "base/component.h"
#include "base/stringlist.h"
#include "base/variant.h"
#include "data/fields.h"
#include "data/record_store.h"

class TDataSet;
class TDataSource;
class TFilterExpression;

VELMORA_EVENT(TDataSetNotifyEvent, void(TDataSet* DataSet));
VELMORA_EVENT(TFilterRecordEvent, void(TDataSet* DataSet, bool& Accept));
VELMORA_ENUM(TLocateOption, loCaseInsensitive, loPartialKey);
VELMORA_SET(TLocateOptions, TLocateOption);

// A record's identity that survives moving about; empty for "no record".
using TBookmark = Bytes;

// What a column of the dataset's result is, known before or without reading its records.
struct TFieldDef {
  String Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int FieldNo = 0;  // from 1
};

class TFieldDefs {
 public:
  explicit TFieldDefs(TDataSet& dataSet) : FDataSet(dataSet) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFieldDef& operator[](int index) const;  // EListError out of range
  // By name, ignoring letter case; nullptr when none.
  const TFieldDef* Find(StringView name) const;
  // Whether the definitions describe the dataset's present result (its query text may change).
  bool Updated() const { return FUpdated; }
  void SetUpdated(bool value) { FUpdated = value; }
  // Reads the definitions from the dataset's source when they are not up to date.
  void Update();

 private:
  friend class TDataSet;
  TDataSet& FDataSet;
  std::vector<TFieldDef> FItems;
  bool FUpdated = false;
};

class TDataSet : public TComponent {
  VELMORA_CLASS(TDataSet, TComponent)

 public:
  explicit TDataSet(TComponent* owner);
  // Closes, and lets go of its fields and data sources.
  ~TDataSet() override;

  // Opening reads the whole result; an error leaves the dataset closed. Set while a stored
  // description is read, Active takes effect once everything is loaded.
  bool Active() const { return FActive; }
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // Navigation. Bof and Eof say that the last move tried to go past the first or the last
  // record (both hold when there is no record).
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves up to `distance` records and returns how far it went.
  int MoveBy(int distance);
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;
  // Position of the current record, from 1; 0 when there is none.
  int RecNo() const { return FPosition + 1; }
  void SetRecNo(int value);

  TBookmark GetBookmark() const;
  // Raises EDatabaseError "Record not found" for a bookmark that is not valid here.
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark) const;
  // -1, 0 or 1 in record order; an empty bookmark comes before every other.
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
  void FreeBookmark(TBookmark& bookmark) const { bookmark.clear(); }

  // Moves to the first record whose fields (names separated by ";") hold the values (one value,
  // or an array of as many values as fields). Texts compare as given, or ignoring letter case,
  // or as prefixes; other kinds compare as their values, and a value that does not convert to
  // the field's kind matches nothing. False leaves the cursor where it was.
  bool Locate(StringView keyFields, const Variant& keyValues, TLocateOptions options = {});

  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  int FieldCount() const { return FFields.Count(); }
  TField* FindField(StringView name) const { return FFields.FindField(name); }
  // Raises EDatabaseError "<dataset>: Field '<name>' not found".
  TField* FieldByName(StringView name) const;
  void GetFieldNames(TStrings& list) const;
  TFieldDefs& FieldDefs() { return FFieldDefs; }

  // While disabled (the calls nest), data-aware controls are not told about moves; enabling
  // again tells them once that the data changed.
  void DisableControls() { ++FDisableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // A filter such as "obs = 'LIVRÉ' and qte_carnet > 0": comparisons of a field with a constant
  // (=, <>, <, >, <=, >=, LIKE with * or % and _), joined by AND, OR and NOT, in parentheses as
  // needed; "= NULL" and "<> NULL" test for NULL. Texts compare ignoring letter case. With
  // Filtered on, only records the filter and OnFilterRecord accept are seen.
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& value);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool value);

  // The master source of a detail dataset; none here.
  virtual TDataSource* DataSource() const { return nullptr; }

  // For painting records other than the current one: while it lives, the fields read the
  // record at `position` (from 0) of the cursor. Nothing moves and nobody is told.
  class TRecordView {
   public:
    TRecordView(const TDataSet& dataSet, int position);
    ~TRecordView();
    TRecordView(const TRecordView&) = delete;
    TRecordView& operator=(const TRecordView&) = delete;

   private:
    const TDataSet& FDataSet;
    int FSaved;
  };

  // Stored descriptions keep a dataset's persistent fields inside it.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll;
  TFilterRecordEvent OnFilterRecord;

  static void Published(TPublished<TDataSet>& p);

 protected:
  // Reads the whole result into `records`.
  virtual void OpenCursor(TRecordStore& records) = 0;
  // The columns of the result without reading it.
  virtual std::vector<TColumnDesc> DescribeColumns() = 0;
  // Says that the result's shape may have changed (new query text).
  void FieldDefsChanged() { FFieldDefs.SetUpdated(false); }
  // The dataset's own error: "<name>: <message>".
  [[noreturn]] void Error(const String& message) const;

  void Loaded() override;

 private:
  friend class TField;
  friend class TFieldDefs;
  friend class TDataSource;

  void DoOpen();
  void DoClose();
  void BindFields();
  void ApplyFilter();
  bool Accepts(int record);
  void MoveTo(int position, bool bof, bool eof);
  int RecordAt(int position) const;
  // The record the fields read; -1 when there is none.
  int CurrentRecord() const { return FViewRecord != kNoView ? FViewRecord : RecordAt(FPosition); }
  static constexpr int kNoView = -2;
  void AddField(TField* field);
  void RemoveField(TField* field);
  void NotifyActiveChanged();
  void NotifyDataSetChanged();
  void NotifyScrolled(int distance);

  bool FActive = false;
  bool FStreamedActive = false;
  std::unique_ptr<TRecordStore> FRecords;
  bool FViewFiltered = false;
  std::vector<int> FView;  // the records the filter accepts, in order (when FViewFiltered)
  int FPosition = -1;
  mutable int FViewRecord = kNoView;  // the record a TRecordView shows
  bool FBof = true;
  bool FEof = true;
  TFields FFields;
  std::vector<std::unique_ptr<TField>> FDefaultFields;
  TFieldDefs FFieldDefs{*this};
  int FDisableCount = 0;
  bool FChangedWhileDisabled = false;
  String FFilter;
  bool FFiltered = false;
  std::vector<TDataSource*> FDataSources;
};

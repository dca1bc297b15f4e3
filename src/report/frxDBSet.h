// TfrxDBDataset: a report dataset over a dataset of the data-access layer (the register's
// queries), given directly or through a data source. It opens the data on first access, walks
// the report's ranges with bookmarks and reads values and display texts by field class.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "data/dataset.h"
#include "report/frxDataSet.h"

class TDataSource;

class TfrxDBDataset : public TfrxCustomDBDataSet {
  VELMORA_CLASS(TfrxDBDataset, TfrxCustomDBDataSet)

 public:
  explicit TfrxDBDataset(TComponent* owner) : TfrxCustomDBDataSet(owner) {}
  ~TfrxDBDataset() override;

  String DisplayText(const String& field) override;
  int DisplayWidth(const String& field) override;
  int FieldType(const String& field) override;
  // Null, with a line in the report's errors, for a field that is not in the list.
  Variant Value(const String& field) override;
  // Texts and integers read once: their display text is the text of their value.
  bool ValueAndText(const String& field, Variant& value, String& text) override;

  // Binds the data (raises "DataSet ... is not connected to data" without any) and hooks its
  // after-open and before-close handlers until Finalize.
  void Initialize() override;
  // Back to the record current when the data opened; closes it with CloseDataSource.
  void Finalize() override;
  void Open() override;
  void Close() override;
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() override;
  bool IsBlobField(const String& field) override;
  bool IsHasMaster() override;
  int RecordCount() override;
  void AssignBlobTo(const String& field, TObject* target) override;
  void GetFieldList(TStrings& list) override;

  TDataSet* DataSet() const { return FDataSet; }
  // DataSet and DataSource exclude each other.
  void SetDataSet(TDataSet* value);
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* value);
  bool BCDToCurrency() const { return FBCDToCurrency; }
  void SetBCDToCurrency(bool value) { FBCDToCurrency = value; }

  static void Published(TPublished<TfrxDBDataset>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Its data, data source and the data it hooks during a run are linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

 private:
  TDataSet* BoundDataSet() const;
  // The data-access field listed under `field` (ignoring case; nullptr for an alias without a
  // field); false when the list has no such name.
  bool FindListed(const String& field, TField*& found) const;
  void AddFieldError(const String& field);
  void EnsureOpen();
  void DataOpened(TDataSet* dataSet);
  void DataClosing(TDataSet* dataSet);
  void RestoreHandlers();

  // Names compared for equality only, here: the standard comparison of UTF-16 texts orders
  // them character by character, and memcmp with a length known only when running is a call
  // into the C runtime on Windows, which costs more than a field name's few characters. A
  // printed memo looks its field up for every record.
  struct TNameEqual {
    bool operator()(const String& a, const String& b) const noexcept {
      if (a.size() != b.size()) return false;
      const size_t bytes = a.size() * sizeof(Char);
      if (bytes < sizeof(std::uint64_t)) {
        for (size_t i = 0; i < a.size(); ++i)
          if (a[i] != b[i]) return false;
        return true;
      }
      // Eight bytes at a time; the last eight overlap the words before them.
      const auto* p = reinterpret_cast<const char*>(a.data());
      const auto* q = reinterpret_cast<const char*>(b.data());
      for (size_t at = 0; at + sizeof(std::uint64_t) < bytes; at += sizeof(std::uint64_t))
        if (Word(p + at) != Word(q + at)) return false;
      return Word(p + bytes - sizeof(std::uint64_t)) == Word(q + bytes - sizeof(std::uint64_t));
    }
    static std::uint64_t Word(const char* at) noexcept {
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);
      return word;
    }
  };
  using TFieldIndex = std::unordered_map<String, TField*, std::hash<String>, TNameEqual>;
  TFieldIndex FFieldIndex;  // as written
  // Names found lately, each with the address of the text that asked: a memo asks with its own
  // field name record after record, so that address, with the name checked against the entry,
  // answers without hashing. Entries point into FFieldIndex and go when it is rebuilt.
  struct TRecentName {
    const String* Asked = nullptr;
    const TFieldIndex::value_type* Entry = nullptr;
  };
  mutable std::array<TRecentName, 8> FRecent{};
  mutable unsigned FRecentNext = 0;
  TBookmark FBookmark;
  TDataSet* FDataSet = nullptr;
  TDataSource* FDataSource = nullptr;
  TDataSet* FDS = nullptr;
  bool FBCDToCurrency = false;
  bool FInitialized = false;
  bool FHooked = false;
  TDataSetNotifyEvent FSaveOpenEvent, FSaveCloseEvent;
};

// The automation server driven exactly as the register's export drives it, through the DLL's
// own class factory (no registration needed), writing its workbook into a scratch folder.
#include "ui/win32.h"
#include <oleauto.h>

#include <gtest/gtest.h>

#include "test_util.h"

#include <string>
#include <vector>

#include "app/spreadsheet_server.h"
#include "app/spreadsheet_server/workbook.h"
#include "app/spreadsheet_server/workbook_file.h"
#include "base/scratch_dir.h"
#include "base/win_text.h"
#include "ui/ole_automation.h"

namespace {

// Gives each test process its own folder under the temp path, with the process id in its name so
// two runs at once do not share it, and points the server at it through VELMORA_SPREADSHEET_DIR
// before the server is created; the destructor deletes only the .xlsx names that Files finds, so
// RemoveDirectoryW succeeds only when nothing else was left there.
class TScratchFolder {
 public:
  TScratchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    FPath = std::wstring(temp) + L"velmora-xlsx-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(FPath.c_str(), nullptr);
    SetEnvironmentVariableW(L"VELMORA_SPREADSHEET_DIR", FPath.c_str());
  }
  ~TScratchFolder() {
    for (const std::wstring& f : Files()) DeleteFileW((FPath + L"\\" + f).c_str());
    RemoveDirectoryW(FPath.c_str());
  }
  // Returns bare names, not full paths; an empty vector when FindFirstFileW finds no match.
  std::vector<std::wstring> Files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((FPath + L"\\*.xlsx").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    // A do-while, because FindFirstFileW has already filled data with the first match.
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
  }
  const std::wstring& Path() const { return FPath; }
  // The files the server asked the system to open.
  const std::vector<std::wstring>& Opened() const { return FOpen.Opened(); }

 private:
  std::wstring FPath;
  TShellOpenStandIn FOpen;
};

// Late-bound calls the way a client without type information makes them.
class TLateBound {
 public:
  // Owns the one reference it is given: the destructor releases it, and copying is deleted so that
  // it is released only once.
  explicit TLateBound(IDispatch* object) : FObject(object) {}
  TLateBound(const TLateBound&) = delete;
  ~TLateBound() {
    if (FObject) FObject->Release();
  }

  // Resolves the name on every call, so a name the server does not know returns the GetIDsOfNames
  // failure (DISP_E_UNKNOWNNAME), as checked for "nosuchmember". The args vector holds shallow
  // copies, so the caller still owns any BSTR and clears it afterwards.
  HRESULT Call(const wchar_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
               bool put = false) {
    DISPID id;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = FObject->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // Invoke takes arguments last-first: cells(row, col, value) given as {row, col, value} becomes
    // {value, col, row}, which leaves the assigned value at index 0 where a property put needs it.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // For a put, the one named argument DISPID_PROPERTYPUT marks index 0 as the value being
    // assigned.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()),
                      put ? 1u : 0u};
    // No exception info or argument-error index is asked for, so a failure inside the server shows
    // only as its HRESULT, such as DISP_E_EXCEPTION.
    return FObject->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
  }
  HRESULT Put(const wchar_t* name, std::vector<VARIANT> args) {
    return Call(name, DISPATCH_PROPERTYPUT, std::move(args), nullptr, true);
  }
  // Hands back the object with the reference its property get added, for a TLateBound to own;
  // nullptr when the get fails or the result is not an object.
  IDispatch* GetObject(const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(Call(name, DISPATCH_PROPERTYGET, {}, &v)) || v.vt != VT_DISPATCH) return nullptr;
    return v.pdispVal;
  }

 private:
  IDispatch* FObject;
};

// Of these builders only Text allocates, and callers free its BSTR with VariantClear. RefTo points
// the server at the caller's LONG, so that variable must outlive the call.
VARIANT IntVariant(LONG v) { VARIANT r; VariantInit(&r); r.vt = VT_I4; r.lVal = v; return r; }
VARIANT Date(double v) { VARIANT r; VariantInit(&r); r.vt = VT_DATE; r.date = v; return r; }
VARIANT Bool(bool v) { VARIANT r; VariantInit(&r); r.vt = VT_BOOL; r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; return r; }
VARIANT OleNull() { VARIANT r; VariantInit(&r); r.vt = VT_NULL; return r; }
VARIANT Text(const wchar_t* v) { VARIANT r; VariantInit(&r); r.vt = VT_BSTR; r.bstrVal = SysAllocString(v); return r; }
VARIANT RefTo(LONG* v) { VARIANT r; VariantInit(&r); r.vt = VT_I4 | VT_BYREF; r.plVal = v; return r; }

// Goes around the registry: it loads the DLL, asks its exported DllGetClassObject for the factory
// of the server's class and creates one instance through it. The result is nullptr when the DLL,
// the export or the factory is missing, and also when CreateInstance fails, because application
// then stays null. The factory is released once the instance exists.
IDispatch* CreateServerApplication() {
  HMODULE dll = LoadSpreadsheetServer();
  if (!dll) return nullptr;
  using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
  const CLSID clsid = {0x5b0e7a1c, 0x3d2f, 0x4e8b, {0x9a, 0x61, 0x7c, 0x2d, 0x4f, 0x1e, 0x8b, 0x30}};
  IClassFactory* factory = nullptr;
  if (!get || FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
  IDispatch* application = nullptr;
  factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&application));
  factory->Release();
  return application;
}

}  // namespace

TEST(Workbook, ColumnNames) {
  struct Case { int column; const char* name; } cases[] = {{1, "A"}, {7, "G"}, {26, "Z"}, {27, "AA"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& c : cases) EXPECT_EQ(TWorkbook::ColumnName(c.column), c.name);
}

// The names are given in mixed case (caption, WORKBOOKS, add, visible), so member lookup has to
// ignore case for these puts to succeed.
TEST(SpreadsheetServer, ExportCallsFillTheSheetAndVisibleWritesTheWorkbook) {
  TScratchFolder folder;
  IDispatch* raw = CreateServerApplication();
  ASSERT_NE(raw, nullptr);
  TLateBound app(raw);
  VARIANT caption = Text(L"Orvane to Excel");
  EXPECT_EQ(app.Put(L"caption", {caption}), S_OK);
  VariantClear(&caption);
  EXPECT_EQ(app.Put(L"Visible", {Bool(false)}), S_OK);
  {
    TLateBound books(app.GetObject(L"WORKBOOKS"));
    VARIANT added;
    VariantInit(&added);
    // The returned workbook is cleared unused; the cells that follow go through the application.
    EXPECT_EQ(books.Call(L"add", DISPATCH_METHOD, {IntVariant(1)}, &added), S_OK);
    VariantClear(&added);
  }
  VARIANT header = Text(L"ID");
  EXPECT_EQ(app.Put(L"cells", {IntVariant(1), IntVariant(1), header}), S_OK);
  VariantClear(&header);
  LONG row = 2;
  // The text holds an accented capital together with &, < and >, which an XML-based workbook must
  // escape.
  VARIANT name = Text(L"\u00C9LISE & fils <ok>");
  // The row is passed by reference, the way a client passes its loop variable, and cells accepts a
  // VT_I4 | VT_BYREF index.
  EXPECT_EQ(app.Put(L"cells", {RefTo(&row), IntVariant(1), IntVariant(17)}), S_OK);
  EXPECT_EQ(app.Put(L"cells", {RefTo(&row), IntVariant(2), name}), S_OK);
  EXPECT_EQ(app.Put(L"cells", {RefTo(&row), IntVariant(3), Date(46000.5)}), S_OK);
  EXPECT_EQ(app.Put(L"cells", {RefTo(&row), IntVariant(4), OleNull()}), S_OK);
  VariantClear(&name);
  // Row 0 lies outside the 1-based range and comes back as a server exception, not as a bad-index
  // code.
  EXPECT_EQ(app.Put(L"cells", {IntVariant(0), IntVariant(1), IntVariant(1)}), DISP_E_EXCEPTION);
  EXPECT_EQ(app.Put(L"nosuchmember", {IntVariant(1)}), DISP_E_UNKNOWNNAME);

  VARIANT read;
  VariantInit(&read);
  // Reading cell (2, 3) back gives the same type and value, so a date is kept as VT_DATE and not
  // turned into a plain number.
  ASSERT_EQ(app.Call(L"cells", DISPATCH_PROPERTYGET, {IntVariant(2), IntVariant(3)}, &read), S_OK);
  EXPECT_EQ(read.vt, VT_DATE);
  EXPECT_EQ(read.date, 46000.5);
  {
    TLateBound columns(app.GetObject(L"columns"));
    EXPECT_EQ(columns.Call(L"AutoFit", DISPATCH_METHOD, {}), S_OK);
  }
  // Every put and AutoFit so far has left the folder empty; only setting visible to true writes
  // the workbook.
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_EQ(app.Put(L"visible", {Bool(true)}), S_OK);
  ASSERT_EQ(folder.Files().size(), 1u);
  // rfind with position 0 is a starts-with test: the name begins with the caption and a space, and
  // the rest is not checked.
  EXPECT_EQ(folder.Files()[0].rfind(L"Orvane to Excel ", 0), 0u);
  EXPECT_EQ(folder.Opened(), std::vector<std::wstring>{folder.Path() + L"\\" + folder.Files()[0]});
}

TEST(SpreadsheetServer, CellsBeforeAnyWorkbookIsAnError) {
  IDispatch* raw = CreateServerApplication();
  ASSERT_NE(raw, nullptr);
  TLateBound app(raw);
  EXPECT_EQ(app.Put(L"cells", {IntVariant(1), IntVariant(1), IntVariant(1)}), DISP_E_EXCEPTION);
}

// The same sequence goes through registration and the programmatic identifier Excel.Application,
// using the program's own OLE helpers in place of raw Invoke calls.
TEST(SpreadsheetServer, RegisteredServerAnswersTheProgrammaticIdentifier) {
  TScratchFolder folder;
  TOleInitializer ole;
  ASSERT_EQ(RegisterSpreadsheetServer(), S_OK);

  Variant excel = CreateOleObject(u"Excel.Application");
  OlePut(excel, u"caption", Variant(u"Orvane to Excel"));
  OlePut(excel, u"visible", Variant(false));
  Variant one[] = {Variant(1)};
  OleCall(OleGet(excel, u"workbooks"), u"add", one);
  Variant row = 2;
  Variant cell[] = {VarByRef(row), Variant(1)};
  OlePut(excel, u"cells", cell, Variant(u"O'BRIEN"));
  OleCall(OleGet(excel, u"columns"), u"autofit");
  OlePut(excel, u"visible", Variant(true));
  // The row went to the server by reference and must read 2 when the calls are done.
  EXPECT_EQ(row.AsInteger(), 2);
  EXPECT_EQ(folder.Files().size(), 1u);
  EXPECT_EQ(MessageOf<EOleError>([&] { OlePut(excel, u"nosuch", Variant(1)); }),
            u"Method 'nosuch' not supported by automation object");
}

namespace {

// What each write call of the stand-in gives in turn: the bytes it wrote, and the error of a call
// that fails (0 for one that succeeds, which leaves an earlier call's error as the thread's last).
struct TWriteResult {
  DWORD Written;
  DWORD Error;
};
// These are globals because StandInWrite has WriteFile's signature and no context argument; each
// case resets the script and the call cursor.
std::vector<TWriteResult> gWriteResults;
size_t gWriteCalls = 0;

BOOL WINAPI StandInWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
  // at() throws if the writer makes more calls than the case scripted.
  const TWriteResult result = gWriteResults.at(gWriteCalls++);
  *written = result.Written;
  // A successful call leaves ERROR_ACCESS_DENIED as the last error, so a writer that reads
  // GetLastError after a short write reports a reason the case does not expect.
  SetLastError(result.Error != 0 ? result.Error : ERROR_ACCESS_DENIED);
  return result.Error == 0;
}

}  // namespace

// Only a write call that failed has the system's reason: after one that succeeded with fewer
// bytes, the thread's last error is some earlier call's, and a text of the server's stands in.
// Nothing is left in the folder either way.
TEST(SpreadsheetServer, AWriteThatSucceedsShortGivesTheServersTextAndOneThatFailsTheSystemsReason) {
  const String kShortWrite = u"Le fichier n'a pas pu \u00EAtre \u00E9crit en entier";
  const struct {
    const char* Name;
    std::vector<TWriteResult> Calls;
    String Reason;
  } cases[] = {
      {"nothing written without an error", {{0, 0}}, kShortWrite},
      {"a part, then nothing without an error", {{100, 0}, {0, 0}}, kShortWrite},
      {"a part, then a full disk", {{100, 0}, {0, ERROR_DISK_FULL}},
       SystemErrorMessage(ERROR_DISK_FULL)},
      // A code the system has no text for (an application's own, bit 29) still gives a reason:
      // an empty one would read as success.
      {"a failure the system has no text for", {{0, 0x20000001}},
       u"Erreur du syst\u00E8me 536870913"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir folder;
    const String path = folder / u"Orvane to Excel.xlsx";
    gWriteResults = c.Calls;
    gWriteCalls = 0;
    // With 300 bytes to write, a report of 100 leaves a remainder and forces a second call; for "a
    // part, then nothing" that second call returns 0 with success, so the writer stops with the
    // short-write text after exactly two calls.
    const std::wstring message = WriteFileReplacing(Wide(path), std::string(300, 'x'), StandInWrite);
    EXPECT_EQ(FromWide(message.c_str()), c.Reason);
    EXPECT_EQ(gWriteCalls, c.Calls.size());
    // Whatever the failure, no partly written file is left behind.
    EXPECT_EQ(ListDirectory(folder.Path(), u"*"), std::vector<String>{});
  }
}

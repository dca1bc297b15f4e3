// Late-bound objects without a type library: names are matched without regard to case and
// arguments arrive as VARIANTs, by value or by reference.
#include "app/spreadsheet_server/automation_objects.h"

#include <shlobj.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/spreadsheet_server/desktop.h"
#include "app/spreadsheet_server/workbook.h"
#include "app/spreadsheet_server/workbook_file.h"

namespace {

// One name a client may ask for and the DISPID its object's Dispatch switches on; each object
// lists its own in Members, so the same number stands for different members on different objects.
struct TMember {
  const wchar_t* Name;
  DISPID Id;
};

// An error with the description a client shows to its user.
struct TAutomationError {
  // Either a COM error handed back to the client unchanged, or DISP_E_EXCEPTION, for which Invoke
  // copies Description into the client's EXCEPINFO.
  HRESULT Code;
  std::wstring Description;
};

// Base of every object the server hands out. It answers IUnknown and IDispatch, resolves names
// through the subclass's Members, sends each call to its Dispatch, and turns a thrown
// TAutomationError or bad_alloc into an HRESULT. Each object starts with one reference and deletes
// itself when the count reaches zero.
class TDispatchObject : public IDispatch {
 public:
  virtual ~TDispatchObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      // COM requires a reference for every pointer handed out; the caller's Release balances this
      // AddRef.
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --FReferences;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Reporting no type information makes a client bind by name through GetIDsOfNames, which is
    // why GetTypeInfo can refuse.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (count == 0) return S_OK;
    HRESULT result = S_OK;
    // Only the first name is a member. Case is ignored, so Visible and visible both resolve, and a
    // name matching nothing stays DISPID_UNKNOWN and fails with DISP_E_UNKNOWNNAME.
    ids[0] = DISPID_UNKNOWN;
    for (const TMember& m : Members()) {
      if (lstrcmpiW(m.Name, names[0]) == 0) ids[0] = m.Id;
    }
    if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    // Every further name is a named argument and fails, which fails the whole call even when the
    // member name was found.
    for (UINT i = 1; i < count; ++i) {  // no member takes named arguments
      ids[i] = DISPID_UNKNOWN;
      result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
    // Emptied first, so a failed call, or a get of an unset cell, hands back VT_EMPTY.
    if (result) VariantInit(result);
    try {
      return Dispatch(id, flags, *params, result);
    } catch (const TAutomationError& e) {
      // Codes other than DISP_E_EXCEPTION carry no description and go back as they are, e.g.
      // DISP_E_BADPARAMCOUNT from Argument.
      if (e.Code != DISP_E_EXCEPTION) return e.Code;
      if (exception) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"Velmora spreadsheet");
        exception->bstrDescription = SysAllocString(e.Description.c_str());
        exception->scode = E_FAIL;
      }
      if (badArgument) *badArgument = 0;
      return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 protected:
  virtual std::vector<TMember> Members() const = 0;
  virtual HRESULT Dispatch(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) = 0;

  // Positional argument i from the left; a property put's value is not among them.
  static const VARIANT& Argument(const DISPPARAMS& params, UINT i) {
    // rgvarg holds arguments right to left, named ones first. For a put of Cells(3, 2), cArgs is
    // 3, cNamedArgs 1, rgvarg[0] is the value, rgvarg[1] is 2 and rgvarg[2] is 3, so Argument(0)
    // reads rgvarg[2], the row.
    UINT positional = params.cArgs - params.cNamedArgs;
    if (i >= positional) throw TAutomationError{DISP_E_BADPARAMCOUNT, {}};
    return params.rgvarg[params.cArgs - 1 - i];
  }
  static UINT PositionalCount(const DISPPARAMS& params) { return params.cArgs - params.cNamedArgs; }
  static const VARIANT& PutValue(const DISPPARAMS& params) {
    // A put must carry its value as the single named argument DISPID_PROPERTYPUT, which sits at
    // rgvarg[0]; a get or method call reaching here is refused.
    if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      throw TAutomationError{DISP_E_PARAMNOTOPTIONAL, {}};
    }
    return params.rgvarg[0];
  }
  // Copies `value`, reading through a by-reference argument, and converts the copy to `type`. Any
  // failure becomes DISP_E_TYPEMISMATCH, and the caller owns the result, which it must clear when
  // it holds a BSTR.
  static VARIANT Converted(const VARIANT& value, VARTYPE type) {
    VARIANT plain, out;
    VariantInit(&plain);
    VariantInit(&out);
    HRESULT hr = VariantCopyInd(&plain, const_cast<VARIANT*>(&value));
    if (SUCCEEDED(hr)) hr = VariantChangeType(&out, &plain, 0, type);
    VariantClear(&plain);
    if (FAILED(hr)) throw TAutomationError{DISP_E_TYPEMISMATCH, {}};
    return out;
  }
  // Hands the new object's initial reference to the caller's VARIANT; when the caller asked for no
  // result that reference is released, which deletes the object.
  static void ReturnObject(VARIANT* result, IDispatch* object) {
    if (result) {
      result->vt = VT_DISPATCH;
      result->pdispVal = object;
    } else {
      object->Release();
    }
  }

 private:
  ULONG FReferences = 1;
};

// Measures first, then writes. A zero length returns early because WideCharToMultiByte fails when
// given a length of zero.
std::string Utf8(const wchar_t* text, UINT length) {
  if (length == 0) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

// Turns the value a client puts into a cell into a TCell, reading through a by-reference value.
// Empty and null leave the default cell; dates, booleans and strings keep their kind; any other
// type that converts to a double becomes a number, e.g. a VT_I4 42 becomes 42.0; anything else is
// a type mismatch.
TCell CellFrom(const VARIANT& value) {
  VARIANT plain;
  VariantInit(&plain);
  if (FAILED(VariantCopyInd(&plain, const_cast<VARIANT*>(&value)))) throw TAutomationError{DISP_E_TYPEMISMATCH, {}};
  TCell cell;
  switch (plain.vt) {
    case VT_EMPTY:
    case VT_NULL:
      break;
    case VT_DATE:
      cell.Kind = TCell::TKind::Date;
      cell.Number = plain.date;
      break;
    case VT_BOOL:
      cell.Kind = TCell::TKind::Boolean;
      // VARIANT_TRUE is -1, so any nonzero value is stored as 1.
      cell.Number = plain.boolVal ? 1 : 0;
      break;
    case VT_BSTR:
      cell.Kind = TCell::TKind::Text;
      cell.Text = Utf8(plain.bstrVal, SysStringLen(plain.bstrVal));
      break;
    default: {
      VARIANT number;
      VariantInit(&number);
      if (FAILED(VariantChangeType(&number, &plain, 0, VT_R8))) {
        VariantClear(&plain);
        throw TAutomationError{DISP_E_TYPEMISMATCH, {}};
      }
      cell.Kind = TCell::TKind::Number;
      cell.Number = number.dblVal;
    }
  }
  VariantClear(&plain);
  return cell;
}

// What the application object and the objects it hands out share.
struct TServerState {
  // Both the title of the messages shown at the desk and the start of the written file's name.
  std::wstring Caption = L"Velmora spreadsheet";
  bool Visible = false;
  // Every workbook that Workbooks.Add created. Only the last is active, and cell access, AutoFit
  // and showing all act on it.
  std::vector<std::unique_ptr<TWorkbook>> Workbooks;
  std::wstring SavedPath;  // where the active workbook was last written

  // Every member that touches cells goes through here, so using one before Workbooks.Add reaches
  // the client as an exception with this description.
  TWorkbook& Active() {
    if (Workbooks.empty()) {
      throw TAutomationError{DISP_E_EXCEPTION, L"No workbook is open: add one first."};
    }
    return *Workbooks.back();
  }
};

// The environment variable wins when set and shorter than MAX_PATH: 0 means unset or empty, and
// MAX_PATH or more means it did not fit. Next comes the user's documents folder if it exists, then
// the temporary folder, whose path already ends in a backslash.
std::wstring OutputFolder() {
  wchar_t buffer[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"VELMORA_SPREADSHEET_DIR", buffer, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return buffer;
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer) == S_OK &&
      GetFileAttributesW(buffer) != INVALID_FILE_ATTRIBUTES) {
    return buffer;
  }
  n = GetTempPathW(MAX_PATH, buffer);
  return std::wstring(buffer, n);
}

std::wstring FileNameFor(const std::wstring& caption) {
  std::wstring name;
  // Characters a Windows file name cannot hold, and control characters, become underscores, so a
  // caption Registre 3/4 gives Registre 3_4, a space, the local time as year-month-day
  // hourminutesecond, and .xlsx.
  for (wchar_t c : caption) name += wcschr(L"\\/:*?\"<>|", c) || c < 32 ? L'_' : c;
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t stamp[40];
  wsprintfW(stamp, L" %04u-%02u-%02u %02u%02u%02u.xlsx", t.wYear, t.wMonth, t.wDay, t.wHour,
            t.wMinute, t.wSecond);
  return name + stamp;
}

// Making the application visible shows the user the active workbook: written as a file and
// opened with the desktop's spreadsheet program, or named where there is none; a workbook that
// cannot be written is named with the reason.
void ShowActiveWorkbook(TServerState& state) {
  // Nothing to show before any workbook is added; the caller still records Visible.
  if (state.Workbooks.empty()) return;
  // The path is chosen once per workbook. Showing again rewrites the same file, while
  // Workbooks.Add clears the path so the next workbook gets a new stamp.
  if (state.SavedPath.empty()) {
    std::wstring folder = OutputFolder();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    state.SavedPath = folder + FileNameFor(state.Caption);
  }
  // A workbook that cannot be written is the server's to tell, as a spreadsheet application
  // tells its own failures: the client's export is over either way.
  const std::wstring reason = WriteFileReplacing(state.SavedPath, state.Active().SaveToXlsx());
  if (!reason.empty()) {
    ShowWorkbookNotWritten(state.SavedPath, reason, state.Caption);
    return;
  }
  ShowWorkbookFile(state.SavedPath, state.Caption);
}

class TRangeObject : public TDispatchObject {
 public:
  explicit TRangeObject(std::shared_ptr<TServerState> state) : FState(std::move(state)) {}

 protected:
  std::vector<TMember> Members() const override { return {{L"autofit", 1}}; }
  HRESULT Dispatch(DISPID id, WORD flags, const DISPPARAMS&, VARIANT* result) override {
    // AutoFit is accepted as a method call or a property get, and fits every column of the active
    // workbook, not only those of a chosen range.
    if (id != 1 || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    FState->Active().AutoFitColumns();
    if (result) {
      result->vt = VT_BOOL;
      result->boolVal = VARIANT_TRUE;
    }
    return S_OK;
  }

 private:
  std::shared_ptr<TServerState> FState;
};

// Has no members: Workbooks.Add must return an object, and every call on this one answers
// DISP_E_MEMBERNOTFOUND.
class TWorkbookObject : public TDispatchObject {
 protected:
  std::vector<TMember> Members() const override { return {}; }
  HRESULT Dispatch(DISPID, WORD, const DISPPARAMS&, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
};

class TWorkbooksObject : public TDispatchObject {
 public:
  explicit TWorkbooksObject(std::shared_ptr<TServerState> state) : FState(std::move(state)) {}

 protected:
  std::vector<TMember> Members() const override { return {{L"add", 1}, {L"count", 2}}; }
  HRESULT Dispatch(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override {
    if (id == 1 && (flags & DISPATCH_METHOD)) {
      // The template argument names the kind of new workbook; every kind starts empty here.
      if (PositionalCount(params) > 1) return DISP_E_BADPARAMCOUNT;
      // The new workbook becomes the active one. Clearing SavedPath keeps it from overwriting the
      // file of the workbook before it.
      FState->Workbooks.push_back(std::make_unique<TWorkbook>());
      FState->SavedPath.clear();
      ReturnObject(result, new TWorkbookObject);
      return S_OK;
    }
    if (id == 2 && (flags & DISPATCH_PROPERTYGET)) {
      if (result) {
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(FState->Workbooks.size());
      }
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<TServerState> FState;
};

// The object a client creates. It holds the state through a shared pointer that the Workbooks and
// Columns objects also hold, so those keep working after the application itself is released.
class TApplicationObject : public TDispatchObject {
 public:
  TApplicationObject() : FState(std::make_shared<TServerState>()) {}

 protected:
  enum : DISPID { kCaption = 1, kVisible, kWorkbooks, kCells, kColumns };

  std::vector<TMember> Members() const override {
    return {{L"caption", kCaption}, {L"visible", kVisible}, {L"workbooks", kWorkbooks},
            {L"cells", kCells}, {L"columns", kColumns}};
  }

  HRESULT Dispatch(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override {
    // Anything that is not a put, including a method call, is handled as a get.
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    switch (id) {
      case kCaption:
        if (put) {
          // Any type that converts to a string is accepted, e.g. a number 12 sets the caption to
          // 12.
          VARIANT text = Converted(PutValue(params), VT_BSTR);
          FState->Caption.assign(text.bstrVal, SysStringLen(text.bstrVal));
          VariantClear(&text);
        } else if (result) {
          result->vt = VT_BSTR;
          result->bstrVal = SysAllocStringLen(FState->Caption.data(), static_cast<UINT>(FState->Caption.size()));
        }
        return S_OK;
      case kVisible:
        if (put) {
          VARIANT flag = Converted(PutValue(params), VT_BOOL);
          const bool visible = flag.boolVal != VARIANT_FALSE;
          // The workbook is written and opened before Visible is recorded, so if that throws the
          // property keeps its old value. Setting false only records it.
          if (visible) ShowActiveWorkbook(*FState);
          FState->Visible = visible;
        } else if (result) {
          result->vt = VT_BOOL;
          result->boolVal = FState->Visible ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
      case kWorkbooks:
        if (put) return DISP_E_MEMBERNOTFOUND;
        ReturnObject(result, new TWorkbooksObject(FState));
        return S_OK;
      case kColumns:
        if (put) return DISP_E_MEMBERNOTFOUND;
        ReturnObject(result, new TRangeObject(FState));
        return S_OK;
      case kCells:
        return Cells(put, params, result);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  HRESULT Cells(bool put, const DISPPARAMS& params, VARIANT* result) {
    // Exactly a row and a column, both 1-based and converted to integers, so Cells(2, 3) is cell
    // C2.
    if (PositionalCount(params) != 2) return DISP_E_BADPARAMCOUNT;
    const LONG row = Converted(Argument(params, 0), VT_I4).lVal;
    const LONG column = Converted(Argument(params, 1), VT_I4).lVal;
    // The largest sheet the .xlsx format holds: 1048576 rows by 16384 columns.
    if (row < 1 || row > 1048576 || column < 1 || column > 16384) {
      throw TAutomationError{DISP_E_EXCEPTION, L"The cell reference is outside the sheet."};
    }
    TWorkbook& book = FState->Active();
    if (put) {
      book.SetCell(row, column, CellFrom(PutValue(params)));
      return S_OK;
    }
    if (result) {
      const TCell* cell = book.Cell(row, column);
      // An unset cell answers S_OK with the VT_EMPTY that Invoke already put in result.
      if (!cell) return S_OK;
      if (cell->Kind == TCell::TKind::Text) {
        // Stored text is UTF-8; it is measured first, then decoded into a BSTR of exactly that
        // length.
        int n = MultiByteToWideChar(CP_UTF8, 0, cell->Text.data(), static_cast<int>(cell->Text.size()), nullptr, 0);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(n));
        MultiByteToWideChar(CP_UTF8, 0, cell->Text.data(), static_cast<int>(cell->Text.size()), result->bstrVal, n);
      } else if (cell->Kind == TCell::TKind::Date) {
        result->vt = VT_DATE;
        result->date = cell->Number;
      } else if (cell->Kind == TCell::TKind::Boolean) {
        result->vt = VT_BOOL;
        result->boolVal = cell->Number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      } else {
        result->vt = VT_R8;
        result->dblVal = cell->Number;
      }
    }
    return S_OK;
  }

  std::shared_ptr<TServerState> FState;
};

}  // namespace

IDispatch* CreateSpreadsheetApplication() { return new TApplicationObject; }

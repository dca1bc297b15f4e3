// TRegistry over the Win32 registry calls, with the class library's registry error messages.
#include "base/registry_win.h"

#include "base/numbers.h"
#include "base/stringlist.h"
#include "base/win_text.h"

namespace {

// The message ends with the quoted name, as in Failed to get data for 'Size'.
[[noreturn]] void RegistryError(const char* text, const String& name) {
  throw ERegistryException(AsciiToString(text) + u" '" + name + u"'");
}

// "\a\b" starts at the root key, "a\b" below the open key.
bool IsRelative(const String& key) { return key.empty() || key[0] != u'\\'; }

}  // namespace

TRegistry::TRegistry(REGSAM access) : FAccess(access) {}

// Only the open key is closed; the root key is never closed by this class.
TRegistry::~TRegistry() { CloseKey(); }

// Changing the root closes the open key first, since its path was resolved against the old root.
void TRegistry::SetRootKey(HKEY rootKey) {
  CloseKey();
  FRootKey = rootKey;
}

// Returns a new handle the caller must close, or nullptr on failure. fullPath is the path from the
// root: "c" opened below "a\b" gives "a\b\c", an absolute "\x" gives "x".
HKEY TRegistry::OpenSubKey(const String& key, REGSAM access, bool canCreate, String* fullPath) {
  bool relative = IsRelative(key);
  String sub = relative ? key : key.substr(1);
  HKEY base = relative ? WorkKey() : FRootKey;
  HKEY result = nullptr;
  LONG status =
      canCreate ? RegCreateKeyExW(base, Wide(sub), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                  nullptr, &result, nullptr)
                : RegOpenKeyExW(base, Wide(sub), 0, access, &result);
  if (status != ERROR_SUCCESS) return nullptr;
  if (fullPath != nullptr) {
    *fullPath = relative && FCurrentKey != nullptr && !FCurrentPath.empty()
                    ? (sub.empty() ? FCurrentPath : FCurrentPath + u"\\" + sub)
                    : sub;
  }
  return result;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
  String path;
  HKEY opened = OpenSubKey(key, FAccess, canCreate, &path);
  if (opened == nullptr) return false;
  // The old key is closed only after the new one opened, so a failed open keeps the current key
  // and path, and a relative open can still start from the current key.
  CloseKey();
  FCurrentKey = opened;
  FCurrentPath = path;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
  String path;
  HKEY opened = OpenSubKey(key, KEY_READ, false, &path);
  if (opened == nullptr) return false;
  CloseKey();
  FCurrentKey = opened;
  FCurrentPath = path;
  return true;
}

void TRegistry::CloseKey() {
  if (FCurrentKey != nullptr) RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const String& key) {
  // Read rights only, so a key the caller may not write still counts as existing.
  HKEY opened = OpenSubKey(key, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                           false, nullptr);
  if (opened == nullptr) return false;
  RegCloseKey(opened);
  return true;
}

bool TRegistry::DeleteKey(const String& key) {
  bool relative = IsRelative(key);
  String sub = relative ? key : key.substr(1);
  // An empty name would mean the base key's whole contents.
  if (sub.empty()) return false;
  HKEY base = relative ? WorkKey() : FRootKey;
  // The subtree is emptied first because RegDeleteKeyW removes only a key without subkeys; when
  // that last delete fails, success still holds if the key is already gone.
  return RegDeleteTreeW(base, Wide(sub)) == ERROR_SUCCESS &&
         (RegDeleteKeyW(base, Wide(sub)) == ERROR_SUCCESS || !KeyExists(key));
}

bool TRegistry::ValueExists(const String& name) {
  return RegQueryValueExW(WorkKey(), Wide(name), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

TRegDataType TRegistry::GetDataType(const String& name) {
  DWORD type = REG_NONE;
  // A missing value, and any type not listed below, gives rdUnknown.
  if (RegQueryValueExW(WorkKey(), Wide(name), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) {
    return rdUnknown;
  }
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
  }
}

bool TRegistry::DeleteValue(const String& name) {
  return RegDeleteValueW(WorkKey(), Wide(name)) == ERROR_SUCCESS;
}

String TRegistry::ReadString(const String& name) {
  DWORD type = REG_NONE, size = 0;
  // A missing value reads as the empty string; a value of another type raises.
  if (RegQueryValueExW(WorkKey(), Wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return {};
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) RegistryError("Invalid data type for", name);
  // The stored text need not end with a null, and may change between the two calls.
  for (;;) {
    // One character more than the reported size leaves room for a terminator the stored text may
    // lack: a 10-byte value gets 6 characters, 12 bytes.
    String text(size / sizeof(Char) + 1, u'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(Char));
    LONG status = RegQueryValueExW(WorkKey(), Wide(name), nullptr, &type,
                                   reinterpret_cast<BYTE*>(text.data()), &got);
    // The value grew between the calls; got now holds the needed size, and the read is retried
    // with a larger buffer.
    if (status == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) RegistryError("Failed to get data for", name);
    if (type != REG_SZ && type != REG_EXPAND_SZ) RegistryError("Invalid data type for", name);
    // The text is cut at the first null, dropping the stored terminator and anything after it.
    text.resize(got / sizeof(Char));
    size_t end = text.find(u'\0');
    if (end != String::npos) text.resize(end);
    return text;
  }
}

void TRegistry::WriteString(const String& name, const String& value) {
  // The size counts the terminating null, so it is stored with the text.
  DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(Char));
  if (RegSetValueExW(WorkKey(), Wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     size) != ERROR_SUCCESS) {
    RegistryError("Failed to set data for", name);
  }
}

int TRegistry::ReadInteger(const String& name) {
  DWORD type = REG_NONE, value = 0, size = sizeof value;
  LONG status = RegQueryValueExW(WorkKey(), Wide(name), nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size);
  // A value larger than a DWORD, or of another type, raises as the wrong type; a missing value
  // raises the failure to get data.
  if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && type != REG_DWORD)) {
    RegistryError("Invalid data type for", name);
  }
  if (status != ERROR_SUCCESS) RegistryError("Failed to get data for", name);
  // The DWORD is read as signed, so 0xFFFFFFFF gives -1, mirroring WriteInteger.
  return static_cast<int>(value);
}

void TRegistry::WriteInteger(const String& name, int value) {
  DWORD data = static_cast<DWORD>(value);
  if (RegSetValueExW(WorkKey(), Wide(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                     sizeof data) != ERROR_SUCCESS) {
    RegistryError("Failed to set data for", name);
  }
}

void TRegistry::GetKeyNames(TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  wchar_t name[256];  // key names are at most 255 characters
  for (DWORD i = 0;; ++i) {
    // Reset before each call because RegEnumKeyExW overwrites it with the name's length.
    DWORD length = 256;
    if (RegEnumKeyExW(WorkKey(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    strings.Add(FromWide(name, length));
  }
  strings.EndUpdate();
}

void TRegistry::GetValueNames(TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  DWORD maxLength = 0;
  // The longest value name, without its null, sizes one buffer reused for every name; if the query
  // fails the list stays empty.
  if (RegQueryInfoKeyW(WorkKey(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &maxLength, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    std::wstring name(maxLength + 1, L'\0');
    for (DWORD i = 0;; ++i) {
      DWORD length = maxLength + 1;
      if (RegEnumValueW(WorkKey(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      strings.Add(FromWide(name.data(), length));
    }
  }
  strings.EndUpdate();
}

// ---- TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const String& fileName, REGSAM access)
    : TCustomIniFile(fileName), FRegistry(access) {
  // With create rights the INI key is created; otherwise, or if that fails, it is opened
  // read-only, and the INI may end with no key at all.
  bool canCreate = (access & KEY_CREATE_SUB_KEY) != 0;
  if (!FRegistry.OpenKey(fileName, canCreate)) FRegistry.OpenKeyReadOnly(fileName);
}

bool TRegistryIniFile::OpenSection(TRegistry& reg, const String& section, bool forWriting,
                                   bool canCreate) const {
  // Without its own key the INI must not fall through to the root's keys.
  if (FRegistry.CurrentKey() == nullptr) {
    if (canCreate) throw ERegistryException(u"Failed to create key " + FileName());
    return false;
  }
  // Reads use KEY_READ so they still work on an INI opened read-only.
  reg.SetAccess(forWriting ? FRegistry.Access() : KEY_READ);
  // The INI's key becomes the root, so even an absolute section name resolves below it; the
  // temporary registry never closes its root, so the INI keeps its handle.
  reg.SetRootKey(FRegistry.CurrentKey());
  if (reg.OpenKey(section, canCreate)) return true;
  // Only a failure to create raises; a failure to open for reading returns false.
  if (canCreate) throw ERegistryException(u"Failed to create key " + section);
  return false;
}

String TRegistryIniFile::ReadString(const String& section, const String& ident,
                                   const String& defaultValue) const {
  TRegistry reg;
  if (!OpenSection(reg, section, false, false)) return defaultValue;
  switch (reg.GetDataType(ident)) {
    case rdString:
    case rdExpandString: return reg.ReadString(ident);
    case rdInteger: return IntToStr(reg.ReadInteger(ident));
    default: return defaultValue;
  }
}

void TRegistryIniFile::WriteString(const String& section, const String& ident,
                                   const String& value) {
  TRegistry reg;
  // With canCreate every failure raises, so the write happens only with the section key open.
  OpenSection(reg, section, true, true);
  reg.WriteString(ident, value);
}

int TRegistryIniFile::ReadInteger(const String& section, const String& ident,
                                  int defaultValue) const {
  TRegistry reg;
  if (!OpenSection(reg, section, false, false)) return defaultValue;
  switch (reg.GetDataType(ident)) {
    case rdInteger: return reg.ReadInteger(ident);
    case rdString:
    case rdExpandString: return TCustomIniFile::ReadInteger(section, ident, defaultValue);
    default: return defaultValue;
  }
}

void TRegistryIniFile::WriteInteger(const String& section, const String& ident, int value) {
  TRegistry reg;
  OpenSection(reg, section, true, true);
  reg.WriteInteger(ident, value);
}

bool TRegistryIniFile::SectionExists(const String& section) const {
  TRegistry reg;
  return OpenSection(reg, section, false, false);
}

bool TRegistryIniFile::ValueExists(const String& section, const String& ident) const {
  TRegistry reg;
  return OpenSection(reg, section, false, false) && reg.ValueExists(ident);
}

void TRegistryIniFile::ReadSection(const String& section, TStrings& strings) const {
  TRegistry reg;
  if (OpenSection(reg, section, false, false)) {
    reg.GetValueNames(strings);
  } else {
    strings.Clear();
  }
}

void TRegistryIniFile::ReadSections(TStrings& strings) const {
  // Sections are the subkeys of the INI's own key.
  if (FRegistry.CurrentKey() != nullptr) {
    FRegistry.GetKeyNames(strings);
  } else {
    strings.Clear();
  }
}

void TRegistryIniFile::ReadSectionValues(const String& section, TStrings& strings) const {
  TStringList names;
  ReadSection(section, names);
  strings.BeginUpdate();
  strings.Clear();
  for (int i = 0; i < names.Count(); ++i) {
    // Each value is read by name again, opening the section once more per value.
    strings.Add(names[i] + u"=" + ReadString(section, names[i], {}));
  }
  strings.EndUpdate();
}

void TRegistryIniFile::EraseSection(const String& section) {
  if (FRegistry.CurrentKey() == nullptr) return;
  // Rooted at the INI's key, so that even a name starting with "\" stays below it.
  TRegistry reg;
  reg.SetRootKey(FRegistry.CurrentKey());
  // DeleteKey refuses an empty name, so an empty section never erases the INI's whole key.
  reg.DeleteKey(section);
}

void TRegistryIniFile::DeleteKey(const String& section, const String& ident) {
  TRegistry reg;
  // Opened for writing but never created, so deleting from a missing section does nothing.
  if (OpenSection(reg, section, true, false)) reg.DeleteValue(ident);
}

// The registry (win build only): TRegistry works on one open key at a time below a root key, and
// TRegistryIniFile is an INI-shaped view of a key whose sections are its subkeys.
#pragma once

#include <windows.h>

#include "base/exceptions.h"
#include "base/inifiles.h"

class TStrings;

VELMORA_EXCEPTION(ERegistryException, Exception);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
 public:
  // Starts at HKEY_CURRENT_USER with no key open; `access` is the right OpenKey asks for.
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY rootKey);  // closes the open key
  REGSAM Access() const { return FAccess; }
  void SetAccess(REGSAM access) { FAccess = access; }
  HKEY CurrentKey() const { return FCurrentKey; }
  const String& CurrentPath() const { return FCurrentPath; }

  // Key paths starting with "\" start at the root; others below the open key (or the root when
  // none is open). Opening a key closes the one open before.
  bool OpenKey(const String& key, bool canCreate);
  bool OpenKeyReadOnly(const String& key);
  void CloseKey();
  bool KeyExists(const String& key);
  // Deletes the key with all its subkeys and values.
  bool DeleteKey(const String& key);

  // Values of the open key (of the root key when none is open).
  bool ValueExists(const String& name);
  TRegDataType GetDataType(const String& name);
  bool DeleteValue(const String& name);
  // A missing value reads as empty; a value of another type raises ERegistryException.
  String ReadString(const String& name);
  void WriteString(const String& name, const String& value);
  // A missing value or one of another type raises ERegistryException.
  int ReadInteger(const String& name);
  void WriteInteger(const String& name, int value);
  bool ReadBool(const String& name) { return ReadInteger(name) != 0; }
  void WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }

  // The names of the open key's subkeys and values, replacing the contents of `strings`.
  void GetKeyNames(TStrings& strings);
  void GetValueNames(TStrings& strings);

 private:
  HKEY WorkKey() const { return FCurrentKey != nullptr ? FCurrentKey : FRootKey; }
  // Opens `key` (see OpenKey) with `access`; nullptr when it fails. Gives the full path too.
  HKEY OpenSubKey(const String& key, REGSAM access, bool canCreate, String* fullPath);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  String FCurrentPath;
  REGSAM FAccess;
};

// Sections are the subkeys of one key and their values the keys. Integers are stored as DWORD
// values; reading a string value as an integer converts its text.
class TRegistryIniFile : public TCustomIniFile {
  VELMORA_CLASS(TRegistryIniFile, TCustomIniFile)

 public:
  // Opens the key `fileName` below HKEY_CURRENT_USER, creating it when `access` includes
  // KEY_CREATE_SUB_KEY. When it can be opened in no way, reads give their defaults and writes
  // raise ERegistryException.
  explicit TRegistryIniFile(const String& fileName, REGSAM access = KEY_ALL_ACCESS);

  TRegistry& RegIniFile() { return FRegistry; }

  String ReadString(const String& section, const String& ident,
                    const String& defaultValue) const override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  int ReadInteger(const String& section, const String& ident, int defaultValue) const override;
  void WriteInteger(const String& section, const String& ident, int value) override;
  bool SectionExists(const String& section) const override;
  bool ValueExists(const String& section, const String& ident) const override;
  void ReadSection(const String& section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(const String& section, TStrings& strings) const override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  void UpdateFile() override {}

 private:
  // Opens `section` below the INI's key in `reg`, read-only unless forWriting; false when it is
  // not there. With canCreate it is made when missing, and a failure raises.
  bool OpenSection(TRegistry& reg, const String& section, bool forWriting, bool canCreate) const;

  mutable TRegistry FRegistry;
};

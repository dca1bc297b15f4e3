// The registry (win build only): TRegistry works on one open key at a time below a root key, and
// TRegistryIniFile is an INI-shaped view of a key whose sections are its subkeys.
#pragma once

#include <windows.h>

#include <vector>

#include "base/exceptions.h"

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

  std::vector<String> KeyNames();
  std::vector<String> ValueNames();

 private:
  HKEY WorkKey() const { return FCurrentKey != nullptr ? FCurrentKey : FRootKey; }
  // Opens `key` (see OpenKey) with `access`; nullptr when it fails. Gives the full path too.
  HKEY OpenSubKey(const String& key, REGSAM access, bool canCreate, String* fullPath);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  String FCurrentPath;
  REGSAM FAccess;
};

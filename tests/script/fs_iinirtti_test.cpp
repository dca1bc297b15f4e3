// The INI module from scripts: string lists kept in a section, section values, moving whole INI
// files to and from streams, the shared constructor, and typed values.
#include "script/fs_iinirtti.h"

#include <gtest/gtest.h>

#include "base/inifiles.h"
#include "base/scratch_dir.h"
#include "base/stringlist.h"
#include "script/module_script.h"

namespace {

struct IniModule : ScriptModuleTest {
  // `body` runs with ini (a TMemIniFile on no file), sl (a string list) and m (a memory stream).
  String RunWith(const String& body) {
    // Each call resets the script and wraps body with a new TMemIniFile on an empty file name, a
    // string list and a stream, so no case sees another's keys.
    Reset();
    return Run(u"var ini: TMemIniFile; sl: TStringList; m: TMemoryStream; begin "
               u"ini := TMemIniFile.Create(''); sl := TStringList.Create; "
               u"m := TMemoryStream.Create; " +
               body + u"; m.Free; sl.Free; ini.Free end.");
  }
  TScratchDir dir;
};

TEST_F(IniModule, StringListsKeepTheirLinesInASection) {
  // WriteTStrings with IsClear True drops Old and writes Items0 to Items2 plus Count = 3.
  // ReadTStrings then shows 0 and fills sl back with a, b and c.
  EXPECT_EQ(Run(u"var ini: TMemIniFile; sl: TStringList; begin "
                u"ini := TMemIniFile.Create('test.ini'); sl := TStringList.Create; "
                u"sl.Add('a'); sl.Add('b'); sl.Add('c'); "
                u"ini.WriteString('S', 'Old', 'x'); ini.WriteTStrings('S', sl, True); "
                u"sl.Clear; ini.ReadSection('S', sl); Show(sl.CommaText); "
                u"Show(ini.ReadInteger('S', 'Count', 0)); sl.Clear; "
                u"Show(ini.ReadTStrings('S', sl, True)); Show(sl.CommaText); "
                u"ini.Free; sl.Free end."),
            u"Items0,Items1,Items2,Count|3|0|a,b,c");
  struct Case {
    const char16_t* body;
    const char16_t* output;
  };
  // In the first case sl holds only 'z', which gives Old,Items0,Count. The default WriteTStrings
  // then clears the section and stores those three key names as Items0 to Items2. Further on:
  // Count 2 with only Items1 gives an empty first line. ReadSectionValuesEx keeps values only,
  // with '2=x' whole and 'old' dropped. Nil streams leave m empty and K intact.
  const Case cases[] = {
      // Without IsClear the section keeps its other keys; the default clears.
      {u"sl.Add('z'); ini.WriteString('S', 'Old', 'x'); ini.WriteTStrings('S', sl, False); "
       u"sl.Clear; ini.ReadSection('S', sl); Show(sl.CommaText); "
       u"ini.WriteTStrings('S', sl); sl.Clear; ini.ReadSection('S', sl); Show(sl.CommaText)",
       u"Old,Items0,Count|Items0,Items1,Items2,Count"},
      // No Count: the list is only cleared, or left as it was.
      {u"sl.Add('kept'); ini.WriteString('S', 'Items0', 'x'); ini.ReadTStrings('S', sl, False); "
       u"Show(sl.CommaText); ini.ReadTStrings('S', sl); Show(sl.Count)",
       u"kept|0"},
      // A missing item reads as an empty line.
      {u"ini.WriteInteger('S', 'Count', 2); ini.WriteString('S', 'Items1', 'b'); "
       u"ini.ReadTStrings('S', sl); Show(sl.Count); Show(sl[0] = ''); Show(sl[1])",
       u"2|True|b"},
      {u"sl.Add('old'); ini.WriteString('V', 'A', '1'); ini.WriteString('V', 'B', '2=x'); "
       u"ini.ReadSectionValuesEx('V', sl); Show(sl.CommaText)",
       u"1,2=x"},
      {u"ini.WriteString('S', 'K', 'v'); ini.SaveIniFileToStream(nil); Show(m.Size); "
       u"ini.LoadIniFileFromStream(nil); Show(ini.ReadString('S', 'K', ''))",
       u"0|v"},
      {u"ini.WriteFloat('N', 'F', 2.5); Show(ini.ReadFloat('N', 'F', 0)); "
       u"ini.WriteDate('N', 'D', EncodeDate(2024, 2, 29)); "
       u"Show(ini.ReadDate('N', 'D', 0) = EncodeDate(2024, 2, 29)); "
       u"ini.WriteBool('N', 'B', True); Show(ini.ReadBool('N', 'B', False)); "
       u"Show(ini.ValueExists('N', 'F')); Show(ini.SectionExists('X'))",
       u"2.5|True|True|True|False"},
  };
  // Each failure prints the case's script text.
  for (const Case& c : cases) EXPECT_EQ(RunWith(c.body), c.output) << StringToUtf8(c.body);
}

TEST_F(IniModule, WholeFilesMoveToAStreamAndBack) {
  const String memName = dir / u"mem.ini";
  const String diskName = dir / u"disk.ini";
  script.AddVariable(u"MemName", u"String", memName);
  script.AddVariable(u"DiskName", u"String", diskName);
  // Loading the stream into the TIniFile replaces its contents, so Old goes and the sections are
  // One,Two. After N is rewritten as 8, the stream is cleared and refilled, and b reads 8 from it.
  EXPECT_EQ(Run(u"var a, b: TMemIniFile; f: TIniFile; m: TMemoryStream; sl: TStringList; begin "
                u"a := TMemIniFile.Create(MemName); m := TMemoryStream.Create; "
                u"sl := TStringList.Create; "
                u"a.WriteString('One', 'K', 'v1'); a.WriteInteger('Two', 'N', 7); "
                u"a.SaveIniFileToStream(m); "
                u"f := TIniFile.Create(DiskName); Show(f.ClassName); Show(f.FileName = DiskName); "
                u"f.WriteString('Old', 'X', 'gone'); "
                u"m.Position := 0; f.LoadIniFileFromStream(m); "
                u"f.ReadSections(sl); Show(sl.CommaText); Show(f.ReadString('One', 'K', '')); "
                u"f.WriteString('Two', 'N', '8'); m.Clear; f.SaveIniFileToStream(m); "
                u"b := TMemIniFile.Create(''); m.Position := 0; b.LoadIniFileFromStream(m); "
                u"Show(b.ReadInteger('Two', 'N', 0)); "
                u"a.Free; b.Free; f.Free; m.Free; sl.Free end."),
            u"TIniFile|True|One,Two|v1|8");
  // The TIniFile replaced the file on disk.
  TIniFile onDisk(diskName);
  // Old was written through f before the load, yet only One and Two reach the disk.
  EXPECT_FALSE(onDisk.SectionExists(u"Old"));
  EXPECT_EQ(onDisk.ReadString(u"One", u"K", u""), u"v1");
}

TEST_F(IniModule, TheAbstractClassCannotBeCreated) {
  // Create on TCustomIniFile raises, and Run reports the message after "RAISED ".
  EXPECT_EQ(Run(u"var c: TCustomIniFile; begin c := TCustomIniFile.Create('x.ini') end."),
            u"RAISED Cannot create an instance of TCustomIniFile");
}

}  // namespace

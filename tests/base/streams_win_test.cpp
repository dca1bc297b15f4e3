// Windows-only stream behaviour: share modes between handles, and resource streams.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "base/streams.h"
#include "scratch_dir.h"

// Each case keeps the first handle open while a second open is tried, and a refused open arrives
// as EFOpenError. For example, a first reader that denies writing admits another reader but
// refuses a writer, while a first reader that denies nothing admits a read-write handle.
TEST(FileShareModes, SecondOpenHonoursTheFirstHandlesShareMode) {
  TScratchDir dir;
  String path = dir / u"shared.txt";
  { TFileStream(path, fmCreate).WriteBuffer("abc", 3); }
  struct Case {
    std::uint16_t first, second;
    bool opens;
  } cases[] = {
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead, fmOpenRead | fmShareDenyNone, false},  // compatibility shares nothing
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
      {fmOpenReadWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
  };
  for (const auto& c : cases) {
    TFileStream first(path, c.first);
    bool opened = true;
    try {
      TFileStream second(path, c.second);
    } catch (const EFOpenError&) {
      opened = false;
    }
    EXPECT_EQ(opened, c.opens) << std::hex << c.first << " then " << c.second;
  }
}

TEST(ResourceStream, ReadsAResourceOfTheModule) {
  // A copy of this program with one raw-data resource added, loaded as data only.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  TScratchDir dir;
  std::filesystem::path copy(dir / u"module.exe");
  // Resources are written into a copy in the scratch directory, never into the running program's
  // own file.
  std::filesystem::copy_file(self, copy);
  const char form[] = "object Form1: TForm1 end";
  HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  // sizeof form - 1 leaves out the terminating null, so the resource holds just the 24 characters
  // of the text.
  ASSERT_TRUE(UpdateResourceW(update, RT_RCDATA, L"TFORM1", 0, const_cast<char*>(form),
                              sizeof form - 1));
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
  HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  {
    // "#10" gives the resource type by number, the value RT_RCDATA stands for, so it matches the
    // type written above.
    TResourceStream s(reinterpret_cast<THandle>(module), u"TFORM1", u"#10");
    ASSERT_EQ(s.Size(), static_cast<std::int64_t>(sizeof form - 1));
    char text[sizeof form - 1];
    s.ReadBuffer(text, s.Size());
    EXPECT_EQ(std::string(text, sizeof text), form);
    s.SetPosition(0);
    // The stream is rewound first, so the write is refused at the start of the data, not only past
    // its end.
    EXPECT_THROW(s.WriteBuffer("x", 1), EStreamError);
  }
  FreeLibrary(module);
}

TEST(ResourceStream, MissingResourceRaisesNotFound) {
  try {
    TResourceStream s(reinterpret_cast<THandle>(GetModuleHandleW(nullptr)), u"NOPE", u"#10");
    FAIL() << "found a resource that does not exist";
  } catch (const EResNotFound& e) {
    // The message names the missing resource.
    EXPECT_EQ(e.Message(), u"Resource NOPE not found");
  }
}

// Report scripts on Windows reach the window layer's picture classes.
#include <gtest/gtest.h>

#include "report/frxClass.h"
#include "script/fs_script.h"

namespace {

TEST(ReportScriptsOnWindows, ThePictureClassesAreDeclared) {
  TfrxReport report(nullptr);
  report.ScriptText().SetText(
      u"var J: TJPEGImage; P: TPngImage;\n"
      u"begin\n"
      u"  J := TJPEGImage.Create; P := TPngImage.Create;\n"
      u"  J.Free; P.Free;\n"
      u"end.");
  ASSERT_TRUE(report.PrepareScript()) << StringToUtf8(report.Errors().Text());
  report.Script()->Execute();
}

}  // namespace

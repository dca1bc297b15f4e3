// Copying a report through its XML, as saving it and opening it again does.
#pragma once

#include <gtest/gtest.h>

#include "base/streams.h"
#include "report/frxClass.h"

// Writes `from` and reads the text into `to`, expecting no read errors.
inline void CopyThroughXML(TfrxReport& from, TfrxReport& to) {
  TMemoryStream stream;
  from.SaveToStream(stream);
  stream.SetPosition(0);
  to.LoadFromStream(stream);
  EXPECT_EQ(to.Errors().Count(), 0) << StringToUtf8(to.Errors().Text());
}

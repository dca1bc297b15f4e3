// The character-set table against the system's own translation.
#include <gtest/gtest.h>

#include "report/frxUnicodeUtils.h"
#include "ui/win32.h"

// Every charset except 1, 77 and 255 must match the code page the system reports, or raise
// EOSError where it reports none. With TCI_SRCCHARSET the charset value travels as the pointer
// itself.
TEST(CharSetsWin, TableMatchesTranslateCharsetInfo) {
  for (unsigned charset = 0; charset < 256; ++charset) {
    if (charset == 1 || charset == 77 || charset == 255) continue;
    CHARSETINFO info{};
    const bool known = TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<DWORD_PTR>(charset)), &info,
                                            TCI_SRCCHARSET) != 0;
    if (known) {
      EXPECT_EQ(CharSetToCodePage(static_cast<std::uint8_t>(charset)), info.ciACP) << charset;
    } else {
      EXPECT_THROW(CharSetToCodePage(static_cast<std::uint8_t>(charset)), EOSError) << charset;
    }
  }
  EXPECT_EQ(CharSetToLocale(0), GetThreadLocale());
}

// Damaged report files and prepared-report files: seeded mutations of a small report's XML and
// of its prepared pages (bytes changed, cut, repeated, spliced) either load or raise the class
// library's error, never crash, and what loads is saved again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "base/exceptions.h"
#include "base/streams.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"

namespace {

// Reads the whole stream from its start. An empty stream skips ReadBuffer and gives an empty
// string.
std::string ContentsOf(TMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

// Rewinds after writing so the loader reads from the first byte.
void Fill(TMemoryStream& stream, const std::string& bytes) {
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
}

// A title with a memo of two lines and a data band printed five times.
std::unique_ptr<TfrxReport> SmallReport() {
  auto report = std::make_unique<TfrxReport>(nullptr);
  auto page = new TfrxReportPage(report.get());
  page->SetName(u"Page1");
  auto title = new TfrxReportTitle(page);
  title->SetName(u"ReportTitle1");
  title->SetHeight(30);
  auto memo = new TfrxMemoView(title);
  memo->SetName(u"Memo1");
  memo->SetBounds(10, 2, 300, 20);
  memo->SetText(u"Title [Page#] of [TotalPages#]\nsecond line");
  auto band = new TfrxMasterData(page);
  band->SetName(u"MasterData1");
  band->SetTop(60);
  band->SetHeight(18);
  band->SetRowCount(5);
  auto row = new TfrxMemoView(band);
  row->SetName(u"Memo2");
  row->SetBounds(0, 0, 200, 18);
  row->SetText(u"Row [Line#]");
  return report;
}

// Each mutation changes, cuts, repeats or moves a few runs of bytes of the source.
void ForEachMutation(const std::string& source, int count, unsigned seed,
                     const std::function<void(const std::string&)>& load) {
  // A fixed seed makes every run produce the same mutations, so a failing mutation index can be
  // reproduced.
  std::mt19937 rng(seed);
  // Returns a value in [0, n). For n == 0 it returns 0, which avoids a modulo by zero.
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : size_t{rng() % n}; };
  for (int i = 0; i < count; ++i) {
    std::string bytes = source;
    // Makes 1 to 6 edits and stops early once a cut or erase has emptied the bytes, because every
    // edit needs a valid index.
    for (int edits = 1 + static_cast<int>(below(6)); edits > 0 && !bytes.empty(); --edits) {
      const size_t at = below(bytes.size());
      switch (below(6)) {
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8))); break;
        case 1: bytes[at] = static_cast<char>(rng()); break;
        // Erases 1 to 64 bytes, never more than the bytes left after 'at'. For example, with 3
        // bytes left, below(3) + 1 is 1 to 3.
        case 2: bytes.erase(at, below(std::min<size_t>(64, bytes.size() - at)) + 1); break;
        // Inserts a copy of up to 64 bytes taken from anywhere in the data. substr stops at the
        // end, so the run can be shorter.
        case 3: bytes.insert(at, bytes.substr(below(bytes.size()), below(64) + 1)); break;
        case 4: bytes.resize(at); break;
        case 5: {
          // Overwrites 4 bytes in place with all ones or a random word. It is skipped when fewer
          // than 4 bytes remain.
          const std::uint32_t value = below(2) == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng());
          if (at + 4 <= bytes.size()) std::memcpy(&bytes[at], &value, 4);
          break;
        }
      }
    }
    // Failure messages carry the mutation index.
    SCOPED_TRACE("mutation " + std::to_string(i));
    load(bytes);
  }
}

// Saves the small report's XML and loads 1000 mutations of it. A load may raise only the class
// library's Exception, and any report that does load must save again without failing.
TEST(DamagedReportFiles, MutatedReportXMLLoadsOrRaises) {
  TMemoryStream saved;
  SmallReport()->SaveToStream(saved);
  ForEachMutation(ContentsOf(saved), 1000, 7, [](const std::string& bytes) {
    TMemoryStream in;
    Fill(in, bytes);
    TfrxReport report(nullptr);
    try {
      report.LoadFromStream(in);
    } catch (const Exception&) {
      return;
    }
    TMemoryStream out;
    report.SaveToStream(out);
  });
}

// Saves the prepared pages and loads 1000 mutations of them. After loading, every page is fetched,
// so failures while fetching must also surface as an Exception.
TEST(DamagedReportFiles, MutatedPreparedPagesLoadOrRaise) {
  auto source = SmallReport();
  ASSERT_TRUE(source->PrepareReport());
  TMemoryStream saved;
  source->PreviewPages()->SaveToStream(saved);
  ForEachMutation(ContentsOf(saved), 1000, 11, [](const std::string& bytes) {
    TMemoryStream in;
    Fill(in, bytes);
    TfrxReport report(nullptr);
    try {
      report.PreviewPages()->LoadFromStream(in, false);
      for (int i = 0; i < report.PreviewPages()->Count(); ++i) report.PreviewPages()->GetPage(i);
    } catch (const Exception&) {
    }
  });
}

}  // namespace

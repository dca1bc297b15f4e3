// The printable objects of the bands a run prints, with what the engine asks of their classes
// for every row, worked out once per band: asking each object's class several times per row
// was a measurable part of preparing a long list. What is kept holds while no report object
// joins, leaves or moves among any object's children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TfrxComponent;
class TfrxReportComponent;
class TfrxStretcheable;
class TfrxSubreport;

struct TfrxPrintable {
  TfrxReportComponent* Object;
  // The object as one of these, or nullptr.
  TfrxStretcheable* Stretcheable;
  TfrxSubreport* Subreport;
};

class TfrxPrintableObjects {
 public:
  // The report components among `band`'s children, in order; valid until the next call.
  std::span<const TfrxPrintable> Of(const TfrxComponent* band);

 private:
  struct TBand {
    const TfrxComponent* Band;
    std::size_t Start, Count;
  };

  std::uint64_t FStamp = 0;
  std::vector<TBand> FBands;
  std::vector<TfrxPrintable> FObjects;
  // Where the last answer was found: a list report asks for the same band several times a row.
  std::size_t FLast = 0;
};

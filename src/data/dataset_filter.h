// Filter expressions of datasets: comparisons of fields with constants joined by AND, OR and NOT,
// checked against the record the dataset's fields read.
#pragma once

#include <memory>

#include "base/ustring.h"

class TDataSet;

class TFilterExpression {
 public:
  virtual ~TFilterExpression() = default;
  // Field names are looked up in `dataSet`, which must be open. Bad text raises EDatabaseError
  // naming the filter.
  static std::unique_ptr<TFilterExpression> Parse(StringView text, const TDataSet& dataSet);
  // Whether the record the fields read now satisfies the expression.
  virtual bool Matches() const = 0;
};

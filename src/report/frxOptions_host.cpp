// Host side of the report options: no registry, and a picture that holds nothing and is not
// stored.
#include "report/frxOptions.h"

namespace {

// Stands in for the window layer's picture, which host builds do not have.
class TfrxEmptyPicture : public TPersistent {
  VELMORA_CLASS(TfrxEmptyPicture, TPersistent)

 public:
  void Assign(const TPersistent*) override {}
};

}  // namespace

std::vector<String> ReadConnectionTexts(const String&) { return {}; }

std::unique_ptr<TPersistent> NewReportPicture() { return std::make_unique<TfrxEmptyPicture>(); }

void TfrxReportOptions::PublishPicture(TPublished<TfrxReportOptions>&) {}

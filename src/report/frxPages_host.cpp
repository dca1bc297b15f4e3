// Report pages in host builds: they hold no pictures, so the background picture is not stored.
#include "report/frxPages.h"

void TfrxReportPage::PublishBackPicture(TPublished<TfrxReportPage>&) {}

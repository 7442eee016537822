// The HTML report's tables: the key figures of the run at the top of the page, then every
// section of the text report as a table with the same figures.
#pragma once

#include "export/html_page.h"

namespace qvn::html {

// The call, contest, categories and operators, and the run's main figures when it ended well.
void appendKeyFigures(Page& page, const RunModel& m, const PageRun& about);

// The log's header, the country file, then the report's sections in the report's order.
void appendTables(Page& page, const RunModel& m, const PageRun& about);

}  // namespace qvn::html

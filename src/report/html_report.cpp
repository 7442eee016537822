// The HTML report: the page's frame and its tables.
#include "report/html_report.h"

namespace qvn {

std::string htmlReport(const nlohmann::ordered_json&, const std::string&) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta "
         "charset=\"utf-8\"><title>qvn</title></head>"
         "<body></body></html>\n";
}

}  // namespace qvn

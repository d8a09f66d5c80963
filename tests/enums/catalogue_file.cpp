// Reads catalogue.txt, whose path the build passes as JOBSPECI_ENUMS_CATALOGUE_FILE.
#include <sstream>

#include "enumeration_registry.h"
#include "support/list_file.h"

namespace enums_test {
namespace {

using LoadedCatalogue = jobspeci_test::ListFile<CatalogueEntry>;

LoadedCatalogue Load() {
  return jobspeci_test::ReadListFile<CatalogueEntry>(
      JOBSPECI_ENUMS_CATALOGUE_FILE, [](std::istringstream& columns, CatalogueEntry& entry) {
        // The chain yields false once a column is missing or the value is not a number. Blanks
        // separate the columns, so no name can contain one.
        return static_cast<bool>(columns >> entry.type >> entry.value >> entry.name);
      });
}

const LoadedCatalogue& Loaded() {
  // Read once, on first use. This also serves callers running during static initialization, such
  // as test instantiation, and keeps the returned references valid.
  static const LoadedCatalogue loaded = Load();
  return loaded;
}

}  // namespace

const std::vector<CatalogueEntry>& Catalogue() { return Loaded().entries; }

const std::vector<std::string>& CatalogueProblems() { return Loaded().problems; }

std::map<std::string, std::int32_t> CatalogueCounts() {
  std::map<std::string, std::int32_t> counts;
  // A type seen for the first time starts at 0.
  for (const CatalogueEntry& entry : Catalogue()) ++counts[entry.type];
  return counts;
}

}  // namespace enums_test

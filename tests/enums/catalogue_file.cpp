// Reads catalogue.txt, whose path the build passes as JOBSPECI_ENUMS_CATALOGUE_FILE.
#include <fstream>
#include <sstream>

#include "enumeration_registry.h"

namespace enums_test {
namespace {

struct LoadedCatalogue {
  std::vector<CatalogueEntry> entries;
  std::vector<std::string> problems;
};

LoadedCatalogue Load() {
  LoadedCatalogue loaded;
  std::ifstream file(JOBSPECI_ENUMS_CATALOGUE_FILE);
  if (!file) {
    loaded.problems.push_back("cannot open " JOBSPECI_ENUMS_CATALOGUE_FILE);
    return loaded;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    CatalogueEntry entry;
    std::string rest;
    if (!(fields >> entry.type >> entry.value >> entry.name) || (fields >> rest)) {
      loaded.problems.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    loaded.entries.push_back(entry);
  }
  return loaded;
}

const LoadedCatalogue& Loaded() {
  static const LoadedCatalogue loaded = Load();
  return loaded;
}

}  // namespace

const std::vector<CatalogueEntry>& Catalogue() { return Loaded().entries; }

const std::vector<std::string>& CatalogueProblems() { return Loaded().problems; }

std::map<std::string, std::int32_t> CatalogueCounts() {
  std::map<std::string, std::int32_t> counts;
  for (const CatalogueEntry& entry : Catalogue()) ++counts[entry.type];
  return counts;
}

}  // namespace enums_test

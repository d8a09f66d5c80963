// The reader of the hand-written lists that the tests hold the library against (catalogue.txt,
// field_list.txt): one entry a line, its columns separated by white space; empty lines and lines
// that begin with '#' are skipped.
#ifndef JOBSPECI_TESTS_SUPPORT_LIST_FILE_H
#define JOBSPECI_TESTS_SUPPORT_LIST_FILE_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace jobspeci_test {

template <class Entry>
struct ListFile {
  std::vector<Entry> entries;         // in file order
  std::vector<std::string> problems;  // the lines that could not be read, or why the file
                                      // could not be opened
};

// Reads the file at `path`; `read(columns, entry)` takes one line's columns and says whether they
// make an entry. A line with columns left over is a problem too.
template <class Entry, class ReadEntry>
ListFile<Entry> ReadListFile(const std::string& path, ReadEntry read) {
  ListFile<Entry> list;
  std::ifstream file(path);
  if (!file) {
    list.problems.push_back("cannot open " + path);
    return list;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream columns(line);
    Entry entry;
    std::string rest;
    if (!read(columns, entry) || (columns >> rest)) {
      list.problems.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    list.entries.push_back(std::move(entry));
  }
  return list;
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_LIST_FILE_H

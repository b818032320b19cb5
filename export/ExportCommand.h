#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// pontmatrix-export: reads an output text of the editor (the files named,
// or standard input), finds its blocks as the editor finds them, and writes
// the font in the format asked for. Gives back the exit status: 0 done,
// 1 problems found by --check, 2 a wrong call or input without a record.
int RunExport(const std::vector<std::string>& args, std::istream& input, std::ostream& output, std::ostream& errors);

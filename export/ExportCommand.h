#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What follows the export. Where the program ends right after, the font's
// characters are left to the system, which takes all of the program's
// memory back at once as it ends: given back on their own, a large font's
// took a sixteenth of a run, as the processors of all threads were told of
// it (convertbench's rows). A caller that goes on has them let go of.
enum class Ending { CallerGoesOn, ProgramEnds };

// pontmatrix-export: reads an output text of the editor (the files named,
// or standard input), finds its blocks as the editor finds them, and writes
// the font in the format asked for. Gives back the exit status: 0 done,
// 1 problems found by --check, 2 a wrong call or input without a record.
int RunExport(const std::vector<std::string>& args, std::istream& input, std::ostream& output, std::ostream& errors,
    Ending ending = Ending::CallerGoesOn);

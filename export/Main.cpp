/*
 * Hands the arguments and standard streams to the exporter.
 */
#include "ExportCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::ios::sync_with_stdio(false);
    const int status = RunExport(args, std::cin, std::cout, std::cerr);
    std::cout.flush();
    // A failed flush turns even status 0 into 2.
    return std::cout.good() ? status : 2;
}

#include "window/CloseOnSignals.h"
#include "window/Program.h"
#include "window/Unit1.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    QString reason;
    if (!Program::CanShowWindows(reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    // The program takes no arguments, and the toolkit is to act on none
    // either: "-reverse" would mirror the layout, "-style" change its look.
    int toolkitArgc = 1;
    char program[] = "pontmatrix";
    char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : program, nullptr};
    std::optional<Program::StartGuard> guard(std::in_place);
    QApplication application(toolkitArgc, toolkitArgv);
    guard.reset();
    Program::SetUp(application);
    TForm1 Form1;
    const CloseOnSignals closeOnSignals(Form1);
    Form1.show();
    Program::AfterFirstFrame(Form1);
    // Returning, rather than exiting, lets the application hand what the
    // program put on the clipboard to the desktop's clipboard manager.
    return QApplication::exec();
}

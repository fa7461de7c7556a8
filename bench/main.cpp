#include <string>
#include <vector>

#include "benchDriver.h"
#include "benchSteps.h"
#include "export/processSettings.h"

int main(int argc, char** argv)
{
    // As the programs do: the steps measure what they would.
    setUpProcess();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "step")
        return runStep({args.begin() + 1, args.end()});
    return runDriver(args, "/proc/self/exe");
}

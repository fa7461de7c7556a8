#pragma once

#include <map>
#include <string>
#include <vector>

// One finished child process: what it printed as "key value" lines, its
// exit status and its peak resident size as the kernel counted it.
struct childResult {
    bool ok = false;
    int status = -1;
    long maxRssKb = 0;
    std::map<std::string, double> values;
    std::string output;

    double value(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? -1.0 : it->second;
    }
};

// Runs a program with its arguments (no shell), reads its standard output
// to the end and waits for it. Standard error passes through.
childResult runChild(const std::vector<std::string>& argv);

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

bool takeStructureOptions(argumentList& args, loadOptions& load)
{
    bool given = false;
    argumentList rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--structure" && arg != "--no-structure") {
            rest.push_back(arg);
            continue;
        }
        if (given)
            return false;
        given = true;
        if (arg == "--no-structure") {
            load.structure = structureSource::none;
            continue;
        }
        if (++i == args.size() || args[i].empty())
            return false;
        load.structure = structureSource::givenFile;
        load.structurePath = args[i];
    }
    args = std::move(rest);
    return true;
}

loadedTimeTable loadTimetableOrReport(const std::string& path, const loadOptions& load, std::ostream& err)
{
    loadedTimeTable loaded = loadTeachersFile(path, load);
    if (!loaded.table) {
        err << _(xmlReadErrorText) << '\n' << loaded.result.cause() << '\n';
        return loaded;
    }
    if (!loaded.structure)
        err << _(structureReadErrorText) << ' ' << loaded.structure.cause() << '\n';
    if (!loaded.school)
        err << _(schoolDataUnusedText) << ' ' << loaded.school.cause() << '\n';
    return loaded;
}

int finishOutput(int status, std::ostream& out, std::ostream& err)
{
    out.flush();
    if (out)
        return status;
    // The write that failed was the stream's last system call.
    const int writeError = errno;
    err << _(outputErrorText) << '\n' << (writeError != 0 ? std::strerror(writeError) : _("the output was not written"))
        << '\n';
    return exitFailure;
}

namespace {

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

constexpr const char* hexDigits = "0123456789abcdef";

int hexValue(char digit)
{
    const char* found = std::strchr(hexDigits, digit >= 'A' && digit <= 'F' ? digit - 'A' + 'a' : digit);
    return digit != '\0' && found != nullptr ? static_cast<int>(found - hexDigits) : -1;
}

// The text of a $'...' form as listedName writes it, or nothing when the
// argument is not one: an apostrophe before the end, an escape listedName
// does not write, or a missing end.
std::optional<std::string> shellQuotedText(const std::string& argument)
{
    if (argument.size() < 3 || argument.compare(0, 2, "$'") != 0 || argument.back() != '\'')
        return std::nullopt;
    std::string text;
    const std::size_t end = argument.size() - 1;
    for (std::size_t at = 2; at < end; ++at) {
        const char ch = argument[at];
        if (ch == '\'')
            return std::nullopt;
        if (ch != '\\') {
            text += ch;
            continue;
        }
        if (++at == end)
            return std::nullopt;
        switch (argument[at]) {
        case '\\':
        case '\'':
            text += argument[at];
            break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            const int high = at + 2 < end ? hexValue(argument[at + 1]) : -1;
            const int low = at + 2 < end ? hexValue(argument[at + 2]) : -1;
            if (high < 0 || low < 0 || high * 16 + low == 0)
                return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            at += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::string listedName(const std::string& name)
{
    bool plain = name.compare(0, 2, "$'") != 0;
    for (const char ch : name)
        plain = plain && !isControl(static_cast<unsigned char>(ch));
    if (plain)
        return name;
    std::string quoted = "$'";
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '\'') {
            quoted += '\\';
            quoted += ch;
        } else if (ch == '\n') {
            quoted += "\\n";
        } else if (ch == '\r') {
            quoted += "\\r";
        } else if (ch == '\t') {
            quoted += "\\t";
        } else if (isControl(byte)) {
            quoted += "\\x";
            quoted += hexDigits[byte >> 4];
            quoted += hexDigits[byte & 0xF];
        } else {
            quoted += ch;
        }
    }
    return quoted + "'";
}

std::string nameOfArgument(const std::string& argument)
{
    return shellQuotedText(argument).value_or(argument);
}

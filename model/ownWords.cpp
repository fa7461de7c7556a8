/*
 * Looks up Orvalis's messages through gettext and fills in their blanks. Setup has to come first:
 * it chooses the locale and binds the text domain that the later lookups read from process-wide
 * state. Writing direction and language code are both read from the catalogue in use, so they
 * follow the messages rather than the locale's name.
 */
#include "model/ownWords.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string filledText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    std::size_t next = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%' || at + 1 == pattern.size()) {
            text += pattern[at];
            continue;
        }
        if (pattern[at + 1] == '%') {
            text += '%';
            ++at;
            continue;
        }
        // Only an unnumbered blank advances next, so "%2$s" leaves the count of plain "%s" blanks
        // alone.
        std::size_t index = next;
        std::size_t end = at + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            ++end;
        if (end > at + 1 && end < pattern.size() && pattern[end] == '$') {
            // "%2$s" gives index 1; "%0$s" wraps round to the largest index, which the bounds
            // check below leaves empty.
            index = std::strtoul(std::string(pattern.substr(at + 1, end - at - 1)).c_str(), nullptr, 10) - 1;
            ++end;
        } else {
            end = at + 1;
            ++next;
        }
        if (end < pattern.size() && pattern[end] == 's') {
            if (index < values.size())
                text += values.begin()[index];
            // The loop's own increment then steps past the "s".
            at = end;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

bool ownWordsRightToLeft()
{
    // Translators: "default:RTL" where your language is written right to
    // left, else "default:LTR"; it turns the window, the pages and the
    // workbooks.
    return std::strcmp(_("default:LTR"), "default:RTL") == 0;
}

std::string ownWordsLanguage()
{
    // The header of the catalogue in use, empty where there is none.
    const std::string_view header = dgettext(orvalisTextDomain, "");
    // The leading line break ties the match to a line's start; the first line has none before it
    // and is compared separately.
    const std::string_view key = "\nLanguage: ";
    std::size_t at = header.find(key);
    if (at == std::string_view::npos) {
        if (header.substr(0, key.size() - 1) != key.substr(1))
            return {};
        at = 0;
    } else {
        ++at;
    }
    // Skips the ten characters of "Language: ".
    at += key.size() - 1;
    const std::size_t end = header.find('\n', at);
    return std::string(header.substr(at, end == std::string_view::npos ? end : end - at));
}

namespace {

bool isCLocale(const char* name)
{
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

} // namespace

void setUpOwnWords(const std::string& localeFolder, const char* language)
{
    // Set before any lookup, replacing a LANGUAGE already in the environment.
    if (language != nullptr && *language != '\0')
        setenv("LANGUAGE", language, 1);
    std::setlocale(LC_ALL, "");
    // Numbers are written the same in every language: the workbooks and
    // the statistics hold them in the C form.
    std::setlocale(LC_NUMERIC, "C");
    // gettext ignores LANGUAGE while the messages locale is C. A null second argument only
    // queries.
    if (language != nullptr && *language != '\0' && isCLocale(std::setlocale(LC_MESSAGES, nullptr))) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        if (isCLocale(std::setlocale(LC_CTYPE, nullptr)))
            std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    bindtextdomain(orvalisTextDomain, localeFolder.c_str());
    bind_textdomain_codeset(orvalisTextDomain, "UTF-8");
}

std::string localeFolderOfProgram(const std::string& installedFolder)
{
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || program.empty())
        return installedFolder;
    // The first parent_path drops the executable's name, the second its folder.
    return (program.parent_path().parent_path() / "share" / "locale").string();
}

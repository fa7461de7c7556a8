/*
 * Joins several HTML pages into one document. The first page added gives everything up to the end
 * of its body tag; after that each page adds only its body content, in a section under its own
 * heading. All add calls come before finish, which closes the document and moves the text out.
 */
#include "app/weeksDocument.h"

#include "views/htmlPage.h"

const char* const weeksDocument::styleSheet =
    " .orvalis-week { break-after: page; } .orvalis-week:last-child { break-after: auto; }"
    " .orvalis-heading { font-weight: bold; margin: 0 0 0.5em 0; }";

namespace {

// Where a page's body content starts (after the opening tag) and ends.
std::size_t bodyStart(const std::string& page)
{
    const std::size_t tag = page.find("<body");
    if (tag == std::string::npos)
        return 0;
    const std::size_t close = page.find('>', tag);
    return close == std::string::npos ? page.size() : close + 1;
}

std::size_t bodyEnd(const std::string& page, std::size_t start)
{
    // A closing tag found before start is ignored, so the length that add computes from the two
    // positions cannot wrap below zero.
    const std::size_t end = page.rfind("</body>");
    return end == std::string::npos || end < start ? page.size() : end;
}

} // namespace

void weeksDocument::add(const std::string& name, const std::string& page)
{
    const std::size_t start = bodyStart(page);
    if (m_weeks == 0)
        m_text.assign(page, 0, start);
    ++m_weeks;
    m_text += "<section class=\"orvalis-week\"><p class=\"orvalis-heading\">";
    if (!m_institution.empty())
        m_text += "<bdi>" + escapeMarkup(m_institution) + "</bdi>\u2003\u2003";
    m_text += "<bdi>" + escapeMarkup(name) + "</bdi></p>";
    m_text.append(page, start, bodyEnd(page, start) - start);
    m_text += "</section>";
}

std::string weeksDocument::finish()
{
    if (m_weeks == 0)
        return blankPageText;
    m_text += "</body></html>";
    return std::move(m_text);
}

#pragma once

#include <string>

// One document of many weeks for printing: each week's page body, in the
// order added, on a sheet of paper of its own, headed by the school's name
// (when known) and the name whose week it is. The pages are taken as the
// page builder gives them; the head is the first page's.
class weeksDocument {
public:
    explicit weeksDocument(std::string institution) : m_institution(std::move(institution)) {}

    void add(const std::string& name, const std::string& page);
    std::size_t weeks() const { return m_weeks; }
    // The whole document; the builder is spent.
    std::string finish();

    // What the document needs of its style sheet: a sheet per week, the
    // heading in bold.
    static const char* const styleSheet;

private:
    std::string m_institution;
    std::string m_text;
    std::size_t m_weeks = 0;
};

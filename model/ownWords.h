#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <libintl.h>

// The words Orvalis says itself, in the reader's language: looked up in
// the message catalogue of the text domain "orvalis". Without a catalogue
// for the reader's language each text is its English original, byte for
// byte. A school's own names never go through here.
inline constexpr const char* orvalisTextDomain = "orvalis";

// A text to translate where it is shown.
inline const char* _(const char* english)
{
    return dgettext(orvalisTextDomain, english);
}

// The singular or plural form of a text for a count.
inline const char* ngettext_(const char* one, const char* many, unsigned long count)
{
    return dngettext(orvalisTextDomain, one, many, count);
}

// Marks a text for the catalogue where it is defined, to be translated
// with _() where it is shown.
#define N_(english) english

// A translated text with its blanks filled: each "%s" takes the next of
// values, "%2$s" the second whatever its place (a translation may change
// the order), "%%" is one "%". A blank beyond values stays empty.
std::string filledText(std::string_view pattern, std::initializer_list<std::string_view> values);

// Whether the language of the catalogue in use is written right to left
// (Arabic): its translation of "default:LTR" is "default:RTL".
bool ownWordsRightToLeft();

// The code of the catalogue's language ("de", "ar"), or "" where Orvalis
// speaks English.
std::string ownWordsLanguage();

// Sets the program's locale from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), numbers kept in the C form, and finds the catalogues
// in localeFolder. A language given (a code as LANGUAGE takes it, "de" or
// "pt_BR") comes before the environment's and is used even where the system
// has no locale of it: the messages then go through C.UTF-8, under which
// the C library still reads LANGUAGE.
void setUpOwnWords(const std::string& localeFolder, const char* language = nullptr);

// The catalogues' folder of a program: share/locale beside the folder of
// its executable (/usr/bin/../share/locale once installed, the build's own
// in a build tree), or installedFolder where the executable is not known.
std::string localeFolderOfProgram(const std::string& installedFolder);

#pragma once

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

#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "model/namedObjects.h"

// One hour of a teacher's day. The three references point into the
// timetable's name maps and own nothing; a null students set means a free hour.
class hour {
public:
    explicit hour(std::string hourName) : name(std::move(hourName)) {}

    // Hours come from a pool of slots rather than one heap block each; see
    // slotPool. Sanitizer builds use the plain heap so that every hour's
    // lifetime stays checked.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;
    // Bytes of hour storage held in mappings of their own, outside the heap
    // that malloc accounts for; for measurements.
    static std::size_t mappedStorageBytes();

    std::string name;
    namedObjects<std::string>* students = nullptr;
    namedObjects<std::string>* subject = nullptr;
    namedObjects<std::string>* room = nullptr;
};

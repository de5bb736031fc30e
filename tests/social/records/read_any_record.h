// One input through every record reader: the body of the fuzz target and of the
// corpus replay test. Only ReadError is an expected failure; anything else escapes.
#pragma once

#include <cstddef>
#include <cstdint>

void readAnyRecord(const std::uint8_t *data, std::size_t size);

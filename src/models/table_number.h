#pragma once

#include <cstdint>

// Every record and message carries a table number in this one type, so none is narrowed on the
// way; a stored number outside it fails the read. The lists of stored sales take the number
// as the file holds it, so that one odd row never hides the rest.
using TableNumber = uint16_t;

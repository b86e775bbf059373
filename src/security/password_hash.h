#pragma once

#include <string>
#include <string_view>

#include "security/phc_string.h"
#include "util/result.h"

// Argon2id, version 19, m=19456, t=2, p=1, 32-byte hash, fresh 16-byte salt.
Result<std::string> hash_password(std::string_view password);

// False for a mismatch and for anything the check cannot run with (unknown algorithm
// or version, bad parameters, missing salt or hash).
bool verify_password(const PhcString& stored, std::string_view password);

// Whether verify_password can run its check with the stored string at all: a known algorithm
// and version, parameters Argon2 takes, a salt and a hash. Without it no password matches.
bool can_verify(const PhcString& stored);

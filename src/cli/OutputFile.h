#pragma once

#include "settings/SafeReplace.h"

#include <string>
#include <string_view>

// The output file is replaced the way the settings files are: the result goes to a temporary file beside it and
// takes the file's place only on Commit(), so an error never leaves a half-written file and an old file stays as
// it was. SystemErrorText() comes from there too.
using TAtomicOutputFile = TSafeReplaceFile;

// Writes everything to a descriptor (standard output), retrying after interruptions.
bool WriteAll(int descriptor, std::string_view data);

// True when both paths name one existing file (also through links).
bool IsSameFile(const std::string &a, const std::string &b);

// The benchmarks' large organisation comes from the generator nurisem-admin offers too.
#pragma once

#include "data/demo/LedgerGenerator.h"

namespace bench {
using demo::generateLedgerData;
using demo::LedgerVolume;
} // namespace bench
